#!/usr/bin/env bash
# Runs a test program next to the test FTP servers:
#   run_with_server.sh PROGRAM [ARGS ...]
# (PROGRAM may be scripts/wine-run.sh followed by a Windows program). Starts
# ftp_server.py (pyftpdlib) and scripted_server.py (the misbehaving ones) on
# one temporary root, waits for their ports, passes them to the program in
# ZUB_FTP_* and ZUB_SCRIPTED_* variables (Wine hands the Unix environment on
# to Windows programs), and stops the servers afterwards.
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

# start NAME: runs NAME.py on the root, waits for its READY line and exports
# the variables it printed.
start() {
  /usr/bin/python3 "$here/$1.py" "$root" >"$work/$1.ports" 2>"$work/$1.log" </dev/null &
  local pid=$!
  servers+=("$pid")
  for _ in $(seq 1 300); do
    grep -qx READY "$work/$1.ports" && break
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "$1.py did not start:" >&2
      cat "$work/$1.log" >&2
      exit 1
    fi
    sleep 0.1
  done
  if ! grep -qx READY "$work/$1.ports"; then
    echo "$1.py did not report its ports" >&2
    exit 1
  fi
  while IFS= read -r line; do
    case $line in ZUB_FTP_*=* | ZUB_SCRIPTED_*=*) export "${line?}" ;; esac
  done <"$work/$1.ports"
}
start ftp_server  # writes the test files into the root first
start scripted_server
"$@"
