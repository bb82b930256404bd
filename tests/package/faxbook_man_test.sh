#!/usr/bin/env bash
# The committed manual page docs/faxbook.1 must be what scripts/faxbook-man
# makes from the help text of the faxbook built now: a help text changed
# without the page fails here. When groff is installed, the page must also
# render without a warning.
#
#   tests/package/faxbook_man_test.sh [FAXBOOK]   (build/native/bin/faxbook)
set -euo pipefail
cd "$(dirname "$0")/../.."
faxbook=${1:-build/native/bin/faxbook}

fresh=$(mktemp /tmp/faxbook-man.XXXXXX)
trap 'rm -f "$fresh"' EXIT
scripts/faxbook-man --faxbook "$faxbook" --out "$fresh"
if ! diff -u docs/faxbook.1 "$fresh"; then
  echo "faxbook man page: FAILED: docs/faxbook.1 differs from the help text; run scripts/faxbook-man and commit docs/faxbook.1"
  exit 1
fi
echo "faxbook man page: ok: docs/faxbook.1 matches the help text"

if command -v groff >/dev/null; then
  warnings=$(groff -man -Tutf8 -ww -z docs/faxbook.1 2>&1)
  if [ -n "$warnings" ]; then
    echo "$warnings"
    echo "faxbook man page: FAILED: groff warns"
    exit 1
  fi
  echo "faxbook man page: ok: renders without warnings"
else
  echo "faxbook man page: groff is not installed: rendering not checked"
fi
