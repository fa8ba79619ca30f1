#!/usr/bin/env bash
# kithly check on the real binary: a family open in a KITHLY program (its
# lock held by that program) is checked from the shell and found sound;
# then every shape of family the benchmarks' generator makes, when it is
# built beside kithly, is checked and has no error and no note.
#
# Usage: bash check_journey.sh /path/to/kithly
source "$(dirname "$0")/journey_lib.sh"

[ $# -eq 1 ] || { echo "usage: $0 /path/to/kithly" >&2; exit 2; }
journey_before() { journey_import_three_generations THREE; }
journey_start "$1"
journey_open_family "THREE"

note "the family open in the program is checked from the shell"
out=$(cd "$JOURNEY_DIR" && "$JOURNEY_PROGRAM" check three 2>&1)
assert_eq "$?" 0 "check status"
assert_eq "$out" "Family THREE is sound: 5 persons, 2 marriages, 1 divorce, 1 note line." "check output"
(cd "$JOURNEY_DIR" && "$JOURNEY_PROGRAM" check >/dev/null 2>&1)
assert_eq "$?" 2 "status without a name"
(cd "$JOURNEY_DIR" && "$JOURNEY_PROGRAM" check NOSUCH >/dev/null 2>&1)
assert_eq "$?" 1 "status for a family that is not there"

generator="$(dirname "$1")/generate_family"
if [ -x "$generator" ]; then
  note "every generated family is sound but for the plausibility of its dates"
  gen="$JOURNEY_ROOT/generated"
  mkdir -p "$gen"
  while read -r name cut sizes; do
    [ "$cut" = "-" ] && cut=""
    # shellcheck disable=SC2086
    "$generator" $cut "$gen" "$name" $sizes >/dev/null || fail "generate_family $cut $name $sizes"
    out=$(cd "$gen" && "$JOURNEY_PROGRAM" check "$name")
    assert_eq "$?" 0 "check status of $name"
    assert_eq "$(grep -c -E '^(error|note):' <<<"$out")" 0 "errors and notes of $name"
    summary=$(tail -n 1 <<<"$out")
    [[ "$summary" == "Family $name"* ]] || fail "summary of $name: $summary"
  done <<'SHAPES'
BIGFAM -
CUTFAM --cut
EMPTY - 0 0 0
TINY - 5 3 1
SMALL - 300 100 20
WIDE - 32765 32765 32765
SHAPES
else
  note "generate_family is not built: generated families not checked"
fi
journey_quit
