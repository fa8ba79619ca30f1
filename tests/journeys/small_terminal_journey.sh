#!/usr/bin/env bash
# A terminal smaller than 80x25, as a multiplexer's status line makes one:
# the program shows what it needs and how to leave until the terminal is
# large enough, and Esc there ends it with the terminal put back.
#
# Usage: bash small_terminal_journey.sh /path/to/kithly
source "$(dirname "$0")/journey_lib.sh"

[ $# -eq 1 ] || { echo "usage: $0 /path/to/kithly" >&2; exit 2; }
journey_start "$1"
expect_text "Press any key to continue."

note "one row short: the message and its way out; keys do nothing"
tm resize-window -t journey -x 80 -y 24 || fail "resize-window"
expect_text "KITHLY needs a terminal of at least 80 columns and 25 rows."
assert_screen_has "Please make this one larger (now 80 columns, 24 rows)."
assert_screen_has "Esc or Ctrl-C ends KITHLY."
press x
settle "after a key on the small terminal"
assert_screen_has "Esc or Ctrl-C ends KITHLY."

note "large enough again: the screen comes back and takes keys"
tm resize-window -t journey -x 80 -y 25 || fail "resize-window"
expect_text "Press any key to continue."
assert_screen_lacks "Esc or Ctrl-C ends KITHLY."
press x
expect_text "FAMILY:"

note "small again: Esc ends the program and the terminal is the shell's"
tm resize-window -t journey -x 80 -y 24 || fail "resize-window"
expect_text "Esc or Ctrl-C ends KITHLY."
press Escape
wait_for_exit
assert_eq "$JOURNEY_STATUS" 1 "exit status"
assert_eq "$(pane_flag alternate_on)" 0 "alternate screen after the end"
assert_screen_has "kithly: ended while the terminal was smaller than 80 columns and 25 rows"
type_text "stty -a | grep -q -- '-icanon' && echo RAW-\$((6*7)) || echo COOKED-\$((6*7))"
press Enter
expect_text "COOKED-42"

journey_pass
