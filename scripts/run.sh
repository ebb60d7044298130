#!/usr/bin/env bash
# Builds grapheos and starts it; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target grapheos
exec build/default/grapheos "$@"
