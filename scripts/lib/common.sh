# Shared by scripts/test, scripts/run and scripts/bench.
# shellcheck shell=bash

LUMARO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}

# Two builds, each in its own folder, so that neither undoes the other:
# - the tests' (scripts/test): build type Check (-O1, no debug information;
#   see CMakeLists.txt), in build/;
# - the program's and the benchmarks' (scripts/run, scripts/bench):
#   RelWithDebInfo (-O2 -g), in build-release/.
# LUMARO_BUILD_DIR names another folder for the script it is given to.
LUMARO_TEST_BUILD_DIR=$LUMARO_ROOT/build
LUMARO_RELEASE_BUILD_DIR=$LUMARO_ROOT/build-release

# lumaro_build DIR TYPE [TARGET...]: configures DIR with build type TYPE and
# builds the targets (all without any). A test area's test_<area> compiles
# only the area's tests; the program CTest runs them with (tests_<folder>,
# which several areas share) is built along with it.
lumaro_build() {
  local dir=$1 type=$2; shift 2
  local jobs; jobs=${LUMARO_JOBS:-$(nproc)}
  cmake -S "$LUMARO_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
  if [ $# -gt 0 ]; then
    local target program targets=()
    for target in "$@"; do
      targets+=("$target")
      program=$(awk -v t="$target" '$1 == t { print $2 }' "$dir/test_programs.txt" 2>/dev/null || true)
      [ -n "$program" ] && targets+=("$program")
    done
    cmake --build "$dir" -j "$jobs" --target "${targets[@]}"
  else
    cmake --build "$dir" -j "$jobs"
  fi
}

# What scripts/run builds: the program and its set-up tools, no tests.
LUMARO_RUN_TARGETS=(lumaro lumaro-set-password lumaro-local-server)

# private_runtime_dir [DIR]: when XDG_RUNTIME_DIR is unset (no login session,
# as on a server or in a container), points it at a folder only this user
# can enter: DIR, or one per user under the temporary folder. Qt wants one
# and warns on every start without it.
private_runtime_dir() {
  [ -z "${XDG_RUNTIME_DIR:-}" ] || return 0
  local dir=${1:-${TMPDIR:-/tmp}/lumaro-runtime-$(id -u)}
  mkdir -p -m 700 "$dir" 2>/dev/null || true
  # someone else's folder, or a link planted there, is not private
  if [ -L "$dir" ] || [ ! -d "$dir" ] || [ ! -O "$dir" ]; then dir=$(mktemp -d); fi
  chmod 700 "$dir"
  export XDG_RUNTIME_DIR=$dir
}

# The server refuses to run as root: run its tools as the postgres user then.
as_pg() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# A free TCP port on the loopback, from a random start.
free_port() {
  local p=$(( 20000 + RANDOM % 30000 )) i
  for i in $(seq 1 200); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then echo "$p"; return 0; fi
    p=$(( p + 1 ))
  done
  echo "no free port found" >&2; return 1
}

random_password() { head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24; }

# pg_init DIR USER PASSWORD: a new cluster in DIR with password logins over TCP.
pg_init() {
  local dir=$1 user=$2 password=$3 pwfile
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir"
  chmod 700 "$dir"
  pwfile=$(mktemp)
  printf '%s\n' "$password" >"$pwfile"
  [ "$(id -u)" -eq 0 ] && chown postgres "$pwfile"
  as_pg "$PG_BIN/initdb" -D "$dir" -U "$user" --pwfile="$pwfile" -E UTF8 --locale=C.UTF-8 \
    --auth-local=scram-sha-256 --auth-host=scram-sha-256 >/dev/null
  rm -f "$pwfile"
}

# pg_start DIR PORT LOGFILE
pg_start() {
  local dir=$1 port=$2 log=$3
  touch "$log"; [ "$(id -u)" -eq 0 ] && chown postgres "$log"
  as_pg "$PG_BIN/pg_ctl" -D "$dir" -l "$log" -w -t 60 \
    -o "-p $port -c listen_addresses=127.0.0.1 -k $dir -c fsync=${LUMARO_PG_FSYNC:-on} -c max_connections=200" start >/dev/null
}

# pg_tls DIR CERTDIR: the cluster in DIR serves TLS with a certificate made
# for this run: a root certificate of its own (CERTDIR/root.crt) signs the
# server's, which names 127.0.0.1 and localhost. CERTDIR/other-root.crt is
# another root that signed nothing of this server (a wrong certificate).
pg_tls() {
  local dir=$1 certs=$2
  mkdir -p "$certs"
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Lumaro test root" \
    -keyout "$certs/root.key" -out "$certs/root.crt" 2>/dev/null
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Lumaro other root" \
    -keyout "$certs/other-root.key" -out "$certs/other-root.crt" 2>/dev/null
  openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" \
    -keyout "$dir/server.key" -out "$certs/server.csr" 2>/dev/null
  printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' >"$certs/san.ext"
  openssl x509 -req -in "$certs/server.csr" -CA "$certs/root.crt" -CAkey "$certs/root.key" -CAcreateserial \
    -days 2 -extfile "$certs/san.ext" -out "$dir/server.crt" 2>/dev/null
  chmod 600 "$dir/server.key"
  chmod 755 "$certs"; chmod 644 "$certs"/*.crt
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir/server.key" "$dir/server.crt"
  printf "ssl = on\nssl_cert_file = 'server.crt'\nssl_key_file = 'server.key'\n" >>"$dir/postgresql.conf"
}

pg_stop() {
  local dir=$1
  [ -f "$dir/postmaster.pid" ] || return 0
  as_pg "$PG_BIN/pg_ctl" -D "$dir" -m fast -w stop >/dev/null 2>&1 || true
}

# The scripts' own statements (schema loads, role and database checks) say
# nothing unless something is wrong: the server's NOTICE lines ("… does not
# exist, skipping", "… will create implicit sequence") are no news to whoever
# runs scripts/run. Warnings and errors still come through.
psql() { PGOPTIONS="${PGOPTIONS:+$PGOPTIONS }-c client_min_messages=warning" command psql "$@"; }

# psql_run DB FILE...: runs each file in one transaction, stopping at the first error.
# Expects PGHOST, PGPORT, PGUSER and PGPASSWORD in the environment.
psql_files() {
  local db=$1; shift
  local f
  for f in "$@"; do
    psql -X -q -v ON_ERROR_STOP=1 --single-transaction -d "$db" -f "$f" >/dev/null \
      || { echo "loading $f failed" >&2; return 1; }
  done
}

# Loads schema and seed (and with "demo" the demo firm) into database DB.
# The demo firm starts as a firm that has already copied the information
# database's reference tables (countries, settlements) once: the same rows
# as the stand-in's, so that its partners' countries and postal codes are
# known without the maker's server.
load_database() {
  local db=$1 with_demo=${2:-}
  shopt -s nullglob
  local files=("$LUMARO_ROOT"/database/schema/*.sql "$LUMARO_ROOT"/database/seed/*.sql)
  [ "$with_demo" = demo ] && files+=("$LUMARO_ROOT"/database/info/reference/*.sql "$LUMARO_ROOT"/database/demo/*.sql)
  shopt -u nullglob
  psql_files "$db" "${files[@]}" && record_update_scripts "$db"
}

# record_update_scripts DB: a database made from database/schema already has
# every change of database/updates, so each of those scripts is recorded in
# its _scriptlog as done, and the program does not run them on it.
record_update_scripts() {
  local db=$1 f i=0 args=() sql=""
  shopt -s nullglob
  for f in "$LUMARO_ROOT"/database/updates/*.sql; do
    i=$((i + 1))
    args+=(-v "s$i=$(basename "$f")")
    sql+="INSERT INTO _scriptlog (script, statusz) VALUES (:'s$i', 1)
  ON CONFLICT (script) DO UPDATE SET statusz = 1;
"
  done
  shopt -u nullglob
  [ "$i" -eq 0 ] && return 0
  printf '%s' "$sql" | psql -X -q -v ON_ERROR_STOP=1 --single-transaction -d "$db" "${args[@]}" >/dev/null \
    || { echo "recording the update scripts in $db failed" >&2; return 1; }
}

# Every firm database sorts names the Hungarian way (abel, Ábel, Cukor, Csaba,
# Ozor, Öcsi, Zebra): ICU's hu-HU collation, whatever the cluster's locale.
LUMARO_DB_OPTIONS="TEMPLATE template0 ENCODING 'UTF8' LOCALE_PROVIDER icu ICU_LOCALE 'hu-HU' LOCALE 'C.UTF-8'"

# firm_database_sql DB [OWNER]: the statement that creates a firm database.
firm_database_sql() {
  local sql="CREATE DATABASE \"$1\" $LUMARO_DB_OPTIONS"
  [ -z "${2:-}" ] || sql+=" OWNER \"$2\""
  printf '%s\n' "$sql"
}

# create_firm_database DB [OWNER]: over the connection in the PG* environment.
create_firm_database() {
  psql -X -q -v ON_ERROR_STOP=1 -d postgres -c "$(firm_database_sql "$@")" >/dev/null
}

# The local stand-in of the information database, loaded from database/info/.
LUMARO_INFO_DB=lm_2007_info

# info_files: prints the stand-in's files in loading order (its own tables and
# rows, then the reference tables it shares with a firm); nothing without any.
info_files() {
  shopt -s nullglob
  local files=("$LUMARO_ROOT"/database/info/*.sql "$LUMARO_ROOT"/database/info/reference/*.sql)
  shopt -u nullglob
  [ ${#files[@]} -eq 0 ] || printf '%s\n' "${files[@]}"
}

# load_info_database: loads the stand-in's files into $LUMARO_INFO_DB, which must exist.
load_info_database() {
  local files=()
  mapfile -t files < <(info_files)
  [ ${#files[@]} -eq 0 ] || psql_files "$LUMARO_INFO_DB" "${files[@]}"
}
