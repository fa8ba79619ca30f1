#!/usr/bin/env bash
# A family from nothing: two parents and their son, the parents' marriage and
# its divorce, the children index rebuilt, the father's panel, notes for the
# son that are there again when his notes are opened a second time, and the
# record counts of every file.
source "$(dirname "$0")/journey_lib.sh"

journey_start "$1"
journey_open_family "JOURNEY"

note "persons: father, mother and their son"
journey_enter_doe_family

note "marriage of persons 1 and 2, and its divorce"
press G
expect_text "G - ADD Marriages"
assert_at 4 3 "Marriage Record Number:   1 "
type_text "1"; press Enter
expect_text "DOE, JOHN"
type_text "2"; press Enter
expect_text "ROE, MARY"
type_text "06/15/1925"; press Enter
type_text "BOSTON"; press Enter
press Enter; press Enter           # County, State/Country
expect_text "Create Divorce record (Y/N)? "
type_text "Y"; press Enter
expect_text "Divorce Statistics:"
type_text "01/02/1940"; press Tab
type_text "RENO"; press Escape
expect_text "Record Number, +, -"
assert_at 16 58 "01/02/1940"
assert_at 17 58 "RENO"
press Escape
expect_text "Press option wanted"

note "option S rebuilds both indexes"
press S
settle
expect_text "Press option wanted"

note "the father's panel lists marriage, child and divorce by date"
press K
expect_text "K - Persons"
type_text "1"; press Enter
expect_text "Marriage 06/15/1925"
marriage_row=$(screen | grep -n "Marriage 06/15/1925" | cut -d: -f1)
child_row=$(screen | grep -n "(3) DOE, PAUL" | cut -d: -f1)
divorce_row=$(screen | grep -n "Divorce 01/02/1940" | cut -d: -f1)
[ -n "$child_row" ] && [ -n "$divorce_row" ] || fail "the child or the divorce is missing from the panel"
[ "$marriage_row" -lt "$child_row" ] && [ "$child_row" -lt "$divorce_row" ] ||
  fail "panel not in date order: marriage $marriage_row, child $child_row, divorce $divorce_row"
assert_screen_has "to (2) ROE, MARY"
press Escape
settle
press Escape
expect_text "Press option wanted"

note "two note lines for the son, there again when his notes are opened again"
press I
expect_text "I - UPDATE Notes"
type_text "3"; press Enter
expect_text "CTL HOME = START of NOTES"
assert_at 7 2 " 1) "
type_text "BORN IN BOSTON"; press Enter
expect_text " 2) "
type_text "MOVED TO RENO"; press Escape
expect_text "HOME, Father, Mother, Id Number"
press Escape
settle
press Escape
expect_text "Press option wanted"
press I
expect_text "I - UPDATE Notes"
type_text "3"; press Enter
expect_text "CTL HOME = START of NOTES"
assert_at 7 2 " 1) BORN IN BOSTON"
assert_at 8 2 " 2) MOVED TO RENO"
assert_at 9 2 "    "
press Escape
expect_text "HOME, Father, Mother, Id Number"
press Escape
settle
press Escape
expect_text "Press option wanted"

note "record counts of every file"
press B
expect_text "B - Record Counts"
# "FILE bytes X records = total" of a file's line, blanks squeezed.
counts_of() { screen | grep -F "$1" | tr -s ' ' | sed 's/^║//' | cut -d' ' -f1-6; }
assert_eq "$(counts_of JOURNEY.PER)" "JOURNEY.PER 93 X 3 = 279" "persons"
assert_eq "$(counts_of JOURNEY.DET)" "JOURNEY.DET 74 X 3 = 222" "deaths"
assert_eq "$(counts_of JOURNEY.MAR)" "JOURNEY.MAR 46 X 1 = 46" "marriages"
assert_eq "$(counts_of JOURNEY.DIV)" "JOURNEY.DIV 42 X 1 = 42" "divorces"
assert_eq "$(counts_of JOURNEY.NOT)" "JOURNEY.NOT 81 X 2 = 162" "notes"
assert_eq "$(counts_of JOURNEY.IXP)" "JOURNEY.IXP 38 X 3 = 114" "persons index"
assert_eq "$(counts_of JOURNEY.IXC)" "JOURNEY.IXC 14 X 6 = 84" "children index"
press Escape
expect_text "Press option wanted"

press Escape
expect_text "has ended"
press Enter
expect_text "${JOURNEY_EXIT_MARK}0"  # the program ended with status 0
journey_pass
