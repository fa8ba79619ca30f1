#!/usr/bin/env bash
# An accented letter typed in a UTF-8 locale and in LANG=C. In UTF-8 it is
# the letter; in C, which has no such character, it is dropped with a beep,
# and every key after it works, Esc among them.
#
# Usage: bash typed_letters_journey.sh /path/to/kithly
source "$(dirname "$0")/journey_lib.sh"

[ $# -eq 1 ] || { echo "usage: $0 /path/to/kithly" >&2; exit 2; }
journey_start "$1"

# Row 6 of the picker, the name field, without its frame.
name_field() { screen_at 6 34 15; }

note "UTF-8: the accented letter is typed into the name"
expect_text "Press any key to continue."
press x
expect_text "FAMILY:"
type_text "é"
settle "after the accented letter"
assert_eq "$(name_field)" " É             " "the name field"
press BSpace
type_text "PRINTS"
press Enter
expect_text "Press option wanted - ESC = Quit"
press Escape
expect_text "from Brackenhill Software has ended !!"
press x
wait_for_exit
assert_eq "$JOURNEY_STATUS" 0 "exit status in UTF-8"

note "LANG=C: the letter is dropped and the keys after it work"
type_text "clear; export LANG=C"
press Enter
journey_run_program
expect_text "Press any key to continue."
press x
expect_text "FAMILY:"
assert_screen_has "+----------+"
settle "in the picker"
assert_eq "$(name_field)" " PRINTS        " "the name field"
type_text "é"
settle "after the accented letter"
assert_eq "$(name_field)" " PRINTS        " "the name field after the letter"
type_text "NEXT"
settle "after the name"
assert_eq "$(name_field)" " NEXT          " "the name field after the typed name"
press Escape
expect_text "from Brackenhill Software has ended !!"
press x
wait_for_exit
assert_eq "$JOURNEY_STATUS" 0 "exit status in C"

journey_pass
