#!/usr/bin/env bash
# Builds the web version (scripts/web-build.sh) and serves it over loopback; prints the address.
# Options: --port N (default 8640). Stop with Ctrl-C.
set -euo pipefail
cd "$(dirname "$0")/.."
port=8640
[ "${1:-}" = "--port" ] && port=$2
bash scripts/web-build.sh
echo "Burrowfig in the browser: http://127.0.0.1:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/page
