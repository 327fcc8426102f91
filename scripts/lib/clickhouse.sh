# Sourced by the analytics scripts: a ClickHouse server of their own in a temporary directory on
# loopback ports (no system service), SQL over its HTTP interface, and the table and queries of
# docs/services.md read from that file, so that what the scripts run is what the docs say.
#
#   ch_start DIR [HTTP_PORT TCP_PORT]
#                  starts a server with its data, configuration and logs under DIR (on free ports
#                  unless given; $CH_EXTRA_CONFIG goes into its configuration); sets CH_PID,
#                  CH_HTTP_PORT, CH_TCP_PORT and CH_URL (http://127.0.0.1:PORT/)
#   ch_stop [PID]  stops it, or the server PID (safe to call twice)
#   ch_sql SQL     runs one statement on $CH_URL; fails with the server's answer
#   docs_sql TITLE the SQL block of docs/services.md that follows the line starting with TITLE
#   ch_create_table  runs the table's block (every statement of it)

CH_DOCS=${CH_DOCS:-docs/services.md}
CH_PID=
# The package puts the server in /usr/sbin, which a user's PATH often lacks.
CH_SERVER=$(command -v clickhouse-server || echo /usr/sbin/clickhouse-server)

ch_free_port() {
  local port
  for _ in $(seq 50); do
    port=$((20000 + RANDOM % 20000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return 0; }
  done
  return 1
}

ch_write_config() {
  local dir=$1
  mkdir -p "$dir/data" "$dir/tmp" "$dir/user_files" "$dir/format_schemas"
  cat >"$dir/config.xml" <<XML
<?xml version="1.0"?>
<yandex>
    <logger><level>warning</level><log>$dir/server.log</log><errorlog>$dir/error.log</errorlog><console>0</console></logger>
    <listen_host>127.0.0.1</listen_host>
    <http_port>$CH_HTTP_PORT</http_port>
    <tcp_port>$CH_TCP_PORT</tcp_port>
    <path>$dir/data/</path>
    <tmp_path>$dir/tmp/</tmp_path>
    <user_files_path>$dir/user_files/</user_files_path>
    <format_schema_path>$dir/format_schemas/</format_schema_path>
    <users_config>$dir/users.xml</users_config>
    <default_profile>default</default_profile>
    <default_database>default</default_database>
    <timezone>UTC</timezone>
    <mark_cache_size>268435456</mark_cache_size>
    <max_concurrent_queries>20</max_concurrent_queries>
    ${CH_EXTRA_CONFIG:-}
</yandex>
XML
  cat >"$dir/users.xml" <<'XML'
<?xml version="1.0"?>
<yandex>
    <profiles><default/></profiles>
    <users>
        <default>
            <password></password>
            <networks><ip>127.0.0.1</ip></networks>
            <profile>default</profile>
            <quota>default</quota>
        </default>
    </users>
    <quotas><default/></quotas>
</yandex>
XML
}

ch_start() {
  local dir=$1 attempt attempts=3
  [ -n "${2:-}" ] && attempts=1
  for attempt in $(seq "$attempts"); do
    CH_HTTP_PORT=${2:-$(ch_free_port)} && CH_TCP_PORT=${3:-$(ch_free_port)} || { echo "no free loopback port" >&2; return 1; }
    ch_write_config "$dir"
    "$CH_SERVER" --config-file="$dir/config.xml" >"$dir/stdout.log" 2>&1 &
    CH_PID=$!
    CH_URL="http://127.0.0.1:$CH_HTTP_PORT/"
    for _ in $(seq 150); do
      if curl -sf --max-time 1 "${CH_URL}ping" >/dev/null 2>&1; then return 0; fi
      kill -0 "$CH_PID" 2>/dev/null || break
      sleep 0.1
    done
    ch_stop
    echo "clickhouse-server did not start (attempt $attempt): $(tail -n 3 "$dir/error.log" 2>/dev/null)" >&2
  done
  return 1
}

# Stops the server CH_PID, or the one given (safe to call twice).
ch_stop() {
  local pid=${1:-$CH_PID}
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || true
  # A clean stop takes a moment; one that hangs is ended.
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ "$pid" = "$CH_PID" ] && CH_PID=
  return 0
}

ch_sql() {
  curl -sS --fail-with-body --max-time 60 "${CH_URL}" --data-binary "$1"
}

docs_sql() {
  awk -v title="$1" '
    index($0, title) == 1 { found = 1; next }
    found && /^```sql/ { inside = 1; next }
    inside && /^```/ { exit }
    inside { print }' "$CH_DOCS"
}

# Each statement of a docs block: the lines up to one ending in ";", run in turn.
ch_sql_block() {
  local statement="" line
  while IFS= read -r line; do
    statement+="$line"$'\n'
    if [[ "$line" =~ \;[[:space:]]*$ ]]; then
      ch_sql "${statement%;*}" || return 1
      statement=""
    fi
  done <<<"$1"
}

ch_create_table() {
  local ddl
  ddl=$(docs_sql "### The table the upload fills")
  [ -n "$ddl" ] || { echo "$CH_DOCS: no table block" >&2; return 1; }
  ch_sql_block "$ddl"
}

# The collector URL for the table (JSONEachRow over HTTP); extra URL parameters may follow.
ch_collector_url() {
  echo "${CH_URL}?query=INSERT%20INTO%20burrowfig.events%20FORMAT%20JSONEachRow${1:-}"
}
