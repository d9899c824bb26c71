#!/usr/bin/env bash
# Builds everything into build/ (installing missing packages first) and runs
# every test: the C++ suites through ctest, then the browser suite.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh --tests
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARINE_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
if [[ -f browser/package.json ]]; then
  (cd browser && npm ci --no-audit --no-fund --loglevel=error && npm test)
fi
