#!/usr/bin/env bash
# Runs a test program next to a vsftpd serving one folder:
#   run_with_vsftpd.sh ROOT PROGRAM [ARGS ...]
# (PROGRAM may be scripts/wine-run.sh followed by a Windows program). Starts
# Debian's vsftpd with a configuration of its own: on 127.0.0.1 only, on a
# free port, anonymous log-in only ("anonymous" or "ftp", any password),
# read-only, active data connections only, files sent unchanged. ROOT is the
# folder the anonymous user sees as "/". The port goes to the program in
# ZUB_VSFTPD_PORT; the server is stopped afterwards. No system service or
# system configuration is touched. With ZUB_VSFTPD_ASCII=1 the server honours
# the ASCII representation, in which every session starts (RFC 959): unless
# the client asks for TYPE I, each LF of a file goes out as CR LF, as proftpd
# and pure-ftpd do by default.
set -u
if [ $# -lt 2 ]; then
  echo "usage: run_with_vsftpd.sh ROOT PROGRAM [ARGS ...]" >&2
  exit 2
fi
root=$(cd "$1" && pwd) || exit 1
shift
vsftpd=/usr/sbin/vsftpd
if [ ! -x "$vsftpd" ]; then
  echo "vsftpd is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
work=$(mktemp -d)
# vsftpd changes into this empty folder for its unprivileged parts; it must
# belong to root and be writable by nobody else.
mkdir -m 755 "$work/empty"

# A free port: bound by the kernel's choice, then released for vsftpd. Another
# process could take it in between; vsftpd then fails to start and we retry.
free_port() {
  /usr/bin/python3 -c 'import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])'
}

ascii=NO
[ "${ZUB_VSFTPD_ASCII:-}" = 1 ] && ascii=YES

write_config() {
  cat >"$work/vsftpd.conf" <<EOF
listen=YES
listen_ipv6=NO
listen_address=127.0.0.1
listen_port=$1
background=NO
anonymous_enable=YES
no_anon_password=YES
anon_root=$root
local_enable=NO
write_enable=NO
anon_upload_enable=NO
anon_mkdir_write_enable=NO
anon_other_write_enable=NO
port_enable=YES
pasv_enable=NO
connect_from_port_20=NO
port_promiscuous=NO
ascii_download_enable=$ascii
allow_writeable_chroot=YES
secure_chroot_dir=$work/empty
seccomp_sandbox=NO
dirmessage_enable=NO
xferlog_enable=NO
syslog_enable=NO
vsftpd_log_file=$work/vsftpd.log
log_ftp_protocol=YES
EOF
  if [ "$(id -u)" != 0 ]; then
    # Without root vsftpd cannot change users or folders: it serves as the
    # launching user, with ROOT as its current folder.
    echo "run_as_launching_user=YES" >>"$work/vsftpd.conf"
  fi
}

server=
stop() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$work"
}
trap stop EXIT

listening() {
  /usr/bin/python3 -c 'import socket, sys
s = socket.socket()
s.settimeout(1)
try:
    s.connect(("127.0.0.1", int(sys.argv[1])))
    ok = s.recv(4).startswith(b"220")
except OSError:
    ok = False
sys.exit(0 if ok else 1)' "$1"
}

for attempt in 1 2 3 4 5; do
  port=$(free_port)
  write_config "$port"
  if [ "$(id -u)" != 0 ]; then
    (cd "$root" && exec "$vsftpd" "$work/vsftpd.conf") >"$work/server.out" 2>&1 </dev/null &
  else
    "$vsftpd" "$work/vsftpd.conf" >"$work/server.out" 2>&1 </dev/null &
  fi
  server=$!
  for _ in $(seq 1 100); do
    listening "$port" && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$server" 2>/dev/null && listening "$port"; then
    break
  fi
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  server=
  if [ "$attempt" = 5 ]; then
    echo "vsftpd did not start:" >&2
    cat "$work/server.out" >&2
    exit 1
  fi
done

export ZUB_VSFTPD_PORT=$port
"$@"
