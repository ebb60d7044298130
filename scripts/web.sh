#!/usr/bin/env bash
# Builds the browser edition into build/web/ and serves it on 127.0.0.1.
#   scripts/web.sh [--port N] [--build-only]
# Installs what is missing first: emscripten for the build, chromium and puppeteer-core (npm)
# for the browser tests.
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080
serve=1
while (($#)); do
  case "$1" in
    --port) port="${2:?--port needs a number}"; shift 2 ;;
    --port=*) port="${1#--port=}"; shift ;;
    --build-only) serve=0; shift ;;
    -h|--help) sed -n '2,5p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

packages=(emscripten g++ zlib1g-dev console-setup-linux python3 chromium)
# Any node with npm will do (a machine may have one from elsewhere).
command -v npm >/dev/null || packages+=(nodejs npm)
scripts/install-deps.sh "${packages[@]}"
if [ ! -d tests/web/node_modules/puppeteer-core ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi

# Debian's emscripten finds its JavaScript helpers through Debian's node modules.
export NODE_PATH=/usr/share/nodejs
# The font tables come from the console fonts through fontgen, built for this machine.
mkdir -p build/web-tools
fonts=build/web-tools/fonts.cpp
if [ ! -x build/web-tools/fontgen ] || [ tools/fontgen.cpp -nt build/web-tools/fontgen ]; then
  g++ -std=c++20 -O2 -Isrc tools/fontgen.cpp -lz -o build/web-tools/fontgen
fi
if [ ! -s "$fonts" ] || [ build/web-tools/fontgen -nt "$fonts" ]; then
  build/web-tools/fontgen /usr/share/consolefonts/Uni2-VGA8.psf.gz \
    /usr/share/consolefonts/Uni2-VGA14.psf.gz "$fonts"
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
  -DGRAPHEOS_FONT_CPP="$PWD/$fonts" >/dev/null
cmake --build build/web-cmake -j"$(nproc)"

# The page: static files only.
out=build/web
rm -rf "$out"
mkdir -p "$out"
cp build/web-cmake/grapheos.js build/web-cmake/grapheos.wasm "$out/"
cp web/manifest.webmanifest docs/grapheos.svg "$out/"
# page.js goes inside index.html: the page's own script runs as soon as the page is read,
# instead of queueing behind the program's files.
awk '/^<script src="page.js"><\/script>$/ { print "<script>"; while ((getline line < "web/page.js") > 0) print line; print "</script>"; next }
     { print }' web/index.html > "$out/index.html"
grep -q '<script src="page.js">' "$out/index.html" && { echo "web.sh: page.js was not written into index.html" >&2; exit 1; }
version=$(cat "$out"/grapheos.{js,wasm} web/index.html web/page.js | sha256sum | cut -c1-16)
sed "s/@VERSION@/$version/" web/sw.js > "$out/sw.js"
echo "Built $out/"

if ((serve)); then
  echo "Serving grapheos at http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 -m http.server --bind 127.0.0.1 --directory "$out" "$port"
fi
