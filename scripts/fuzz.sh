#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/ and runs each for SECONDS
# (default 60) from a seed corpus: the campaign's levels for the level reader and the solver's
# set-up, stores written by the store itself for the store's opening, answers of the kinds the
# services read for the remote values, the tests' scripts for the app driver. The corpus grows in
# build-fuzz/corpus/ from run to run. Exits non-zero on the first crash, hang or memory blow-up;
# the input that caused it is left in build-fuzz/findings/.
# FUZZ_SEED=N fixes libFuzzer's random seed, so that a run repeats the same inputs in the same
# order (a slower machine runs a prefix of them): the tests' short run uses it, and a run without
# it explores anew.
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]   (targets: level_file solver_setup prefs_store remote_values
#                                                  app_script)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(level_file solver_setup prefs_store remote_values app_script)
jobs=${FUZZ_JOBS:-$(nproc)}
# The store's fuzzer writes and syncs a file per input: on a memory file system that costs little.
[ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBURROWFIG_FUZZ=ON -DBURROWFIG_DESKTOP=OFF -DBURROWFIG_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzz_store_seeds $(printf 'fuzz_%s ' "${targets[@]}")

seeds=build-fuzz/seeds
rm -rf "$seeds" && mkdir -p "$seeds/levels"
cp assets/levels/*.txt tests/fixtures/levels/*.txt "$seeds/levels/"
# The solver's input is eight bytes of moves, then a level.
mkdir -p "$seeds/solver"
for f in "$seeds"/levels/*.txt; do { printf 'RRRRUUDD'; cat "$f"; } >"$seeds/solver/$(basename "$f")"; done
build-fuzz/fuzz/fuzz_store_seeds "$seeds/stores"
# Remote values: answers of both forms with numbers as numbers and as text, and the shipped list of
# values (JSON of another shape).
mkdir -p "$seeds/remote"
cp assets/remoteconfig/RemoteConfigData.json "$seeds/remote/list.json"
printf '{"entries": {"ads_interval": 45, "hien_qc": true, "level_show_inter": "6"}}' >"$seeds/remote/entries.json"
printf '{"a": "0x10", "b": " 5", "c": "5 ", "d": "-0.5e3", "e": 1e400, "f": "12"}' >"$seeds/remote/numbers.json"
# The app driver's: the tests' scripts, and short ones that reach the driver's errors at once.
mkdir -p "$seeds/scripts"
cp tests/fixtures/scripts/*.txt "$seeds/scripts/"
printf 'wait 0.5\ntap Home/PlayButton\n' >"$seeds/scripts/tap_too_early.txt"
printf 'press R\nhold L 0.2\nkey back\nbackground 60\noffline on\nwait 0.1\noffline off\nquit\n' \
  >"$seeds/scripts/every_verb.txt"
printf 'wait 1 # a comment\n\n  \tpress   U\r\nfly away\n' >"$seeds/scripts/unknown_verb.txt"

mkdir -p build-fuzz/findings
run_target() {
  local target=$1 seed extra
  case "$target" in
    level_file) seed="$seeds/levels"; extra=(-dict=fuzz/level.dict -max_len=16384) ;;
    solver_setup) seed="$seeds/solver"; extra=(-dict=fuzz/level.dict -max_len=8192) ;;
    prefs_store) seed="$seeds/stores"; extra=(-max_len=65536) ;;  # its files go to $TMPDIR
    remote_values) seed="$seeds/remote"; extra=(-dict=fuzz/remote_values.dict -max_len=16384) ;;
    app_script) seed="$seeds/scripts"; extra=(-dict=fuzz/script.dict -max_len=4096) ;;
    *) echo "unknown fuzz target '$target'" >&2; return 2 ;;
  esac
  [ -n "${FUZZ_SEED:-}" ] && extra+=(-seed="$FUZZ_SEED")
  local corpus=build-fuzz/corpus/$target log=build-fuzz/fuzz_$target.log
  mkdir -p "$corpus"
  # -timeout: one input taking over 10 s is a hang; -rss_limit_mb: over 2 GB is running out of memory.
  if ! build-fuzz/fuzz/fuzz_$target "$corpus" "$seed" "${extra[@]}" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build-fuzz/findings/"$target"- >"$log" 2>&1; then
    echo "== fuzz_$target FAILED; see $log and build-fuzz/findings/" >&2
    tail -n 40 "$log" >&2
    return 1
  fi
  # Executions, edges covered (cov) and features (ft) at the start and at the end.
  echo "== fuzz_$target, ${seconds}s"
  grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)' "$log" || true
}

# FUZZ_PARALLEL=1 runs the targets side by side (one core each) instead of one after another.
status=0
if [ "${FUZZ_PARALLEL:-0}" = 1 ]; then
  pids=()
  for target in "${targets[@]}"; do run_target "$target" & pids+=($!); done
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
else
  for target in "${targets[@]}"; do run_target "$target" || status=1; done
fi
exit $status
