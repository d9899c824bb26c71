#!/usr/bin/env bash
# Builds the fuzzers (bitmap, JPEG, PNG, WebP, Exif) with clang into
# build-fuzz/, against libjpeg-turbo, libpng, libwebp and zlib built from
# Debian's sources with the same instrumentation (scripts/third-party.sh
# fuzz), and runs each for SECONDS (default 60) from generated seed files and
# the hostile-file corpus, inputs up to 1 MB. Prints each fuzzer's runs and
# coverage at the end.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
prefix=$(scripts/third-party.sh fuzz)
cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSARINE_FUZZ=ON -DTESSARINE_THIRD_PARTY="$prefix" -DTESSARINE_WITH_QT=OFF -DTESSARINE_TESTS=OFF \
  -DTESSARINE_BENCH=OFF >/dev/null
formats=(Bmp Jpeg Png WebP)
cmake --build build-fuzz -j"$(nproc)" --target "${formats[@]/%/DecodeFuzz}" ExifFuzz fuzz_seeds
corpus=build-fuzz/corpus
build-fuzz/fuzz/fuzz_seeds "$corpus/Bmp" "$corpus/Jpeg" "$corpus/Png" "$corpus/WebP" "$corpus/Exif"
for f in tests/fixtures/hostile/*; do
  case $f in
    *.png) cp "$f" "$corpus/Png/" ;;
    *.webp) cp "$f" "$corpus/WebP/" ;;
    *.jpg) cp "$f" "$corpus/Jpeg/" ;;
    *.bmp) cp "$f" "$corpus/Bmp/" ;;
  esac
done
summary=()
for fuzzer in "${formats[@]/%/DecodeFuzz}" ExifFuzz; do
  name=${fuzzer%DecodeFuzz}
  name=${name%Fuzz}
  log=build-fuzz/$fuzzer.log
  build-fuzz/fuzz/$fuzzer -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=1048576 -timeout=10 \
    -print_final_stats=1 "$corpus/$name" 2>&1 | tee "$log" | grep -E "^#[0-9]+ +(DONE|INITED)|ERROR|SUMMARY" || true
  runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
  cov=$(grep -oE 'DONE +cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1)
  summary+=("$fuzzer: $runs runs, ${cov#DONE }")
  if grep -q "ERROR: libFuzzer\|ERROR: AddressSanitizer\|runtime error" "$log"; then
    echo "$fuzzer found a fault: see $log and the crash file it names" >&2
    exit 1
  fi
done
printf '%s\n' "${summary[@]}"
