#!/usr/bin/env bash
# The man page formats without a single warning, from man as a user reads
# it and from groff with every warning on, at a narrow and a wide terminal.
# Usage: man_page_warnings_test.sh SOURCE_DIR BUILD_DIR KITHLY
set -euo pipefail
page=$1/man/kithly.1
failed=0
for width in 60 80 132; do
  warnings=$(MANWIDTH=$width man --warnings -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "man --warnings at width $width:" >&2
    echo "$warnings" >&2
    failed=1
  fi
done
warnings=$(groff -ww -z -man -Tutf8 "$page" 2>&1)
if [ -n "$warnings" ]; then
  echo "groff -ww:" >&2
  echo "$warnings" >&2
  failed=1
fi
# A page that formats to nothing has no warnings either.
formatted=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
grep -qx 'EXIT STATUS' <<<"$formatted" || { echo "the page does not format" >&2; failed=1; }
exit $failed
