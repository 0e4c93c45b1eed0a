#!/usr/bin/env bash
# Lays out the product folder as a user installs it, from the shipped (win32)
# build: dist/ZubTools/ (or DIST_DIR) with ZubEdit.exe, tilebank.dll and its
# table of grids, Update.exe and the installer's UpdateLogin.exe, the sample
# Setting\Default files, an empty Script folder, an example setup.ini and the
# publisher's public key update-key.pem.
#   UPDATE_KEY=update-key.pem UPDATE_SERVER=ftp.example.com UPDATE_PORT=21 \
#   UPDATE_CATEGORY=Tavrin scripts/dist.sh
# Without UPDATE_KEY a note stands where the key belongs: an updater without
# the key accepts no file (docs/publishing.md). A file that is not one PEM
# public key of the kind the updater takes (the private key given by mistake,
# or a key the updater refuses) stops it before anything is built or copied;
# what is installed is that public key as openssl writes it, never the file.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
# The key first: a wrong one stops the run before anything is built or copied.
public_key=
if [ -n "${UPDATE_KEY:-}" ]; then
  public_key=$(bash scripts/check-update-key.sh "$UPDATE_KEY")
fi
bash scripts/setup.sh

cmake --preset win32 >/dev/null
cmake --build --preset win32 --target ZubEdit tilebank Update UpdateLogin

out=${DIST_DIR:-dist/ZubTools}
rm -rf "$out"
mkdir -p "$out/Setting/Default" "$out/Script"
build=build/win32
cp "$build/editor/ZubEdit.exe" "$build/gridlib/tilebank.dll" "$build/gridlib/tilebank_maps.txt" \
  "$build/updater/Update.exe" "$build/updater/UpdateLogin.exe" "$out/"
cp -a data/Setting/Default/. "$out/Setting/Default/"
printf '[setup]\r\nip=%s\r\nport=%s\r\ncategory=%s\r\n' "${UPDATE_SERVER:-127.0.0.1}" \
  "${UPDATE_PORT:-21}" "${UPDATE_CATEGORY:-Tavrin}" >"$out/setup.ini"
if [ -n "${UPDATE_KEY:-}" ]; then
  printf '%s\n' "$public_key" >"$out/update-key.pem"
else
  printf '%s\r\n' "Put the publisher's public key here as update-key.pem" \
    "(tools/publish/zubpublish.py keygen makes it; see docs/publishing.md)." \
    "Without it Update.exe accepts no file." >"$out/update-key.pem.txt"
fi
echo "dist: the product folder is in $out"
ls -la "$out"
