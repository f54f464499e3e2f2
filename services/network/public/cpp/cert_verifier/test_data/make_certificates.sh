#!/usr/bin/env bash
# Makes the DER test certificates beside this script: a self-signed root
# and a leaf for www.example.test that it signed. Run once; the output is
# committed. Needs the openssl command-line tool.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

openssl ecparam -name prime256v1 -genkey -noout -out "$tmp/root.key"
openssl req -x509 -new -key "$tmp/root.key" -sha256 -days 3650 \
  -subj "/O=Example Test Root/CN=Example Test Root CA" \
  -addext "basicConstraints=critical,CA:TRUE" \
  -addext "keyUsage=critical,keyCertSign,cRLSign" \
  -outform DER -out root_ca.der

openssl ecparam -name prime256v1 -genkey -noout -out "$tmp/leaf.key"
openssl req -new -key "$tmp/leaf.key" -subj "/CN=www.example.test" -out "$tmp/leaf.csr"
printf 'subjectAltName=DNS:www.example.test\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' \
  > "$tmp/leaf.ext"
openssl x509 -req -in "$tmp/leaf.csr" -CA root_ca.der -CAform DER -CAkey "$tmp/root.key" \
  -set_serial 0x1234 -days 3650 -sha256 -extfile "$tmp/leaf.ext" -outform DER -out leaf.der
