#!/usr/bin/env bash
# Two programs in one directory, as two terminals give: the first opens
# SMITH and adds a person; the second is refused SMITH and stays in the
# picker, opens JONES instead; the first's work is untouched; once the first
# has left, the second opens SMITH.
#
# Usage: bash shared_family_journey.sh /path/to/kithly
source "$(dirname "$0")/journey_lib.sh"

[ $# -eq 1 ] || { echo "usage: $0 /path/to/kithly" >&2; exit 2; }
journey_start "$1"
journey_open_family "SMITH"

note "the first program adds a person to SMITH"
press E
expect_text "E - ADD Persons"
type_text "SMITH"; press Tab; type_text "JOHN"; press Tab; type_text "M"
press Escape
expect_text "ADD a NEW record"
press Escape
expect_text "Press option wanted - ESC = Quit"
settle "in the first program's menu"
smith_before=$(cd "$JOURNEY_DIR" && cat SMITH.* | od -An -tx1 | md5sum)

note "the second program is refused SMITH and stays in the picker"
journey_start_another
expect_text "Press any key to continue."
press x
expect_text "FAMILY:"
type_text "SMITH"
press Enter
expect_text "Family SMITH is in use by another KITHLY - press a key"
press x
wait_for_gone "is in use by another KITHLY" || fail "the refusal stays"
assert_screen_has "FAMILY:"
assert_screen_has "Direction keys or Type a new Family Name"

note "another family opens"
press C-Home
type_text "JONES          "
press Enter
expect_text "Press option wanted - ESC = Quit"
settle "in the second program's menu"
assert_eq "$(cd "$JOURNEY_DIR" && cat SMITH.* | od -An -tx1 | md5sum)" "$smith_before" "SMITH's files"

note "the first program still has its person"
journey_window 0
press K
expect_text "K - Persons"
expect_text "SMITH"
assert_screen_has "JOHN"
press Escape
expect_text "Press option wanted - ESC = Quit"

note "the first program leaves; the second can now open SMITH"
press Escape
expect_text "from Brackenhill Software has ended !!"
press x
wait_for_exit
assert_eq "$JOURNEY_STATUS" 0 "first program's exit status"
journey_window 1
press A
expect_text "FAMILY:"
type_text "SMITH          "
press Enter
expect_text "Press option wanted - ESC = Quit"
assert_screen_lacks "in use by another KITHLY"
press Escape
expect_text "from Brackenhill Software has ended !!"
press x
wait_for_exit
assert_eq "$JOURNEY_STATUS" 0 "second program's exit status"
names=$(od -An -c <"$(journey_file KITHLY.NAM)" | tr -d ' \n')
[[ $names == *SMITH* && $names == *JONES* ]] || fail "the family list lost a name: $names"

journey_pass
