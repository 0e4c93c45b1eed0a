#!/usr/bin/env bash
# Runs a test program next to the test FTP servers:
#   run_with_server.sh PROGRAM [ARGS ...]
# (PROGRAM may be scripts/wine-run.sh followed by a Windows program). Starts
# ftp_server.py with a temporary root, waits for its ports, passes them to the
# program in ZUB_FTP_* variables (Wine hands the Unix environment on to
# Windows programs), and stops the server afterwards.
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
root=$work/root
mkdir "$root"
/usr/bin/python3 "$here/ftp_server.py" "$root" >"$work/ports" 2>"$work/server.log" </dev/null &
server=$!
stop() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap stop EXIT
for _ in $(seq 1 300); do
  grep -qx READY "$work/ports" && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "ftp_server.py did not start:" >&2
    cat "$work/server.log" >&2
    exit 1
  fi
  sleep 0.1
done
if ! grep -qx READY "$work/ports"; then
  echo "ftp_server.py did not report its ports" >&2
  exit 1
fi
while IFS= read -r line; do
  case $line in ZUB_FTP_*=*) export "${line?}" ;; esac
done <"$work/ports"
"$@"
