#!/usr/bin/env bash
# Builds the maker for the browser into build-web/, a static site: the page
# (index.html, app.js, style.css), its worker and the WebAssembly core made
# by emscripten (in build-wasm/), the stamp's fonts (IPA Gothic and IPA P
# Gothic, with their licence), the icons, the web app manifest and a service
# worker that keeps every file for use without the network. Installs what it
# needs from Debian when missing; the libraries come from
# scripts/third-party.sh wasm; the icons from the native build (build/).
# Serve build-web/ with any static server, for example:
#   python3 -m http.server -d build-web 8000
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --web
icons=$(scripts/native-icons.sh)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
prefix=$(scripts/third-party.sh wasm)
emcmake cmake -S . -B build-wasm -DCMAKE_BUILD_TYPE=Release -DTESSARINE_THIRD_PARTY="$prefix" \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch" >/dev/null
cmake --build build-wasm -j"$(nproc)" --target tessarine-core

site=build-web
rm -rf "$site" && mkdir -p "$site/fonts"
cp web/app.js web/worker.js web/decoder.js web/style.css web/manifest.webmanifest "$site/"
mkdir -p "$site/maker" && cp web/maker/*.js "$site/maker/"
# The maker plays the puzzles it makes under its own content-security
# policy: the modern page's style and script (the same for every puzzle) are
# allowed by their hashes, taken from a page the exporter writes, as pages
# carry them.
cmake --build build --target tessarine-export >/dev/null
sample=$(mktemp -d)
trap 'rm -rf "$sample"' EXIT
build/tessarine-export --page modern --single-file --text x "$sample/sample.htm"
hash() {
  node -e 'const [file, element] = process.argv.slice(1);
    const text = new RegExp(`<${element}>([\\s\\S]*?)</${element}>`).exec(require("fs").readFileSync(file, "utf8"))[1];
    process.stdout.write("sha256-" + require("crypto").createHash("sha256").update(text).digest("base64"))' "$sample/sample.htm" "$1"
}
sed "s|@PUZZLE_STYLE_HASH@|$(hash style)|; s|@PUZZLE_SCRIPT_HASH@|$(hash script)|" web/index.html >"$site/index.html"
cp build-wasm/site/tessarine-core.js build-wasm/site/tessarine-core.wasm "$site/"
cp "$icons/web/icon-192.png" "$icons/web/icon-512.png" "$site/"
# The stamp's faces in parts, so the first text fetches a few megabytes.
/usr/bin/python3 scripts/make-font-parts.py "$site/fonts" /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf \
  /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf
cp /usr/share/doc/fonts-ipafont-gothic/copyright "$site/fonts/LICENSE.txt"
# The service worker keeps every file but itself, under a name that changes
# with their contents; the fonts only once they are asked for.
files=$(cd "$site" && find . -type f ! -name sw.js | sed 's|^\./||' | sort)
version=$(cd "$site" && sha256sum $files | sha256sum | cut -c1-16)
list=$( (echo "./"; echo "$files" | grep -v '^fonts/.*\.ttf$') | sed 's/.*/"&"/' | paste -sd, -)
sed "s|@VERSION@|$version|; s|@FILES@|$list|" web/sw.js.in >"$site/sw.js"
du -sh "$site"
