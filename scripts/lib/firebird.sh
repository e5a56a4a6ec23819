# Helpers for a throwaway Firebird server on a loopback port (the Firebird
# migration's tests read their source database from it). Sourced by
# scripts/test after common.sh.

fb_root=/usr/lib/x86_64-linux-gnu/firebird/3.0
fb_security=/var/lib/firebird/3.0/system/security3.fdb

# fb_start DIR PORT PASSWORD: a server of its own in DIR (configuration,
# security database, locks), SYSDBA with PASSWORD, listening on 127.0.0.1:PORT.
fb_start() {
  local dir=$1 port=$2 password=$3 x
  mkdir -p "$dir/lock" "$dir/data" "$dir/intl"
  for x in UDF lib plugins firebird.msg; do ln -sfn "$fb_root/$x" "$dir/$x"; done
  # The character sets are found only beside the server's own root.
  cp "$fb_root/intl/libfbintl.so" "$dir/intl/"
  cp /etc/firebird/3.0/fbintl.conf /etc/firebird/3.0/plugins.conf "$dir/"
  mv "$dir/fbintl.conf" "$dir/intl/"
  cp "$fb_security" "$dir/security.fdb"
  chmod 600 "$dir/security.fdb"
  cat >"$dir/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/security.fdb
ServerMode = Super
AuthServer = Srp, Legacy_Auth
AuthClient = Srp, Legacy_Auth
UserManager = Srp
DatabaseAccess = Full
CONF
  echo "security.db = $dir/security.fdb" >"$dir/databases.conf"
  printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$password" |
    FIREBIRD=$dir FIREBIRD_LOCK=$dir/lock FIREBIRD_TMP=$dir/lock isql-fb -q -user SYSDBA "$dir/security.fdb" >/dev/null
  FIREBIRD=$dir FIREBIRD_LOCK=$dir/lock FIREBIRD_TMP=$dir/lock /usr/sbin/firebird >"$dir/server.log" 2>&1 &
  echo $! >"$dir/server.pid"
  for _ in $(seq 1 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return 0
    sleep 0.1
  done
  echo "firebird: the server did not start on port $port" >&2
  cat "$dir/server.log" >&2
  return 1
}

# fb_stop DIR: stops the server fb_start started there.
fb_stop() {
  local dir=$1
  [ -f "$dir/server.pid" ] || return 0
  local pid
  pid=$(cat "$dir/server.pid")
  kill "$pid" 2>/dev/null || true
  # The server may wait on its attachments' clean-up: it gets five seconds.
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
  rm -f "$dir/server.pid"
}
