#!/usr/bin/env bash
# Compares the benchmarks of two commits on this machine:
#   scripts/bench-compare.sh [options] A B
# Each commit is checked out into a temporary git worktree and built in its own build dir (with
# ccache when there is one); then each benchmark program runs for A and B in turn, A B A B ...,
# so that both see the same machine however its speed drifts. For every figure (a benchmark's
# time, and each of its counters) it prints A's and B's medians and the ratio B/A: the median of
# the rounds' ratios, with their spread (lowest to highest). A time ratio under 1 is B faster.
#
# By default both commits run B's benchmark sources (bench/), so a benchmark added in B measures
# A's code too; --own-benches runs each commit's own.
#
#   --rounds N        A B pairs per benchmark program (default 3)
#   --filter REGEX    only the benchmarks that match (Google Benchmark's --benchmark_filter)
#   --min-time SECS   each benchmark's minimum run time (default 0.2)
#   --own-benches     each commit with its own bench/ sources
#   --keep            keep the worktrees, builds and results (in $TMPDIR) and print where
# JOBS (default 4) sets the build's parallel jobs. Needs git, cmake, python3.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

rounds=3 filter= min_time=0.2 own_benches=0 keep=0
commits=()
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --filter) filter=$2; shift 2 ;;
    --min-time) min_time=$2; shift 2 ;;
    --own-benches) own_benches=1; shift ;;
    --keep) keep=1; shift ;;
    -h|--help) sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "bench-compare: unknown option $1" >&2; exit 2 ;;
    *) commits+=("$1"); shift ;;
  esac
