#!/usr/bin/env bash
# Builds the fuzzers (bitmap, JPEG, PNG, WebP) with clang into build-fuzz/
# and runs each for SECONDS
# (default 60), starting from generated seed files.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSARINE_FUZZ=ON -DTESSARINE_WITH_QT=OFF -DTESSARINE_TESTS=OFF -DTESSARINE_BENCH=OFF >/dev/null
formats=(Bmp Jpeg Png WebP)
cmake --build build-fuzz -j"$(nproc)" --target "${formats[@]/%/DecodeFuzz}" fuzz_seeds
corpus=build-fuzz/corpus
build-fuzz/fuzz/fuzz_seeds "$corpus/Bmp" "$corpus/Jpeg" "$corpus/Png" "$corpus/WebP"
for format in "${formats[@]}"; do
  build-fuzz/fuzz/${format}DecodeFuzz -max_total_time="$seconds" -rss_limit_mb=4096 -max_len=8192 "$corpus/$format"
done
