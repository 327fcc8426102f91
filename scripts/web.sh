#!/usr/bin/env bash
# Builds the web version (scripts/web-build.sh) and serves it over loopback with
# scripts/web-serve.py (precompressed files, Content-Encoding, ETag and Cache-Control); prints the
# address. Options: --port N (default 8640). Stop with Ctrl-C.
set -euo pipefail
cd "$(dirname "$0")/.."
port=8640
[ "${1:-}" = "--port" ] && port=$2
bash scripts/web-build.sh
exec python3 scripts/web-serve.py --port "$port" --dir build-web/page
