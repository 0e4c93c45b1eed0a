#!/usr/bin/env bash
# Refuses a file that is not the publisher's public key, before scripts/dist.sh
# puts it into the product folder as update-key.pem:
#   scripts/check-update-key.sh FILE
# The private key given by mistake would otherwise go to every user, and with
# it the power to sign updates. For one PEM public key, RSA of the sizes the
# updater takes (updater/Manifest.h: kMinKeyBits to kMaxKeyBits), it writes
# that key to standard output as openssl writes it, which dist installs in
# place of the file given, and exits 0; otherwise it says why on standard
# error and exits 1.
set -uo pipefail
key=$1
# The updater's own limits, so that the two never disagree.
key_bits() {
  sed -n "s/.*$1 = \([0-9]*\);.*/\1/p" "$(dirname "$0")/../updater/Manifest.h"
}
min_bits=$(key_bits kMinKeyBits) max_bits=$(key_bits kMaxKeyBits)
if [ -z "$min_bits" ] || [ -z "$max_bits" ]; then
  echo "check-update-key: no key sizes found in updater/Manifest.h" >&2
  exit 1
fi
begin='-----BEGIN PUBLIC KEY-----' end='-----END PUBLIC KEY-----'
refuse() {
  printf 'dist: UPDATE_KEY=%s %s; nothing was copied.\n' "$key" "$1" >&2
  exit 1
}
private_key() {
  refuse "holds a private key, which stays with the publisher: give the public key \
(update-key.pem from tools/publish/zubpublish.py keygen)"
}
# Only blanks and line ends in the given text?
blank() { [ -z "$(tr -d ' \t\r\n\000' | head -c 1)" ]; }

[ -f "$key" ] && [ -r "$key" ] || refuse "names no readable file"
# Before openssl, which would ask for the pass phrase of an encrypted one.
# Without its NUL bytes a UTF-16 text shows its PEM lines too.
# (grep -c, not -q: under pipefail a writer cut off by -q would fail the test.)
[ "$(tr -d '\000' <"$key" | grep -ac 'PRIVATE KEY')" = 0 ] || private_key
# The updater reads the PEM form "BEGIN PUBLIC KEY" only (docs/publishing.md).
if ! grep -aq -- "$begin" "$key" ||
  ! openssl pkey -pubin -inform PEM -in "$key" -noout </dev/null >/dev/null 2>&1; then
  refuse "is no PEM public key (-----BEGIN PUBLIC KEY-----)"
fi
# Whatever else the file holds would be copied with it; a private key in DER
# appended to the public key is what such bytes most likely are.
after=$(mktemp)
trap 'rm -f "$after"' EXIT
sed -n "/$end/,\$p" "$key" | tail -n +2 >"$after"
if ! blank <"$after"; then
  openssl pkey -inform DER -in "$after" -passin pass: -noout </dev/null >/dev/null 2>&1 &&
    private_key
fi
if ! sed "/$begin/,\$d" "$key" | blank || ! blank <"$after"; then
  refuse "holds more than the PEM public key: give the file with the key alone"
fi
# The updater takes RSA keys (rsaEncryption, not RSA-PSS) of min_bits to
# max_bits and refuses every other.
if [ "$(openssl pkey -pubin -in "$key" -outform DER 2>/dev/null |
  openssl asn1parse -inform DER 2>/dev/null | grep -c ':rsaEncryption *$')" = 0 ]; then
  refuse "is no RSA key; the updater takes RSA keys only"
fi
bits=$(openssl pkey -pubin -in "$key" -text -noout 2>/dev/null |
  sed -n 's/^ *Public-Key: (\([0-9]*\) bit).*/\1/p')
if [ -z "$bits" ] || [ "$bits" -lt "$min_bits" ] || [ "$bits" -gt "$max_bits" ]; then
  refuse "is an RSA key of ${bits:-unknown} bits; the updater takes $min_bits to $max_bits"
fi
openssl pkey -pubin -in "$key" -pubout || refuse "cannot be written out by openssl"
