#!/usr/bin/env bash
# The event pipeline against a real column store: starts Debian's ClickHouse server on loopback
# ports with a configuration in a temporary directory, creates the table of docs/services.md,
# points `analytics.collectorUrl` at it and plays the app driver through levels 1 to 3 (a loss, a
# retry, a skip with a rewarded ad, interstitials, a kill -9 in the middle and a restart). Then
# the docs' level-funnel and ad-revenue queries must give the counts of the run's trace, and
# `burrowfig events --summary` the same; a batch sent again must collapse to one row per event.
# Prints the SQL checks' output. Nothing is left running. Run by scripts/test.sh under CI.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-analytics-deps.sh
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DBURROWFIG_WERROR=ON >/dev/null
cmake --build build -j "$(nproc)" --target burrowfig >/dev/null
burrowfig=$PWD/build/burrowfig
source scripts/lib/clickhouse.sh

work=$(mktemp -d)
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  ch_stop
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "analytics-test: FAILED: $*" >&2; exit 1; }

ch_start "$work/clickhouse" || fail "the ClickHouse server did not start"
echo "ClickHouse $(ch_sql 'SELECT version()') on $CH_URL (data in a temporary directory)"
ch_create_table || fail "the table of docs/services.md was refused"

# The shipped settings with the collector, remote values that show an interstitial from level 1,
# no consent form, and house ads that always fill at once (a run that repeats exactly).
echo '{"level_show_inter": 1, "ads_interval": 0}' >"$work/values.json"
jq --arg url "$(ch_collector_url)" --arg values "file://$work/values.json" '
  .analytics.collectorUrl = $url | .remoteValues.url = $values | .ads.region = "US"
  | .ads.house.interstitial += {fill: 1, failFirst: 0, loadSeconds: 0.5, showSeconds: 3}
  | .ads.house.rewarded += {fill: 1, failFirst: 0, loadSeconds: 0.5, showSeconds: 4}' \
  assets/services/ServiceSettings.json >"$work/services.json"
export BURROWFIG_SERVICES=$work/services.json
data=$work/data
scripts=tests/fixtures/scripts

# The first launch is killed once its trace shows the marker line: everything before it is on disk.
marker='"command":"wait 0.5"'
timeout 300 "$burrowfig" app --headless --data-dir "$data" --script "$scripts/analytics_first_launch.txt" \
  --trace "$work/t1.jsonl" 2>"$work/app1.log" &
app_pid=$!
for _ in $(seq 600); do
  grep -qF "$marker" "$work/t1.jsonl" 2>/dev/null && break
  kill -0 "$app_pid" 2>/dev/null || fail "the first launch ended before its kill: $(tail -n 3 "$work/app1.log")"
  sleep 0.1
done
grep -qF "$marker" "$work/t1.jsonl" || fail "the first launch never reached its marker"
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null && fail "the first launch was not killed" || true
app_pid=
echo "first launch killed mid-level; rows in ClickHouse: $(ch_sql 'SELECT count() FROM burrowfig.events FINAL')"

timeout 120 "$burrowfig" app --headless --data-dir "$data" --script "$scripts/analytics_second_launch.txt" \
  --trace "$work/t2.jsonl" 2>"$work/app2.log" || fail "the second launch: $(tail -n 3 "$work/app2.log")"
grep -q '"kind":"events.retry"' "$work/t1.jsonl" "$work/t2.jsonl" && fail "an upload was refused: $(grep -h events.retry "$work"/t*.jsonl | head -n 1)"

# The counts as lines "level<TAB>N<TAB>starts<TAB>wins" and "ad<TAB>format<TAB>impressions<TAB>micro-USD".
# From the traces (the first one up to its marker):
{ awk -v m="$marker" 'index($0, m) { exit } { print }' "$work/t1.jsonl"; cat "$work/t2.jsonl"; } | jq -rn '
  [inputs | select(.kind == "analytics.event")] as $e
  | ($e | map(select(.event | test("^(start|win)_level_[0-9]{3}$")))
        | group_by(.event[-3:] | tonumber)[]
        | "level\t\(.[0].event[-3:] | tonumber)\t\(map(select(.event | startswith("start"))) | length)\t\(map(select(.event | startswith("win"))) | length)"),
    ($e | map(select(.event == "ad_impression")) | group_by(.params.ad_format)[]
        | "ad\t\(.[0].params.ad_format)\t\(length)\t\(map(.params.value) | add * 1e6 | round)")' \
  | LC_ALL=C sort >"$work/from-trace.tsv"

