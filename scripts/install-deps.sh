#!/usr/bin/env bash
# Installs the Debian packages grapheos needs to build, run and test, when they are missing.
#   scripts/install-deps.sh [PACKAGE...]   the packages named instead (the browser edition's)
set -euo pipefail
packages=("$@")
((${#packages[@]})) || packages=(g++ cmake pkg-config libsdl2-dev libvterm-dev libpng-dev libcairo2-dev zlib1g-dev console-setup-linux poppler-utils
          googletest libgtest-dev libbenchmark-dev dpkg-dev lintian xvfb xdotool imagemagick hyperfine jq time valgrind)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
