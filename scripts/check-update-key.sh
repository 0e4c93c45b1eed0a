#!/usr/bin/env bash
# Refuses a file that is not the publisher's public key, before scripts/dist.sh
# puts it into the product folder as update-key.pem:
#   scripts/check-update-key.sh FILE
# The private key given by mistake would otherwise go to every user, and with
# it the power to sign updates. Exits 0 for a PEM public key; otherwise says
# why on standard error and exits 1.
set -uo pipefail
key=$1
refuse() {
  printf 'dist: UPDATE_KEY=%s %s; nothing was copied.\n' "$key" "$1" >&2
  exit 1
}
[ -f "$key" ] && [ -r "$key" ] || refuse "names no readable file"
# Before openssl, which would ask for the pass phrase of an encrypted one.
if grep -q 'PRIVATE KEY' "$key"; then
  refuse "holds a private key, which stays with the publisher: give the public key \
(update-key.pem from tools/publish/zubpublish.py keygen)"
fi
# The updater reads the PEM form "BEGIN PUBLIC KEY" only (docs/publishing.md).
if ! grep -q -- '-----BEGIN PUBLIC KEY-----' "$key" ||
  ! openssl pkey -pubin -inform PEM -in "$key" -noout </dev/null >/dev/null 2>&1; then
  refuse "is no PEM public key (-----BEGIN PUBLIC KEY-----)"
fi
