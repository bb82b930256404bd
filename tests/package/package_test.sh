#!/usr/bin/env bash
# The release package as a driver vendor gets it: packaged into a temporary
# folder and signed with a throwaway self-signed certificate, every shipped
# Windows program must verify, be stripped of debug information and build
# paths, keep its exports and system-only imports, and a signed DLL changed
# by one byte must fail verification.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

work=$(mktemp -d /tmp/fax-package-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "package test: FAILED: $*"; failures=$((failures + 1)); }
pass() { echo "package test: ok: $*"; }

# A throwaway code-signing certificate; its password only ever in a file.
head -c 24 /dev/urandom | base64 >"$work/password"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 2 \
  -subj "/CN=Fax package test" -addext "extendedKeyUsage=codeSigning" 2>/dev/null
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/cert.pfx" \
  -passout "file:$work/password"

scripts/package --out "$work/package" --sign "$work/cert.pfx" --password-file "$work/password" >"$work/package.log" 2>&1 ||
  { cat "$work/package.log"; fail "scripts/package"; exit 1; }
stage="$work/package/stage"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/win64/CMakeCache.txt)

zip=$(ls "$work/package"/*.zip)
[ "$(basename "$zip")" = "fax-companion-AX100-$version.zip" ] && pass "zip named with model and version" || fail "zip name $(basename "$zip")"
(cd "$work/package" && sha256sum --quiet -c SHA256SUMS) && pass "SHA256SUMS of the zip" || fail "SHA256SUMS of the zip"
(cd "$stage" && sha256sum --quiet -c SHA256SUMS) && pass "SHA256SUMS of the contents" || fail "SHA256SUMS of the contents"
listing=$(cmake -E tar tf "$zip")
grep -qx "fax-companion-AX100-$version/x64/AX100REC.dll" <<<"$listing" && pass "the zip holds x64/AX100REC.dll" || fail "the zip lacks x64/AX100REC.dll"

for file in x64/AX100REC.dll x86/Portwise.dll tools/faxbook.exe tools/faxbook; do
  path="$stage/$file"
  [ -f "$path" ] || { fail "$file missing"; continue; }
  # Whole outputs first: grep -q ends early, and pipefail would count the writer's broken pipe.
  sections=$(objdump -h "$path")
  texts=$(strings -a "$path")
  if grep -q "\.debug_" <<<"$sections"; then fail "$file keeps debug sections"; else pass "$file has no debug sections"; fi
  if grep -q -e "$root" -e "/tmp/" -e "/build/" -e "/fax-companion" <<<"$texts"; then fail "$file names a build path"; else pass "$file names no build path"; fi
  grep -q "\.gnu_debuglink" <<<"$sections" && pass "$file links its symbols" || fail "$file has no .gnu_debuglink"
  [ -f "$stage/symbols/$(basename "$file").debug" ] && pass "symbols/$(basename "$file").debug" || fail "symbols of $file missing"
done
for file in x64/AX100REC.dll x86/Portwise.dll; do
  size=$(stat -c %s "$stage/$file")
  [ "$size" -lt 1048576 ] && pass "$file is $size bytes" || fail "$file is $size bytes, not under 1 MB"
done
scripts/check-binaries "$stage" >/dev/null && pass "exports and imports" || fail "exports and imports"

for file in x64/AX100REC.dll x86/Portwise.dll tools/faxbook.exe; do
  if osslsigncode verify -CAfile "$work/cert.pem" -in "$stage/$file" >"$work/verify.log" 2>&1; then
    pass "$file signed and verified"
  else
    cat "$work/verify.log"; fail "$file does not verify"
  fi
done
# One byte changed in the middle of the signed code.
cp "$stage/x64/AX100REC.dll" "$work/tampered.dll"
middle=$(( $(stat -c %s "$work/tampered.dll") / 3 ))
byte=$(od -An -tu1 -j "$middle" -N1 "$work/tampered.dll" | tr -d ' ')
printf "$(printf '\\%03o' $(( (byte + 1) % 256 )))" | dd of="$work/tampered.dll" bs=1 seek="$middle" conv=notrunc status=none
if osslsigncode verify -CAfile "$work/cert.pem" -in "$work/tampered.dll" >/dev/null 2>&1; then
  fail "a DLL changed by one byte still verifies"
else
  pass "a DLL changed by one byte fails verification"
fi

for file in tools/faxbook.1:docs/faxbook.1 docs/address-books.md:docs/address-books.md; do
  cmp -s "$stage/${file%%:*}" "${file#*:}" && pass "${file%%:*} shipped" || fail "${file%%:*} missing or not ${file#*:}"
done

"$stage/tools/faxbook" --version | grep -qx "faxbook $version" && pass "faxbook --version" || fail "faxbook --version prints $("$stage/tools/faxbook" --version 2>&1 | head -1)"

[ $failures -eq 0 ] && echo "package test: all passed" || echo "package test: $failures failed"
exit $((failures > 0))
