#!/usr/bin/env bash
# Builds grapheos in the checkout and starts it in the caller's folder, so that file names
# given to it (ld mine.drw, /r, di, screenshots) mean what they mean there; arguments go to the
# program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
(
  cd "$root"
  scripts/install-deps.sh
  cmake --preset default >/dev/null
  cmake --build --preset default -j"$(nproc)" --target grapheos
)
exec "$root/build/default/grapheos" "$@"
