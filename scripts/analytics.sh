#!/usr/bin/env bash
# Try the event pipeline in a minute: starts Debian's ClickHouse server on loopback (a temporary
# directory, no system service) with the table of docs/services.md, writes a services file that
# points the game at it, and prints the collector URL, how to play into it and the documented
# queries. Ctrl-C stops the server and removes its data; nothing is left running.
#   bash scripts/analytics.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-analytics-deps.sh
source scripts/lib/clickhouse.sh

work=$(mktemp -d)
sleeper=
trap '[ -z "$sleeper" ] || kill "$sleeper" 2>/dev/null; ch_stop; rm -rf "$work"' EXIT
trap 'exit 0' INT TERM
ch_start "$work/clickhouse"
ch_create_table
jq --arg url "$(ch_collector_url)" '.analytics.collectorUrl = $url' assets/services/ServiceSettings.json \
  >"$work/services.json"

cat <<EOF
ClickHouse $(ch_sql 'SELECT version()') is up on loopback, with the table burrowfig.events.

collector URL (analytics.collectorUrl):
  $(ch_collector_url)

Play into it (another terminal; a data directory of its own, removed with the server):
  BURROWFIG_SERVICES=$work/services.json ./build/burrowfig --data-dir $work/play
  printf 'wait 3\\ntap Home/PlayButton\\nwait 2\\npress R\\nwait 1\\n' | BURROWFIG_SERVICES=$work/services.json \\
    ./build/burrowfig app --headless --region US --data-dir $work/play --script - --trace /dev/null

Ask it (or: clickhouse-client --host 127.0.0.1 --port $CH_TCP_PORT):
  curl -sS '$CH_URL' --data-binary 'SELECT name, count() FROM burrowfig.events FINAL GROUP BY name'

Level funnel:
$(docs_sql "Level funnel:")

Ad revenue per day and format:
$(docs_sql "Ad revenue per day and format:")

The count of events is shown when it changes; Ctrl-C stops the server and removes its data.
EOF
last=
while kill -0 "$CH_PID" 2>/dev/null; do
  now=$(ch_sql 'SELECT count() FROM burrowfig.events FINAL' 2>/dev/null || echo "?")
  [ "$now" != "$last" ] && echo "$(date -u +%H:%M:%S) events in burrowfig.events: $now" && last=$now
  sleep 2 &
  sleeper=$!
  wait "$sleeper" || true
done
echo "the server stopped on its own: $(tail -n 3 "$work/clickhouse/error.log" 2>/dev/null)" >&2
exit 1
