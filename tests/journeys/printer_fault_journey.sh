#!/usr/bin/env bash
# A printer that cannot print: KITHLY_PRINTER names a folder. The hidden
# memory report shows the printer message with its way out, a key retries,
# Esc cancels the job, and the program goes on.
#
# Usage: bash printer_fault_journey.sh /path/to/kithly
source "$(dirname "$0")/journey_lib.sh"

[ $# -eq 1 ] || { echo "usage: $0 /path/to/kithly" >&2; exit 2; }
JOURNEY_PRINTER=/
journey_start "$1"
journey_open_family "PRINTS"

note "the memory report on a folder: the printer message"
press -
expect_text "Turn printer ON, then press any key to continue"
assert_screen_has "ESC = cancel printing"

note "a key retries: the message comes again"
press x
settle "after the retry"
assert_screen_has "Turn printer ON, then press any key to continue"

note "Esc cancels the job and the program goes on"
press Escape
wait_for_gone "Turn printer ON" || fail "the printer message stays"
assert_screen_lacks "ESC = cancel printing"
press B
expect_text "PAGE Break lines:"
press Escape
expect_text "Press option wanted - ESC = Quit"
press Escape
expect_text "from Brackenhill Software has ended !!"
press x
wait_for_exit
assert_eq "$JOURNEY_STATUS" 0 "exit status"

journey_pass
