#!/usr/bin/env bash
# Builds everything into build/ (installing missing packages first) and runs
# every test: the C++ suites through ctest, the installed layout and the
# Debian package, the Windows programs under wine (build-windows/), the same
# suites built with AddressSanitizer and UBSan into build-asan/, then the
# maker's site for the browser (build-web/) and the browser suite.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh --tests
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARINE_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
tests/packaging/check_package.sh build

# Windows: cross-built with mingw-w64, run under wine.
scripts/build-windows.sh
tests/windows/run.sh build-windows build

sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTESSARINE_TESTS=ON -DTESSARINE_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" >/dev/null
cmake --build build-asan -j"$(nproc)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$(nproc)"

# The browser: the maker's site (build-web/), then the browser suite, which
# plays exported pages and the maker.
scripts/build-web.sh
(cd browser && npm ci --no-audit --no-fund --loglevel=error && npm test)
