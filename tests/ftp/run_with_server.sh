#!/usr/bin/env bash
# Runs a test program next to the test FTP servers:
#   run_with_server.sh PROGRAM [ARGS ...]
# (PROGRAM may be scripts/wine-run.sh followed by a Windows program). Starts
# ftp_server.py (pyftpdlib) and scripted_server.py (the misbehaving ones) on
# one temporary root, waits for their ports, passes them to the program in
# ZUB_FTP_* and ZUB_SCRIPTED_* variables (Wine hands the Unix environment on
# to Windows programs), and stops the servers afterwards. With ZUB_FTP_SERVER
# set, the server script it names runs in place of ftp_server.py (the
# update-run tests' signed releases), and the scripted servers serve its root
# with the manifest and the update list whole. With ZUB_WITH_VSFTPD=1 a vsftpd
# serves the root too (run_with_vsftpd.sh: ZUB_VSFTPD_PORT; with
# ZUB_VSFTPD_ASCII=1 one that sends files in ASCII unless asked for TYPE I).
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
root=$work/root
mkdir "$root"
servers=()
stop() {
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${servers[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap stop EXIT

# start SCRIPT [ARGS]: runs the server script on the root, waits for its
# READY line and exports the variables it printed.
start() {
  local name
  name=$(basename "$1" .py)
  /usr/bin/python3 "$1" "$root" "${@:2}" >"$work/$name.ports" 2>"$work/$name.log" </dev/null &
  local pid=$!
  servers+=("$pid")
  for _ in $(seq 1 300); do
    grep -qx READY "$work/$name.ports" && break
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "$name.py did not start:" >&2
      cat "$work/$name.log" >&2
      exit 1
    fi
    sleep 0.1
  done
  if ! grep -qx READY "$work/$name.ports"; then
    echo "$name.py did not report its ports" >&2
    exit 1
  fi
  while IFS= read -r line; do
    case $line in ZUB_FTP_*=* | ZUB_SCRIPTED_*=*) export "${line?}" ;; esac
  done <"$work/$name.ports"
}
if [ -n "${ZUB_FTP_SERVER:-}" ]; then
  start "$ZUB_FTP_SERVER"  # writes the releases into the root first
  start "$here/scripted_server.py" ZUB_SCRIPTED_PORT --lists-whole
else
  start "$here/ftp_server.py"  # writes the test files into the root first
  start "$here/scripted_server.py"
fi
if [ "${ZUB_WITH_VSFTPD:-}" = 1 ]; then
  "$here/run_with_vsftpd.sh" "$root" "$@"
else
  "$@"
fi
