#!/usr/bin/env bash
# Builds Tessarine into build/ (installing missing Debian packages first) and
# starts the window program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARINE_TESTS=OFF -DTESSARINE_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target tessarine tessarine-export
exec build/tessarine "$@"
