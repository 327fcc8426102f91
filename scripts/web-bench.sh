#!/usr/bin/env bash
# Frame-time benchmark of the web version in the system Chromium (web/test/frame-bench.mjs):
# percentiles of the time between frames at device pixel ratios 1, 2 and 3, in play and under a
# popup. Builds first unless --no-build. Options: --jobs N, --seconds S (per scene), --json FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
build=1
bench=()
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) jobs=$2; shift 2 ;;
    --no-build) build=0; shift ;;
    --seconds) bench+=(--seconds "$2"); shift 2 ;;
    --json) bench+=(--json "$(realpath -m "$2")"); shift 2 ;;
    *) echo "web-bench.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ "$build" = 1 ] && bash scripts/web-build.sh --jobs "$jobs"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 scripts/web-serve.py --port "$port" --dir build-web/page >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done
timeout 320 node web/test/frame-bench.mjs --url "http://127.0.0.1:$port/" "${bench[@]}"
