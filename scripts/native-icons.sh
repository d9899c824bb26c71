#!/usr/bin/env bash
# The program's icons, drawn by the native build's own code, for the cross
# builds that need them (the Windows .ico, the browser's PNGs): built into
# build/icons/ when they are not there yet. Prints that folder.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -f build/icons/tessarine.ico || ! -f build/icons/web/icon-512.png ]]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)" --target icons >&2
fi
echo "$PWD/build/icons"
