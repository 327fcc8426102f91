#!/usr/bin/env bash
# Builds the web version and plays it in the system Chromium from a loopback server
# (web/test/play-test.mjs, which serves the page itself with scripts/web-serve.py so that it can go
# offline), then a level shared as a link, then tries the page's services against the loopback
# remote-values server and collector that web/test/services-test.mjs starts. Bounded: each browser
# run gives up after a few minutes.
# Options: --jobs N for the build; --screenshots DIR saves the page on the home screen, at the start
# of level 1 and under the win popup (web_phone_home.png, web_phone_level1.png, web_phone_win.png).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
screenshots=()
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) jobs=$2; shift 2 ;;
    --screenshots) screenshots=(--screenshots "$(realpath -m "$2")"); shift 2 ;;
    *) echo "web-test.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
bash scripts/web-build.sh --jobs "$jobs"

# A free loopback port, chosen by the system; the test serves the page there itself
# (scripts/web-serve.py), so that it can go offline by stopping the server.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# A level shared as a link, made by the native binary's `share`, must open and be won in the page.
cmake --build build -j "$jobs" --target burrowfig >/dev/null
# Level 2: a few moves and no long fall.
shared=assets/levels/Level_2.txt
link=$(build/burrowfig share --page "http://127.0.0.1:$port/" "$shared")
timeout 240 node web/test/play-test.mjs --url "http://127.0.0.1:$port/" --levels assets/levels \
  --serve build-web/page --timeout 220 --shared "$shared" --shared-link "$link" "${screenshots[@]}"
timeout 180 node web/test/services-test.mjs --page build-web/page --levels assets/levels \
  --settings assets/services/ServiceSettings.json --timeout 150
