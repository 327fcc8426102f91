#!/usr/bin/env bash
# The event pipeline against a real column store: starts Debian's ClickHouse server on loopback
# ports with a configuration in a temporary directory, creates the table of docs/services.md,
# points `analytics.collectorUrl` at it and plays the app driver through levels 1 to 3 (a loss, a
# retry, a skip with a rewarded ad, interstitials, a kill -9 in the middle and a restart). Then
# the docs' level-funnel and ad-revenue queries must give the counts of the run's trace, and
# `burrowfig events --summary` the same; a batch sent again must collapse to one row per event.
# Last, the cluster form of the docs on two local servers as two shards: a second run uploads to
# one node, the first run's rows are sent to the other, and both answer with the two runs' counts.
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
servers=()
cleanup() {
  [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  for pid in "${servers[@]}"; do ch_stop "$pid"; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "analytics-test: FAILED: $*" >&2; exit 1; }
pretty() { ch_sql "${1%;*} FORMAT PrettyCompactNoEscapes"; }

ch_start "$work/single" || fail "the ClickHouse server did not start"
servers+=("$CH_PID")
single=$CH_URL
echo "ClickHouse $(ch_sql 'SELECT version()') on $CH_URL (data in a temporary directory)"
ch_create_table || fail "the table of docs/services.md was refused"

# Remote values that show an interstitial from level 1 and house ads that always fill at once,
# with no consent form: a run that repeats exactly.
echo '{"level_show_inter": 1, "ads_interval": 0, "show_open_ads": false}' >"$work/values.json"
scripts=tests/fixtures/scripts
marker='"command":"wait 0.5"'  # the first launch is killed once its trace shows this line

# play NAME COLLECTOR_URL: the two launches on the data directory $work/NAME, killed in between;
# the traces are $work/NAME-1.jsonl (up to the kill) and $work/NAME-2.jsonl.
play() {
  local name=$1 run=$work/$1
  jq --arg url "$2" --arg values "file://$work/values.json" '
    .analytics.collectorUrl = $url | .remoteValues.url = $values | .ads.region = "US"
    | .ads.house.interstitial += {fill: 1, failFirst: 0, loadSeconds: 0.5, showSeconds: 3}
    | .ads.house.rewarded += {fill: 1, failFirst: 0, loadSeconds: 0.5, showSeconds: 4}' \
    assets/services/ServiceSettings.json >"$run-services.json"
  # The app itself in the background (not under `timeout`, so that the kill reaches it); the
  # wait below bounds it, and the clean-up kills it if that fails.
  BURROWFIG_SERVICES=$run-services.json "$burrowfig" app --headless --data-dir "$run" \
    --script "$scripts/analytics_first_launch.txt" --trace "$run-1.jsonl" 2>"$run-1.log" &
  app_pid=$!
  for _ in $(seq 600); do
    grep -qF "$marker" "$run-1.jsonl" 2>/dev/null && break
    kill -0 "$app_pid" 2>/dev/null || fail "$name: the first launch ended before its kill: $(tail -n 3 "$run-1.log")"
    sleep 0.1
  done
  grep -qF "$marker" "$run-1.jsonl" || fail "$name: the first launch never reached its marker"
  kill -9 "$app_pid"
  if wait "$app_pid" 2>/dev/null; then fail "$name: the first launch was not killed"; fi
  app_pid=
  echo "$name: first launch killed mid-level; rows in ClickHouse: $(ch_sql 'SELECT count() FROM burrowfig.events FINAL')"
  BURROWFIG_SERVICES=$run-services.json timeout 120 "$burrowfig" app --headless --data-dir "$run" \
    --script "$scripts/analytics_second_launch.txt" --trace "$run-2.jsonl" 2>"$run-2.log" \
    || fail "$name: the second launch: $(tail -n 3 "$run-2.log")"
  if grep -q '"kind":"events.retry"' "$run-1.jsonl" "$run-2.jsonl"; then
    fail "$name: an upload was refused: $(grep -h '"events.retry"' "$run"-*.jsonl | head -n 1)"
  fi
}

# The counts as lines "level<TAB>N<TAB>starts<TAB>wins" and "ad<TAB>format<TAB>impressions<TAB>micro-USD".
# From the traces of the named runs (each first launch up to its marker):
trace_counts() {
  for name in "$@"; do
    awk -v m="$marker" 'index($0, m) { exit } { print }' "$work/$name-1.jsonl"
    cat "$work/$name-2.jsonl"
  done | jq -rn '
    [inputs | select(.kind == "analytics.event")] as $e
    | ($e | map(select(.event | test("^(start|win)_level_[0-9]{3}$")))
          | group_by(.event[-3:] | tonumber)[]
          | [(.[0].event[-3:] | tonumber), (map(select(.event | startswith("start"))) | length),
             (map(select(.event | startswith("win"))) | length)]
          | "level\t\(.[0])\t\(.[1])\t\(.[2])"),
      ($e | map(select(.event == "ad_impression")) | group_by(.params.ad_format)[]
          | "ad\t\(.[0].params.ad_format)\t\(length)\t\(map(.params.value) | add * 1e6 | round)")' \
    | LC_ALL=C sort
}

# From the docs' queries on $CH_URL, run as the docs write them:
funnel=$(docs_sql "Level funnel:")
revenue=$(docs_sql "Ad revenue per day and format:")
[ -n "$funnel" ] && [ -n "$revenue" ] || fail "docs/services.md lacks the funnel or the revenue query"
sql_counts() {
  ch_sql "${funnel%;*} FORMAT TabSeparatedWithNames" | awk -F'\t' '
    NR == 1 { for (i = 1; i <= NF; i++) c[$i] = i; next }
    { printf "level\t%d\t%d\t%d\n", $c["level"], $c["starts"], $c["wins"] }'
  # Summed over the days (a run may cross midnight UTC).
  ch_sql "${revenue%;*} FORMAT TabSeparatedWithNames" | awk -F'\t' '
    NR == 1 { for (i = 1; i <= NF; i++) c[$i] = i; next }
    { n[$c["format"]] += $c["impressions"]; r[$c["format"]] += $c["revenue_usd"] }
    END { for (f in n) printf "ad\t%s\t%d\t%d\n", f, n[f], int(r[f] * 1e6 + 0.5) }'
}

play one "$(ch_collector_url)"
trace_counts one >"$work/one-trace.tsv"
sql_counts | LC_ALL=C sort >"$work/one-sql.tsv"

# From `burrowfig events --summary` on the same data directory:
BURROWFIG_SERVICES=$work/one-services.json "$burrowfig" events --data-dir "$work/one" --summary >"$work/summary.txt"
awk '
  /^level +starts/ { part = "level"; next }
  /^ad format/ { part = "ad"; next }
  /^$/ || /^\(/ { next }
  part == "level" { printf "level\t%d\t%d\t%d\n", $1, $2, $3 }
  part == "ad" { f = substr($0, 1, 16); sub(/ +$/, "", f); split(substr($0, 17), v, " ")
                 printf "ad\t%s\t%d\t%d\n", f, v[1], int(v[2] * 1e6 + 0.5) }' "$work/summary.txt" \
  | LC_ALL=C sort >"$work/one-summary.tsv"

echo
echo "== level funnel (docs/services.md), ClickHouse:"
pretty "$funnel"
echo "== ad revenue (docs/services.md), ClickHouse:"
pretty "$revenue"
echo "== burrowfig events --summary:"
cat "$work/summary.txt"
echo "== the trace's counts (level N starts wins / ad format impressions micro-USD):"
cat "$work/one-trace.tsv"
grep -q $'^level\t3\t' "$work/one-trace.tsv" || fail "the run did not reach level 3"
grep -q $'^ad\tREWARDED\t' "$work/one-trace.tsv" || fail "the run showed no rewarded ad"
diff -u "$work/one-trace.tsv" "$work/one-sql.tsv" >&2 || fail "ClickHouse's answers differ from the trace (- trace, + SQL)"
diff -u "$work/one-trace.tsv" "$work/one-summary.tsv" >&2 || fail "events --summary differs from the trace (- trace, + summary)"
echo "the docs' queries, events --summary and the trace agree"

# A batch sent twice: the first launch's rows as stored, posted again gzip-compressed as the
# uploader posts them, merges held back so that both copies stay. FINAL still reads one row per event.
count() { ch_sql "SELECT count() FROM burrowfig.events ${1:-}"; }
# rows URL WHERE: the rows of the table at URL, as JSONEachRow lines that can be inserted again.
rows() {
  curl -sS --fail-with-body --max-time 60 "${1}?output_format_json_quote_64bit_integers=0" --data-binary \
    "SELECT * FROM burrowfig.events FINAL WHERE $2 ORDER BY install_id, event_id FORMAT JSONEachRow"
}
post() { gzip | curl -sS --fail-with-body --max-time 60 -H 'Content-Encoding: gzip' --data-binary @- "$1"; }
events=$(count FINAL)
resent=$(count "FINAL WHERE session = 1")
ch_sql "SYSTEM STOP MERGES burrowfig.events" >/dev/null
rows "$CH_URL" "session = 1" | post "$(ch_collector_url)" || fail "the batch sent again was refused"
echo
echo "== the first launch's $resent events sent again:"
pretty "SELECT count() AS rows, uniqExact(install_id, event_id) AS events FROM burrowfig.events"
pretty "SELECT count() AS rows_final FROM burrowfig.events FINAL"
[ "$(count)" = "$((events + resent))" ] || fail "$(count) rows stored, not $((events + resent)): the batch did not land twice"
[ "$(count FINAL)" = "$events" ] || fail "FINAL reads $(count FINAL) rows, not $events, after the batch was sent again"
sql_counts | LC_ALL=C sort | diff -u "$work/one-trace.tsv" - >&2 || fail "the funnel or revenue changed after the batch was sent again"
ch_sql "SYSTEM START MERGES burrowfig.events" >/dev/null
echo "a batch sent twice reads once with FINAL"

# The cluster form on one machine: two servers, one shard each, both in the cluster "burrowfig".
ports=()
for _ in 1 2 3 4; do ports+=("$(ch_free_port)"); done
shard() { echo "<shard><replica><host>127.0.0.1</host><port>$1</port></replica></shard>"; }
export CH_EXTRA_CONFIG="<remote_servers><burrowfig>$(shard "${ports[1]}")$(shard "${ports[3]}")</burrowfig></remote_servers>"
ch_start "$work/node-a" "${ports[0]}" "${ports[1]}" || fail "cluster node a did not start"
servers+=("$CH_PID")
node_a=$CH_URL
ch_start "$work/node-b" "${ports[2]}" "${ports[3]}" || fail "cluster node b did not start"
servers+=("$CH_PID")
node_b=$CH_URL
# The docs' cluster block, with one replica per shard: no ZooKeeper, each statement on each node.
cluster_ddl=$(docs_sql "### More than one machine" | sed -e 's/ ON CLUSTER burrowfig//' \
  -e "s/ReplicatedReplacingMergeTree('[^']*', '[^']*')/ReplacingMergeTree()/")
[ -n "$cluster_ddl" ] || fail "docs/services.md lacks the cluster form"
for node in "$node_a" "$node_b"; do CH_URL=$node ch_sql_block "$cluster_ddl" || fail "the cluster tables were refused"; done

# A second installation plays into node a (answers once the shard has the rows); the first run's
# rows go to node b's Distributed table, twice.
CH_URL=$node_a
play two "$(ch_collector_url '&insert_distributed_sync=1')"
CH_URL=$node_b
for _ in 1 2; do
  rows "$single" "1" | post "$(ch_collector_url '&insert_distributed_sync=1')" || fail "node b refused the first run's rows"
done
trace_counts one two >"$work/both-trace.tsv"
echo
echo "== the cluster: rows per shard (events_local), then the docs' queries on each node:"
for node in "$node_a" "$node_b"; do
  CH_URL=$node pretty "SELECT count() AS rows, uniqExact(install_id) AS installs FROM burrowfig.events_local"
done
for node in "$node_a" "$node_b"; do
  CH_URL=$node
  echo "-- $node"
  pretty "$funnel"
  pretty "$revenue"
  sql_counts | LC_ALL=C sort | diff -u "$work/both-trace.tsv" - >&2 \
    || fail "the cluster's answers on $node differ from the two runs' traces (- traces, + SQL)"
done
installs=$(CH_URL=$node_b ch_sql "SELECT uniqExact(install_id) FROM burrowfig.events FINAL")
[ "$installs" = 2 ] || fail "the cluster holds $installs installations, not 2"
echo "analytics-test: passed ($events events in one server; the cluster's two shards answer for both runs)"
