#!/usr/bin/env bash
# Update.exe as a user runs it, with nobody at the keyboard:
#   run_with_server.sh e2e_update.sh UPDATE_EXE FAKE_MAIN PRESS_UPDATE PUBLIC_KEY
# (run_with_server.sh with ZUB_FTP_SERVER=update_server.py gives the ports).
# Lays out a product folder with Update.exe, its settings, the publisher's
# key and a main.dat that records its start; starts Update.exe there under
# Wine; a helper presses "更新" once the list is shown. Afterwards the three
# files of the release must be in place, the version recorded, main.dat
# started once and no receiving file left. The folder's name holds
# characters Big5 lacks (é, 载), as a user's folder may.
set -u
update_exe=$1 fake_main=$2 press_update=$3 public_key=$4
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$here/../../../scripts/wine-run.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
product="$scratch/Café 下载"
mkdir "$product"
fail() {
  echo "E2E FAILED: $*"
  exit 1
}

cp "$update_exe" "$product/Update.exe"
cp "$fake_main" "$product/main.dat"
cp "$public_key" "$product/update-key.pem"
printf '[setup]\r\nip=127.0.0.1\r\nport=%s\r\ncategory=full/\r\n' "$ZUB_FTP_PORT_NORMAL" \
  >"$product/setup.ini"
mkdir "$product/Setting"
printf '[ver]\r\nver=1.0\r\n' >"$product/Setting/ver.ini"

cd "$product" || exit 1
"$wine_run" Update.exe </dev/null >/dev/null 2>&1 &
updater=$!
"$wine_run" "$press_update" </dev/null || fail "could not press the button"
for _ in $(seq 1 1200); do
  kill -0 "$updater" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$updater" 2>/dev/null; then
  kill "$updater"
  fail "Update.exe did not end"
fi
for _ in $(seq 1 300); do
  [ -s main-started.txt ] && break
  sleep 0.1
done

served=$ZUB_FTP_ROOT/full
big5_file=$(printf '\270\352\256\306/\263\\\245\\.dat')  # 資料/許功.dat in Big5
cmp -s "$served/a.dat" a.dat || fail "a.dat is not the released one"
cmp -s "$served/$big5_file" "資料/許功.dat" || fail "資料\\許功.dat is not the released one"
cmp -s "$served/empty.dat" empty.dat || fail "empty.dat is not the released one"
cmp -s "$served/update.ini" update.ini || fail "update.ini is not the released one"
grep -q '^ver=1.1' Setting/ver.ini || fail "version record: $(cat Setting/ver.ini)"
[ "$(cat main-started.txt 2>/dev/null)" = started ] || fail "main.dat started: $(cat main-started.txt 2>/dev/null)"
leftover=$(find . -name '*.~zubdl')
[ -z "$leftover" ] || fail "receiving files left: $leftover"
echo "E2E PASSED"
