#!/bin/sh
# Imports each GEDCOM file named and exports it again into OUT/BASENAME/ (imp.txt, exp.txt, out.ged), then
# holds the export to the strict checks (check.txt), compares it person by person with the original
# (compare.txt) and, where they are installed, reads it into Gramps (gramps.txt, gramps_back.ged, with
# the places of both files compared, without their empty parts, in places.txt) and LifeLines
# (OUT/lifelines/). One line per file.
# Usage: gedcom_world.sh OUT FILE...
set -u
scripts=$(cd "$(dirname "$0")" && pwd)
kithly=$scripts/../build/kithly
out=$(mkdir -p "$1" && cd "$1" && pwd); shift
for f in "$@"; do
  f=$(cd "$(dirname "$f")" && pwd)/$(basename "$f")
  d="$out/$(basename "$f" .ged)"
  rm -rf "$d"; mkdir -p "$d"
  (cd "$d" && "$kithly" import "$f" FAM >imp.txt 2>&1; echo "import rc=$?" >>imp.txt
   "$kithly" export FAM out.ged >exp.txt 2>&1; echo "export rc=$?" >>exp.txt)
  line="$(basename "$f"): $(tail -1 "$d/imp.txt"), $(tail -1 "$d/exp.txt")"
  "$scripts/gedcom_check.py" "$d/out.ged" >"$d/check.txt"
  line="$line, check: $(grep -c ':[0-9]*: ' "$d/check.txt") faults"
  "$scripts/gedcom_compare.py" "$f" "$d/out.ged" "$d/imp.txt" >"$d/compare.txt"
  line="$line, compare: $(tail -1 "$d/compare.txt" | sed 's/.*compared, //')"
  if command -v gramps >/dev/null; then
    mkdir -p "$out/gramps-home"
    HOME=$out/gramps-home gramps -y -C "check_$(basename "$d")_$(date +%s%N)" -i "$d/out.ged" \
      -e "$d/gramps_back.ged" >"$d/gramps.txt" 2>&1
    python3 - "$d" >"$d/places.txt" <<'PY'
import collections, re, sys
def places(path):
    """The places' parts that are not empty: Gramps writes a place without its empty parts."""
    return collections.Counter(', '.join(p for p in (' '.join(q.split()) for q in l.split(' ', 2)[2].split(',')) if p)
                               for l in open(path, encoding='utf-8', errors='replace') if re.match(r'^\d+ PLAC ', l))
a, b = places(sys.argv[1] + '/out.ged'), places(sys.argv[1] + '/gramps_back.ged')
for place, n in sorted((a - b).items()):
    print(f'exported {place!r} x{n}')
for place, n in sorted((b - a).items()):
    print(f'Gramps wrote {place!r} x{n}')
PY
    report=$(tr -d '\r' <"$d/gramps.txt" | grep -o 'GEDCOM import report: .*' | head -1 | sed 's/^[^:]*: //;s/ *$//')
    line="$line, Gramps: $report, $(grep -c '^exported' "$d/places.txt") places differ"
  fi
  if command -v llines >/dev/null && command -v tmux >/dev/null; then
    line="$line, LifeLines: $("$scripts/llines_import.sh" "$out/lifelines" "$d/out.ged" | sed 's/^[^:]*: //')"
  fi
  echo "$line"
done
