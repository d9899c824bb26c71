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
# A lane stops at its first failure, or at its cap (TESSARINE_LANE_CAP
# seconds, 70 minutes unless set: a hung lane is still reported within
# CI's 90); the command fails when any lane does,
# showing the end of that lane's output as soon as it ends.
set -euo pipefail
cd "$(dirname "$0")"
start=$SECONDS
# Sets `cpu` to the CPU time (user and system, in whole seconds) of the
# processes this shell has waited for so far. (It must run in this shell:
# a subshell's count starts at nothing.)
cpu_now() {
  local file=build-logs/.times.$BASHPID
  times >"$file"
  cpu=$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%d", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' "$file")
  rm -f "$file"
}
mkdir -p build-logs
scripts/deps.sh --tests
echo "packages: $((SECONDS - start)) s"
rm -f build-logs/*.seconds
# The browser's libraries need nothing of the native build, and the web lane
# is the longest: their build (once, then cached) starts at once; the lane
# waits for it.
scripts/third-party.sh wasm >/dev/null 2>build-logs/third-party-wasm.log &
# Its builds keep line tables only (-g1): a failure's backtrace and a
# profile still name files and lines, and the compiler does a sixth less.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DTESSARINE_TESTS=ON >/dev/null
built=$SECONDS
cmake --build build -j"$(nproc)"
cpu_now
echo "native build: $((SECONDS - built)) s, CPU $cpu s in all so far"

# Runs a lane's step (the command after its name), saying how long it took.
step() {
  local name=$1 from=$SECONDS
  shift
  "$@"
  echo "== $name: $((SECONDS - from)) s"
}

native() {
  step tests ctest --test-dir build --output-on-failure --timeout 900 -j"$(nproc)"
  step packages tests/packaging/check_package.sh build
}

asan() {
  # The standard library's own checks too: a bound the wrong way round, an
  # index out of range.
  local sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS"
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 \
    -DTESSARINE_TESTS=ON -DTESSARINE_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" >/dev/null
  step build cmake --build build-asan -j"$(nproc)"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    step tests ctest --test-dir build-asan --output-on-failure --timeout 1500 -j"$(nproc)"
}

windows() {
  step build scripts/build-windows.sh
  step tests tests/windows/run.sh build-windows build
}

web() {
  step build scripts/build-web.sh
  cd browser
  step "npm packages" npm ci --no-audit --no-fund --loglevel=error
  step tests npm test
}

# Each lane runs in a process group of its own under a cap: a lane that
# stops making progress is ended with everything it started (X servers,
# wine, browsers, servers) and fails, naming the cap. A lane's result is
# reported as soon as it ends.
lane_cap=${TESSARINE_LANE_CAP:-4200}
export -f step native asan windows web
declare -A lanes
for lane in native asan windows web; do
  (
    set -euo pipefail
    lane_start=$SECONDS
    status=0
    # The lanes that wait on browsers and wine take longest: the others,
    # which only compute, give way to them (nothing depends on it).
    priority=()
    [[ $lane == native || $lane == asan ]] && priority=(nice -n 10)
    "${priority[@]}" timeout --kill-after=30 "$lane_cap" bash -euo pipefail -c "$lane" >"build-logs/$lane.log" 2>&1 || status=$?
    if ((status == 124 || status == 137)); then
      echo "===== $lane: stopped after $lane_cap s without ending (TESSARINE_LANE_CAP) =====" >>"build-logs/$lane.log"
    fi
    cpu_now
    echo "$((SECONDS - lane_start)) s, CPU $cpu s" >"build-logs/$lane.seconds"
    exit "$status"
  ) &
  lanes[$!]=$lane
done

failed=()
while ((${#lanes[@]})); do
  status=0
  wait -n -p ended "${!lanes[@]}" || status=$?
  lane=${lanes[$ended]}
  unset "lanes[$ended]"
  if ((status == 0)); then
    echo "$lane: passed in $(cat "build-logs/$lane.seconds")"
  else
    failed+=("$lane")
    echo "===== $lane: FAILED after $(cat "build-logs/$lane.seconds" 2>/dev/null || echo '?') (build-logs/$lane.log) =====" >&2
    tail -n 200 "build-logs/$lane.log" >&2
  fi
done
cpu_now
echo "all: $((SECONDS - start)) s, CPU $cpu s"
if ((${#failed[@]})); then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
