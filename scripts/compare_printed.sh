#!/usr/bin/env bash
# Compares the printed products of two builds byte for byte:
#   bash scripts/compare_printed.sh OLD/print_products NEW/print_products [FAMILIES]
# Each build prints every product of the full-size generated family and of
# FAMILIES random ones (bench/print_products.cpp); any file that differs is
# named and the script fails.
set -euo pipefail
old=$1 new=$2 families=${3:-12}
work=$(mktemp -d "${TMPDIR:-/tmp}/compare_printed.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$old" "$work/old" "$families" >/dev/null
"$new" "$work/new" "$families" >/dev/null
if diff -rq "$work/old" "$work/new"; then
  echo "the same bytes in all $(ls "$work/new" | wc -l) printed files"
else
  exit 1
fi
