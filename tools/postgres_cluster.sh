#!/usr/bin/env bash
# A private PostgreSQL cluster for the score board's tests, in a folder of its own, on a free
# port of 127.0.0.1 (never the system's cluster). As root it runs the server as the postgres
# user, which initdb needs.
#   tools/postgres_cluster.sh start DIR    prints the address to give TORNELLE_TEST_POSTGRES (the
#                                          same port again after a stop)
#   tools/postgres_cluster.sh stop DIR
set -euo pipefail
action=${1:?usage: tools/postgres_cluster.sh start|stop DIR}
dir=${2:?usage: tools/postgres_cluster.sh start|stop DIR}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$bin" ] || { echo "postgres_cluster: PostgreSQL's server is not installed" >&2; exit 1; }
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then su postgres -s /bin/sh -c "$1"; else sh -c "$1"; fi
}
ctl() { as_owner "'$bin/pg_ctl' -D '$dir/data' $*"; }

case "$action" in
  start)
    mkdir -p "$dir"
    [ "$(id -u)" -ne 0 ] || chown postgres "$dir"
    if [ ! -d "$dir/data" ]; then
      as_owner "'$bin/initdb' -D '$dir/data' -A trust -U tornelle" >"$dir/initdb.log"
    fi
    # A cluster started again keeps its port, as a database server that restarts does.
    if [ -f "$dir/port" ]; then
      port=$(cat "$dir/port")
    else
      port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
      echo "$port" >"$dir/port"
    fi
    # Started already: its address again.
    ctl status >/dev/null 2>&1 || ctl "-o \"-p $port -k '$dir' -c listen_addresses=127.0.0.1\" -l '$dir/log' -w start" >/dev/null
    echo "postgresql://tornelle@127.0.0.1:$port/postgres"
    ;;
  stop) ctl "-m fast -w stop" >/dev/null ;;
  *) echo "usage: tools/postgres_cluster.sh start|stop DIR" >&2; exit 2 ;;
esac
