#!/usr/bin/env bash
# Builds grapheos and runs every test, in the normal build and in the sanitizer build, then
# builds the browser edition and runs its tests in headless chromium against the normal build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Tests that start a window or a shell must leave nothing behind in the user's home.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" HISTFILE=/dev/null MESA_SHADER_CACHE_DISABLE=true
for preset in default sanitize; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$(nproc)"
  ctest --preset "$preset"
done
echo "== browser edition"
scripts/web.sh --build-only
node tests/web/web_test.mjs build/web build/default/grapheos
