#!/usr/bin/env bash
# From the title screen to a new family's main menu and out again, on a real
# terminal: the family files, the family list, the menu as drawn, a key
# without meaning, Ctrl-Z and back, a terminal too small for a while, and the
# terminal as the program leaves it.
#
# Usage: bash shell_journey.sh /path/to/kithly
source "$(dirname "$0")/journey_lib.sh"

[ $# -eq 1 ] || { echo "usage: $0 /path/to/kithly" >&2; exit 2; }
journey_start "$1"

note "title screen"
expect_text "Press any key to continue."
assert_screen_has "KITHLY - GENEALOGY"

note "a terminal too small for the screen says so, and the screen comes back"
tm resize-window -t journey -x 70 -y 20
expect_text "at least 80 columns and 25 rows"
tm resize-window -t journey -x 80 -y 25
expect_text "KITHLY - GENEALOGY"
expect_text "Press any key to continue."

note "past the title to the family picker"
press x
expect_text "FAMILY:"

note "a new family"
type_text "VAN DYKE"
press Enter
expect_text "Press option wanted - ESC = Quit"
settle "in the main menu"

for ext in SRT CNT PER NOT MAR DIV DET IXP IXC FIG; do assert_file "VANDYKE.$ext"; done
assert_file_bytes KITHLY.NAM "VAN DYKE       "

note "the main menu: frame, four boxes, fourteen options"
assert_at 1 1 "╔"
assert_at 1 2 "══════"
assert_at 1 79 "╗"
assert_at 2 1 "║"
assert_at 24 1 "╚"
assert_at 24 79 "╝"
assert_at 2 5 "╔"
assert_at 3 12 "SYSTEM DATA"
assert_at 14 12 "ADD/UPDATE DATA"
assert_at 3 52 "DISPLAY DATA"
assert_at 14 52 "PRINT INFORMATION"
options=(
  "4 7 A - Change Family" "5 7 B - Record Counts" "6 7 S - Create 2 Files"
  "15 7 E - ADD Persons" "16 7 F - UPDATE Persons" "17 7 G - ADD Marriages"
  "18 7 H - UPDATE Marriages" "19 7 I - UPDATE Notes"
  "4 47 K - Persons" "5 47 L - Family Tree" "6 47 M - Family Group 4" "7 47 N - Family Group 1"
  "15 47 P - Print Report" "16 47 Q - Make Driver"
)
for o in "${options[@]}"; do
  read -r row col text <<<"$o"
  assert_at "$row" "$col" " $text"
done
assert_eq "$(screen | grep -oE ' [A-Z] - [A-Za-z]' | wc -l)" 14 "option lines on the menu"
# Colours as the terminal shows them: the grey screen, the red, green, blue
# and magenta boxes, white text.
coloured=$(tm capture-pane -p -e -t "$JOURNEY_TARGET")
row3=$(sed -n 3p <<<"$coloured")
row14=$(sed -n 14p <<<"$coloured")
for sgr in "[47m" "[41m" "[44m" "[97m"; do [[ $row3 == *$'\e'"$sgr"* ]] || fail "row 3 lacks colour ESC$sgr"; done
for sgr in "[42m" "[45m"; do [[ $row14 == *$'\e'"$sgr"* ]] || fail "row 14 lacks colour ESC$sgr"; done

note "a letter without an option beeps and leaves the menu as it was"
menu=$(screen)
bell_before=$(pane_flag window_bell_flag)
press C
settle "after C"
assert_eq "$(screen)" "$menu" "the menu after C"
assert_eq "$bell_before" 0 "bell before C"
assert_eq "$(pane_flag window_bell_flag)" 1 "bell after C"

note "Ctrl-Z gives the terminal back to the shell; fg brings the menu back whole"
press C-z
expect_text "Stopped"
assert_eq "$(pane_flag alternate_on)" 0 "alternate screen while stopped"
type_text "fg"
press Enter
expect_text "Press option wanted - ESC = Quit"
settle "after fg"
assert_eq "$(screen)" "$menu" "the menu after fg"

note "Esc: the exit screen, then a key ends the program"
press Escape
expect_text "from Brackenhill Software has ended !!"
press x
wait_for_exit
assert_eq "$JOURNEY_STATUS" 0 "exit status"

note "the terminal is back in its normal mode"
assert_eq "$(pane_flag alternate_on)" 0 "alternate screen"
assert_eq "$(pane_flag cursor_flag)" 1 "cursor visible"
assert_eq "$(pane_flag keypad_flag)" 0 "keypad transmit mode"
assert_eq "$(pane_flag keypad_cursor_flag)" 0 "cursor keys mode"
# The mark is worked out by the shell, so the typed line does not show it.
type_text "stty -a > '$JOURNEY_ROOT/stty.txt'; echo STTY-DONE-\$((6*7))"
press Enter
expect_text "STTY-DONE-42"
stty_text=" $(tr '\n;' '  ' <"$JOURNEY_ROOT/stty.txt") "
for flag in icanon echo isig icrnl opost; do
  [[ $stty_text == *" $flag "* ]] || fail "terminal mode lacks $flag: $stty_text"
done

journey_pass
