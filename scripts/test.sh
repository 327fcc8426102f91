#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test. Under CI (CI=true)
# or with --sanitize the suite then runs a second time built with ASan and UBSan. Under CI, or with
# --web, the web build is then played in Chromium (scripts/web-test.sh) and the Debian package is
# installed and run (scripts/package-test.sh). Under CI, or with --fuzz, each fuzz target then runs
# for FUZZ_SECONDS (default 45) from its seeds (scripts/fuzz.sh). Under CI, or with --analytics,
# the events of an app-driver run go to a ClickHouse server of the test's own and the documented
# queries are checked against the run (scripts/analytics-test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
sanitize=0
web=0
[ "${CI:-}" = "true" ] && sanitize=1 && web=1
[ "${1:-}" = "--sanitize" ] && sanitize=1
[ "${1:-}" = "--web" ] && web=1
fuzz=0
[ "${CI:-}" = "true" ] && fuzz=1
[ "${1:-}" = "--fuzz" ] && fuzz=1
analytics=0
[ "${CI:-}" = "true" ] && analytics=1
[ "${1:-}" = "--analytics" ] && analytics=1

# Each pass's time, printed at the end so a slow pass is seen at once.
times=()
started=$SECONDS
pass_done() { times+=("$1 $((SECONDS - started)) s"); started=$SECONDS; }
trap 'printf "pass times: %s\n" "$(IFS=,; echo "${times[*]}")" | sed "s/,/, /g"' EXIT

cmake -S . -B build -DBURROWFIG_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
pass_done tests

if [ "$sanitize" = 1 ]; then
  cmake -S . -B build-asan -DBURROWFIG_WERROR=ON -DBURROWFIG_SANITIZE=ON -DBURROWFIG_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build build-asan -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
  pass_done sanitizer
fi

if [ "$web" = 1 ]; then
  bash scripts/web-test.sh --jobs "$jobs"
  pass_done browser
  bash scripts/package-test.sh
  pass_done package
fi

if [ "$analytics" = 1 ]; then
  # A few seconds when it works; the bound keeps a hung server from holding CI.
  timeout 600 bash scripts/analytics-test.sh
  pass_done analytics
fi

if [ "$fuzz" = 1 ]; then
  # A fixed seed: the same inputs on every run, so a finding is repeatable rather than a chance
  # red run; exploring further is the longer run of docs/fuzzing.md.
  FUZZ_SEED=${FUZZ_SEED:-1} bash scripts/fuzz.sh "${FUZZ_SECONDS:-45}"
  pass_done fuzz
fi