# From the docs' queries, run as the docs write them:
funnel=$(docs_sql "Level funnel:")
revenue=$(docs_sql "Ad revenue per day and format:")
[ -n "$funnel" ] && [ -n "$revenue" ] || fail "docs/services.md lacks the funnel or the revenue query"
from_sql() {
  ch_sql "${funnel%;*} FORMAT TabSeparatedWithNames" | awk -F'\t' '
    NR == 1 { for (i = 1; i <= NF; i++) c[$i] = i; next }
    { printf "level\t%d\t%d\t%d\n", $c["level"], $c["starts"], $c["wins"] }'
  # Summed over the days (a run may cross midnight UTC).
  ch_sql "${revenue%;*} FORMAT TabSeparatedWithNames" | awk -F'\t' '
    NR == 1 { for (i = 1; i <= NF; i++) c[$i] = i; next }
    { n[$c["format"]] += $c["impressions"]; r[$c["format"]] += $c["revenue_usd"] }
    END { for (f in n) printf "ad\t%s\t%d\t%d\n", f, n[f], int(r[f] * 1e6 + 0.5) }'
}
from_sql | LC_ALL=C sort >"$work/from-sql.tsv"

# From `burrowfig events --summary` on the same data directory:
"$burrowfig" events --data-dir "$data" --summary >"$work/summary.txt"
awk '
  /^level +starts/ { part = "level"; next }
  /^ad format/ { part = "ad"; next }
  /^$/ || /^\(/ { next }
  part == "level" { printf "level\t%d\t%d\t%d\n", $1, $2, $3 }
  part == "ad" { f = substr($0, 1, 16); sub(/ +$/, "", f); split(substr($0, 17), v, " ")
                 printf "ad\t%s\t%d\t%d\n", f, v[1], int(v[2] * 1e6 + 0.5) }' "$work/summary.txt" \
  | LC_ALL=C sort >"$work/from-summary.tsv"

pretty() { ch_sql "${1%;*} FORMAT PrettyCompactNoEscapes"; }
echo
echo "== level funnel (docs/services.md), ClickHouse:"
pretty "$funnel"
echo "== ad revenue (docs/services.md), ClickHouse:"
pretty "$revenue"
echo "== burrowfig events --summary:"
cat "$work/summary.txt"
echo "== the trace's counts (level N starts wins / ad format impressions micro-USD):"
cat "$work/from-trace.tsv"
[ -s "$work/from-trace.tsv" ] || fail "the trace recorded no level or ad events"
grep -q $'^level\t3\t' "$work/from-trace.tsv" || fail "the run did not reach level 3"
diff -u "$work/from-trace.tsv" "$work/from-sql.tsv" >&2 || fail "ClickHouse's answers differ from the trace (- trace, + SQL)"
diff -u "$work/from-trace.tsv" "$work/from-summary.tsv" >&2 || fail "events --summary differs from the trace (- trace, + summary)"
echo "the docs' queries, events --summary and the trace agree"

# A batch sent twice: the first launch's rows as stored, posted again gzip-compressed as the
# uploader posts them, merges held back so that both copies stay. FINAL still reads one row per event.
count() { ch_sql "SELECT count() FROM burrowfig.events ${1:-}"; }
events=$(count FINAL)
resent=$(count "FINAL WHERE session = 1")
ch_sql "SYSTEM STOP MERGES burrowfig.events" >/dev/null
curl -sS --fail-with-body --max-time 60 "${CH_URL}?output_format_json_quote_64bit_integers=0" --data-binary \
  "SELECT * FROM burrowfig.events FINAL WHERE session = 1 ORDER BY event_id FORMAT JSONEachRow" | gzip >"$work/batch.gz"
curl -sS --fail-with-body --max-time 60 -H 'Content-Encoding: gzip' --data-binary @"$work/batch.gz" \
  "$(ch_collector_url)" || fail "the batch sent again was refused"
echo
echo "== the first launch's $resent events sent again:"
pretty "SELECT count() AS rows, uniqExact(install_id, event_id) AS events FROM burrowfig.events"
pretty "SELECT count() AS rows_final FROM burrowfig.events FINAL"
[ "$(count)" = "$((events + resent))" ] || fail "$(count) rows stored, not $((events + resent)): the batch did not land twice"
[ "$(count FINAL)" = "$events" ] || fail "FINAL reads $(count FINAL) rows, not $events, after the batch was sent again"
from_sql | LC_ALL=C sort | diff -u "$work/from-trace.tsv" - >&2 || fail "the funnel or revenue changed after the batch was sent again"
ch_sql "SYSTEM START MERGES burrowfig.events" >/dev/null
echo "analytics-test: passed ($events events; the batch sent twice reads once with FINAL)"
