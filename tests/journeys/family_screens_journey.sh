#!/usr/bin/env bash
# Three generations imported from a GEDCOM file (three_generations.ged):
# the grandfather's family group on the screen and in a disk file, his
# granddaughter's ancestor tree on the screen and the printer, and the
# children-index listing.
source "$(dirname "$0")/journey_lib.sh"

journey_before() {
  mkdir prints && journey_import_three_generations JOURNEY
}

# The lines of a printed file without their CR.
printed() { tr -d '\r' <"$(journey_file "$1")"; }

journey_start "$1"
journey_open_family "JOURNEY"

note "option Z lists the children index on the printer"
press Z
expect_text "Press option wanted - ESC = Quit"
settle "after the listing"
printed KITHLY.PRN | grep -F "(Print Option Z) - INDEX of Marriages, Children, Divorces;" >/dev/null ||
  fail "the listing's heading is not on the printer"
# Marriages and the divorce under both spouses, each child under both parents.
entries=$(printed KITHLY.PRN | awk 'length($0) == 64 && /^[ 0-9-]+$/' | wc -l)
assert_eq "$entries" "10" "children-index lines listed"
: >"$(journey_file KITHLY.PRN)"

note "option M: the grandfather's spouse, children and grandchildren"
press M
expect_text "M - "
settle "in the person list"
type_text "1"; press Enter
expect_text "*1* (1) DOE, John"
settle "on the family group"
assert_at 5 7 "(2) ROE, Mary (Married 1925)"
assert_at 6 12 "*2* (3) DOE, Paul"
assert_at 7 17 "(4) SMITH, Ann (Married 1955)"
assert_at 8 22 "*3* (5) DOE, Jane"
assert_at 9 7 "(2) ROE, Mary (Divorced 1940)"
assert_at 4 69 "03/03/1900"

note "D writes the four-generation sheet into a lower-case path"
press D
expect_text "DOS Path/File Name.Ext"
type_text "prints/sheet4.txt"; press Enter
settle "after writing the sheet"
assert_file prints/sheet4.txt
printed prints/sheet4.txt | grep -F "Family Group 4 of (1) DOE, John" >/dev/null || fail "the sheet's heading is missing"
# Each line the screen showed stands in the sheet at the same columns.
for row in 4 5 6 7 8 9; do
  text=$(screen_at "$row" 2 66 | sed 's/ *$//')
  printed prints/sheet4.txt | grep -xF " $text" >/dev/null || fail "the sheet lacks the screen's row $row: $text"
done
[ ! -s "$(journey_file KITHLY.PRN)" ] || fail "the sheet went to the printer too"
press Escape
settle "back in the person list"
press Escape
expect_text "Press option wanted - ESC = Quit"
settle "in the main menu"

note "option L: the granddaughter's parents and grandparents in their slots"
press L
expect_text "L - "
settle "in the person list"
type_text "5"; press Enter
expect_text "Birth Date"
settle "on the tree"
assert_at 12 6 "(5)DOE, Jane"
assert_at 8 16 "(3)DOE, Paul"
assert_at 16 16 "(4)SMITH, Ann"
assert_at 6 26 "(1)DOE, John"
assert_at 10 26 "(2)ROE, Mary"
assert_at 12 68 "07/07/1960"

note "P prints the tree on the printer"
press P
settle "after printing the tree"
printed KITHLY.PRN | grep -F "Family Tree of (5) DOE, Jane" >/dev/null || fail "the tree is not on the printer"
printed KITHLY.PRN | grep -E '^ {40}![(]1[)] DOE, John {6}! {18}$' >/dev/null || fail "the grandfather's box is not in its column"
assert_at 12 6 "(5)DOE, Jane"
press Escape
settle "back in the person list"
press Escape
expect_text "Press option wanted - ESC = Quit"
settle "in the main menu"

journey_pass
