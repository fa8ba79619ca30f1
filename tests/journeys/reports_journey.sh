#!/usr/bin/env bash
# Three generations imported from a GEDCOM file (three_generations.ged): a
# driver made with option Q (three persons, a new page and an end), the
# persons listing by that driver into a lower-case disk file, report V over
# an id range, and the marriages listing by id.
source "$(dirname "$0")/journey_lib.sh"

journey_before() {
  mkdir prints && journey_import_three_generations JOURNEY
}

# The lines of a printed file without their CR.
printed() { tr -d '\r' <"$(journey_file "$1")"; }

# Types an entry of the driver and moves on to the next.
entry() {
  type_text "$1"; press Enter
  settle "after the driver entry $1"
}

journey_start "$1"
journey_open_family "JOURNEY"

note "option Q: the driver KIN with persons 3, 1 and 5, a new page and an end"
press Q
expect_text "DRIVER:"
settle "in the driver picker"
type_text "KIN"; press Enter
expect_text "Purpose:"
settle "on the purpose"
type_text "Three of the family"; press Enter
expect_text "= NEW Page"
settle "on the entries"
entry 3
assert_at 7 18 "DOE, Paul"
entry P
entry 1
entry 5
entry E
entry 2
press Escape
expect_text "Press option wanted - ESC = Quit"
settle "back in the main menu"
assert_file KIN.DRI

note "option P: report W by the driver into a lower-case path"
press P
expect_text "Select Report"
settle "on the selection screen"
type_text "W"; type_text "D"
expect_text "DRIVER:"
settle "in the report's driver picker"
assert_at 11 47 "KIN"
press Enter
expect_text "isk File"
settle "on the output choice"
type_text "D"
expect_text "DOS Path/File Name.Ext"
type_text "prints/kin.txt"; press Enter
settle "after report W"
expect_text "Select Report"
assert_file prints/kin.txt
printed prints/kin.txt | grep -F "(Print Option W) ------ INDEX of Persons" >/dev/null || fail "report W's title is missing"
printed prints/kin.txt | grep -F "By Printer Driver: KIN" >/dev/null || fail "the driver is not named in the heading"
listed=$(printed prints/kin.txt | awk 'substr($0, 1, 12) ~ /^ +[0-9]+ +[0-9]+$/ { print substr($0, 7, 6) + 0 }' | tr '\n' ' ')
assert_eq "$listed" "3 1 5 " "persons listed by the driver"
# The page break stands where the P stood: between persons 3 and 1.
pages=$(printed prints/kin.txt | awk '/^\f$/ { page++ } substr($0, 7, 6) + 0 > 0 && substr($0, 1, 6) ~ /^ +[0-9]+$/ { print page + 0 ":" substr($0, 7, 6) + 0 }' | tr '\n' ' ')
assert_eq "$pages" "0:3 1:1 1:5 " "pages of the listed persons"
[ ! -s "$(journey_file KITHLY.PRN)" ] || fail "the report went to the printer too"

note "report V by id from 2 to 3 into a file"
type_text "V"; type_text "I"
expect_text "Death Date"
settle "in the limits"
type_text "2"; press Enter
type_text "3"; press Enter
press C-End
settle "on the output choice"
type_text "D"
expect_text "DOS Path/File Name.Ext"
settle "on the path"
type_text "prints/v.txt"; press Enter
settle "after report V"
expect_text "Select Report"
assert_file prints/v.txt
printed prints/v.txt | grep -F "(Print Option V) ------ Persons, Marriages, Children, Notes" >/dev/null || fail "report V's title is missing"
ids=$(printed prints/v.txt | awk '/^ +Id: / { print $2 }' | tr '\n' ' ')
assert_eq "$ids" "(2) (3) " "persons of report V"
printed prints/v.txt | grep -F "Marriage Information" >/dev/null || fail "no marriage in report V"
printed prints/v.txt | grep -F "Child Information" >/dev/null || fail "no child in report V"
printed prints/v.txt | grep -F "Kept the family bible" >/dev/null || fail "the note is not in report V"

note "report Y by id lists each marriage once, on the printer"
type_text "Y"; type_text "I"
expect_text "Death Date"
settle "in the limits"
type_text "1"; press Enter
type_text "0"; press Enter
press C-End
settle "on the output choice"
type_text "P"
settle "after report Y"
expect_text "Select Report"
printed KITHLY.PRN | grep -F "(Print Option Y) ------ INDEX of Marriages" >/dev/null || fail "report Y is not on the printer"
numbers=$(printed KITHLY.PRN | awk 'substr($0, 1, 6) ~ /^ +[0-9]+$/ && substr($0, 9, 1) == "(" { print substr($0, 1, 6) + 0 }' | tr '\n' ' ')
assert_eq "$numbers" "1 2 " "marriages listed by id"

press Escape
expect_text "Press option wanted - ESC = Quit"
settle "back in the main menu"

journey_pass
