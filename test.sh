#!/usr/bin/env bash
# Builds everything and runs every test, installing missing packages first.
# After the native build (build/), four lanes run side by side, each with
# its own build folder, its output kept in build-logs/LANE.log:
#   native   the C++ suites through ctest, then the installed layout and
#            the Debian packages (build-deb/)
#   asan     the same suites built with AddressSanitizer and UBSan
#            (build-asan/)
#   windows  the Windows programs (build-windows/) under wine
#   web      the maker's site for the browser (build-wasm/, build-web/) and
#            the browser suite, which plays exported pages and the maker
# A lane stops at its first failure; the command fails when any lane does,
# showing that lane's output.
set -euo pipefail
cd "$(dirname "$0")"
start=$SECONDS
scripts/deps.sh --tests
mkdir -p build-logs
rm -f build-logs/*.seconds
# The browser's libraries need nothing of the native build, and the web lane
# is the longest: their build (once, then cached) starts at once; the lane
# waits for it.
scripts/third-party.sh wasm >/dev/null 2>build-logs/third-party-wasm.log &
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARINE_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)"
echo "native build: $((SECONDS - start)) s"

native() {
  ctest --test-dir build --output-on-failure -j"$(nproc)"
  tests/packaging/check_package.sh build
}

asan() {
  local sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTESSARINE_TESTS=ON -DTESSARINE_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" >/dev/null
  cmake --build build-asan -j"$(nproc)"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
}

windows() {
  scripts/build-windows.sh
  tests/windows/run.sh build-windows build
}

web() {
  scripts/build-web.sh
  (cd browser && npm ci --no-audit --no-fund --loglevel=error && npm test)
}

declare -A pids
for lane in native asan windows web; do
  (
    set -euo pipefail
    lane_start=$SECONDS
    # Under wine a decoding child is timed by the clock (wine keeps no CPU
    # times of another process's running threads): the Windows lane goes
    # ahead of the others on a busy machine, so its clock stays its CPU.
    [[ $lane == windows ]] || renice -n 10 -p "$BASHPID" >/dev/null
    "$lane" >"build-logs/$lane.log" 2>&1
    echo "$((SECONDS - lane_start))" >"build-logs/$lane.seconds"
  ) &
  pids[$lane]=$!
done

failed=()
for lane in native asan windows web; do
  if wait "${pids[$lane]}"; then
    echo "$lane: passed in $(cat "build-logs/$lane.seconds") s"
  else
    failed+=("$lane")
  fi
done
for lane in "${failed[@]}"; do
  echo "===== $lane: FAILED (build-logs/$lane.log) =====" >&2
  cat "build-logs/$lane.log" >&2
done
echo "all: $((SECONDS - start)) s"
[[ ${#failed[@]} -eq 0 ]]