done
[ ${#commits[@]} -eq 2 ] || { echo "usage: scripts/bench-compare.sh [options] A B (see --help)" >&2; exit 2; }
[[ "$rounds" =~ ^[1-9][0-9]*$ ]] || { echo "bench-compare: --rounds wants a positive whole number" >&2; exit 2; }
a=$(git rev-parse --verify "${commits[0]}^{commit}") || { echo "bench-compare: ${commits[0]} is not a commit" >&2; exit 2; }
b=$(git rev-parse --verify "${commits[1]}^{commit}") || { echo "bench-compare: ${commits[1]} is not a commit" >&2; exit 2; }

# One folder of fixed name, so that the compiler cache finds a tree's files from the last run (the
# build bakes the tree's path into its definitions); a lock keeps two runs apart.
work=${TMPDIR:-/tmp}/burrowfig-bench-compare-$(id -u)
exec 9>"$work.lock"
flock -n 9 || { echo "bench-compare: another comparison is running ($work)" >&2; exit 1; }
for side in A B; do git -C "$repo" worktree remove --force "$work/$side" 2>/dev/null || true; done
git -C "$repo" worktree prune
rm -rf "$work/results" "$work/A" "$work/B"
mkdir -p "$work"
cleanup() {
  for side in A B; do git -C "$repo" worktree remove --force "$work/$side" 2>/dev/null || true; done
  git -C "$repo" worktree prune
  if [ "$keep" = 1 ]; then echo "bench-compare: kept $work" >&2; else rm -rf "$work/A" "$work/B" "$work/results"; fi
}
trap cleanup EXIT

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  # Both trees share cache entries however their folders are named.
  export CCACHE_BASEDIR=$work CCACHE_NOHASHDIR=1
fi

build() {  # side commit
  local side=$1 commit=$2 tree=$work/$1
  git -C "$repo" worktree add --detach --quiet "$tree" "$commit"
  if [ "$own_benches" = 0 ] && [ "$side" = A ]; then
    rm -rf "$tree/bench" && git -C "$repo" archive "$b" bench | tar -x -C "$tree"
  fi
  echo "bench-compare: building $side ($(git -C "$repo" log -1 --format='%h %s' "$commit" | cut -c1-70))" >&2
  cmake -S "$tree" -B "$tree/build" -DBURROWFIG_BENCH=ON "${launcher[@]}" >"$work/$side.configure.log" 2>&1 ||
    { cat "$work/$side.configure.log" >&2; exit 1; }
  local targets=(burrowfig)
  for src in "$tree"/bench/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
  # The window's commands (a benchmark runs the game in a window) live in the desktop module.
  local known
  known=$(cmake --build "$tree/build" --target help)
  if grep -q burrowfig_desktop_module <<<"$known"; then targets+=(burrowfig_desktop_module); fi
  if ! cmake --build "$tree/build" -j "${JOBS:-4}" --target "${targets[@]}" >"$work/$side.build.log" 2>&1; then
    # A program of B's that does not build against A (it uses what A lacks) runs as A has it.
    [ "$own_benches" = 0 ] && [ "$side" = A ] || { tail -30 "$work/$side.build.log" >&2; exit 1; }
    for target in "${targets[@]}"; do
      cmake --build "$tree/build" -j "${JOBS:-4}" --target "$target" >>"$work/$side.build.log" 2>&1 && continue
      [[ "$target" == bench_* ]] && git -C "$repo" cat-file -e "$commit:bench/$target.cpp" 2>/dev/null ||
        { tail -30 "$work/$side.build.log" >&2; exit 1; }
      echo "bench-compare: $target: B's does not build against A; A runs its own" >&2
      git -C "$repo" show "$commit:bench/$target.cpp" >"$tree/bench/$target.cpp"
      cmake --build "$tree/build" -j "${JOBS:-4}" --target "$target" >>"$work/$side.build.log" 2>&1 ||
        { tail -30 "$work/$side.build.log" >&2; exit 1; }
    done
  fi
}
build A "$a"
build B "$b"

mkdir -p "$work/results"
for program in "$work"/B/build/bench/bench_*; do
  name=$(basename "$program")
  for round in $(seq "$rounds"); do
    for side in A B; do
      exe=$work/$side/build/bench/$name
      [ -x "$exe" ] || continue
      echo "bench-compare: $name round $round $side" >&2
      # The run's own environment: none of the caller's game settings.
      (cd "$work/$side/build" && env -u BURROWFIG_SERVICES -u BURROWFIG_DATA_DIR -u BURROWFIG_ASSETS_DIR \
        "$exe" --benchmark_filter="${filter:-.}" --benchmark_min_time="$min_time" \
        --benchmark_out="$work/results/$side.$round.$name.json" --benchmark_out_format=json >/dev/null 2>&1) ||
        echo "bench-compare: $name failed for $side in round $round" >&2
    done
  done
done

python3 - "$work/results" "$rounds" "$(git -C "$repo" log -1 --format=%h "$a")" "$(git -C "$repo" log -1 --format=%h "$b")" <<'EOF'
import glob, json, os, statistics, sys

results, rounds, name_a, name_b = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
STANDARD = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations", "real_time",
            "cpu_time", "time_unit", "family_index", "per_family_instance_index", "aggregate_name", "aggregate_unit",
            "error_occurred", "error_message", "label"}

def figures(path):
    """name -> value for one run: each benchmark's time (the wall or manual time of benchmarks that use it,
    else CPU time) and its counters."""
    out = {}
    try:
        with open(path) as f:
            doc = json.load(f)
    except (OSError, ValueError):
        return out
    for bm in doc.get("benchmarks", []):
        if bm.get("run_type") == "aggregate" or bm.get("error_occurred"):
            continue
        name = bm["name"]
        time = bm["real_time"] if "/real_time" in name or "/manual_time" in name else bm["cpu_time"]
        out[f"{name} time ({bm.get('time_unit', 'ns')})"] = time
        for key, value in bm.items():
            if key not in STANDARD and isinstance(value, (int, float)):
                out[f"{name} {key}"] = value
    return out

runs = {}  # (side, round) -> figures
for path in glob.glob(os.path.join(results, "*.json")):
    side, rnd = os.path.basename(path).split(".")[:2]
    runs.setdefault((side, int(rnd)), {}).update(figures(path))

names = []
for r in range(1, rounds + 1):
    for side in "AB":
        for n in runs.get((side, r), {}):
            if n not in names:
                names.append(n)

def fmt(x):
    return f"{x:.4g}" if x is not None else "-"

width = max([len(n) for n in names] + [10])
print(f"A = {name_a}, B = {name_b}; {rounds} rounds A B; ratio B/A: median of the rounds [lowest - highest]")
print(f"{'figure':<{width}}  {'A median':>10}  {'B median':>10}  {'B/A':>7}  spread")
for n in names:
    a = [runs[("A", r)][n] for r in range(1, rounds + 1) if n in runs.get(("A", r), {})]
    b = [runs[("B", r)][n] for r in range(1, rounds + 1) if n in runs.get(("B", r), {})]
    ratios = [runs[("B", r)][n] / runs[("A", r)][n] for r in range(1, rounds + 1)
              if n in runs.get(("A", r), {}) and n in runs.get(("B", r), {}) and runs[("A", r)][n]]
    ma = statistics.median(a) if a else None
    mb = statistics.median(b) if b else None
    if ratios:
        spread = f"[{min(ratios):.3f} - {max(ratios):.3f}]"
        print(f"{n:<{width}}  {fmt(ma):>10}  {fmt(mb):>10}  {statistics.median(ratios):>7.3f}  {spread}")
    else:
        note = "only in A" if a and not b else "only in B" if b and not a else "A is 0"
        print(f"{n:<{width}}  {fmt(ma):>10}  {fmt(mb):>10}  {'-':>7}  {note}")
EOF
