#!/usr/bin/env bash
# A new family with a father, a mother and their daughter, whose parents are
# typed as Ids; the indexes rebuilt; the daughter in the person browser with
# both parents and their dates; the father, whose panel lists the daughter;
# HOME back to the daughter; the DISPLAY DATA pop-up and back; Esc to the
# list and Esc to the main menu.
#
# Usage: bash persons_journey.sh /path/to/kithly
source "$(dirname "$0")/journey_lib.sh"

[ $# -eq 1 ] || { echo "usage: $0 /path/to/kithly" >&2; exit 2; }
journey_start "$1"
journey_open_family "HILLS"

note "three persons: the parents with their birth dates, then the daughter"
press E
expect_text "E - ADD Persons"
type_text "HILL"; press Tab; type_text "JOHN"; press Tab; type_text "M"
press Tab; press Tab               # Code, Status
press Enter; press Enter           # no parents
type_text "03/04/1900"; press Escape
expect_text "ADD a NEW record"
press A
expect_text "Id:    2"
type_text "STONE"; press Tab; type_text "MARY"; press Tab; type_text "F"
press Tab; press Tab
press Enter; press Enter
type_text "07/08/1902"; press Escape
settle
press A
expect_text "Id:    3"
type_text "HILL"; press Tab; type_text "ANN"; press Tab; type_text "F"
press Tab; press Tab
type_text "1"; press Enter         # father
type_text "2"; press Enter         # mother
type_text "05/06/1930"; press Escape
expect_text "STONE, MARY"
settle
press Escape
expect_text "Press option wanted"

note "option S rebuilds both indexes"
press S
settle
expect_text "Press option wanted"

note "the person list in index order, with the Need column"
press K
expect_text "K - Persons"
expect_text "Need"
assert_at 6 2 "     3 HILL           ANN             05/06/1930"
assert_at 7 2 "     1 HILL           JOHN            03/04/1900"
assert_at 7 75 "F M"
assert_at 8 2 "     2 STONE          MARY            07/08/1902"

note "the daughter in the browser: both parents with their dates"
type_text "3"; press Enter
expect_text "Person:"
assert_at 5 12 "Id:    3 "
assert_at 6 3 "    Surname: HILL"
assert_at 7 3 "Given Names: ANN"
assert_at 5 37 "  Date:  05/06/1930"
assert_at 11 12 "Id:    1 "
assert_at 12 16 "HILL"
assert_at 13 16 "JOHN"
assert_at 14 3 "Dates: 03/04/1900"
assert_at 17 12 "Id:    2 "
assert_at 18 16 "STONE"
assert_at 19 16 "MARY"
assert_at 20 3 "Dates: 07/08/1902"
assert_screen_has "HOME, Father, Mother, Id Number"
assert_at 22 50 "UP  PGUP"

note "F shows the father, whose panel lists the daughter"
press F
expect_text "Id:    1 "
assert_at 6 3 "    Surname: HILL"
assert_at 7 3 "Given Names: JOHN"
assert_at 10 39 "(3) HILL, ANN"
assert_at 10 69 "05/06/1930"

note "the DISPLAY DATA pop-up comes and goes, leaving the page as it was"
page=$(screen)
press F2
expect_text "DISPLAY DATA"
assert_screen_has "L - Family Tree"
press Escape
wait_for_gone "DISPLAY DATA" || fail "the pop-up stays"
settle
assert_eq "$(screen)" "$page" "the page after the pop-up"

note "HOME goes back to the daughter"
press Home
expect_text "Given Names: ANN"
assert_at 5 12 "Id:    3 "

note "Esc returns to the list, Esc again to the main menu"
press Escape
expect_text "Need"
assert_at 6 2 "     3 HILL"
press Escape
expect_text "Press option wanted"

journey_quit
