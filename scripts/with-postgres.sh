#!/usr/bin/env bash
# Runs a command with a throwaway PostgreSQL server: a new cluster in a temp
# folder, reachable only through a Unix socket in that folder, stopped by its
# PID and removed afterwards. The command sees KALVO_TEST_PGHOST/PGPORT/PGUSER/
# PGDATABASE. Usage: scripts/with-postgres.sh COMMAND [ARGS...]
set -euo pipefail

PGBIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$PGBIN/initdb" ] || { echo "PostgreSQL server binaries not found (run scripts/install-deps.sh)" >&2; exit 1; }

WORK=$(mktemp -d /tmp/kalvo-pg.XXXXXX)
PORT=${KALVO_TEST_PGPORT:-55432}
RUNAS=()
if [ "$(id -u)" -eq 0 ]; then
  # initdb and postgres refuse to run as root.
  chown postgres:postgres "$WORK"
  RUNAS=(runuser -u postgres --)
fi

JANITOR=
cleanup() {
  if [ -n "$JANITOR" ]; then
    pkill -P "$JANITOR" 2>/dev/null || true
    kill "$JANITOR" 2>/dev/null || true
  fi
  if [ -f "$WORK/data/postmaster.pid" ]; then
    pid=$(head -n 1 "$WORK/data/postmaster.pid")
    kill -INT "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

"${RUNAS[@]}" "$PGBIN/initdb" -D "$WORK/data" -U kalvo -A trust -E UTF8 --no-locale >"$WORK/initdb.log" 2>&1 \
  || { cat "$WORK/initdb.log" >&2; exit 1; }
"${RUNAS[@]}" "$PGBIN/pg_ctl" -D "$WORK/data" -l "$WORK/server.log" -w -t 60 \
  -o "-c listen_addresses='' -k $WORK -p $PORT -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200 \
     -c wal_level=minimal -c max_wal_senders=0 -c min_wal_size=32MB -c max_wal_size=128MB -c checkpoint_timeout=1min" \
  start >/dev/null || { cat "$WORK/server.log" >&2; exit 1; }

export KALVO_TEST_PGHOST="$WORK" KALVO_TEST_PGPORT="$PORT" KALVO_TEST_PGUSER=kalvo KALVO_TEST_PGDATABASE=postgres

# Every database test creates and drops a schema of some two hundred tables.
# Under that steady load autovacuum never gets round to the catalogs, whose
# dead rows grew the cluster past a gigabyte in one run; vacuum them here.
(
  while sleep 15; do
    PGOPTIONS="-c lock_timeout=10s" psql -X -q -h "$WORK" -p "$PORT" -U kalvo -d postgres -c \
      "VACUUM pg_catalog.pg_attribute, pg_catalog.pg_depend, pg_catalog.pg_class, pg_catalog.pg_type,
              pg_catalog.pg_index, pg_catalog.pg_constraint, pg_catalog.pg_attrdef, pg_catalog.pg_statistic" \
      || true
  done
) >/dev/null 2>&1 &
JANITOR=$!
disown "$JANITOR"
set +e
"$@"
rc=$?
set -e
exit $rc
