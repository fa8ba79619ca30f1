#!/bin/sh
# Imports each GEDCOM file named and exports it again, into OUT/BASENAME/ (imp.txt, exp.txt, out.ged).
set -u
kithly=$(cd "$(dirname "$0")/.." && pwd)/build/kithly
out=$1; shift
for f in "$@"; do
  d="$out/$(basename "$f" .ged)"
  rm -rf "$d"; mkdir -p "$d"
  (cd "$d" && "$kithly" import "$f" FAM >imp.txt 2>&1; echo "import rc=$?" >>imp.txt
   "$kithly" export FAM out.ged >exp.txt 2>&1; echo "export rc=$?" >>exp.txt)
  echo "$(basename "$f"): $(tail -1 "$d/imp.txt"), $(tail -1 "$d/exp.txt")"
done
