#!/usr/bin/env bash
# A new user's first family: a couple, their son and their marriage, typed
# on the entry screens, then straight to the family group screens and the
# browser without option S and without leaving the family. The children
# index is rebuilt on the way in, so the marriage and the son are there at
# once, and the index is marked current on the disk.
source "$(dirname "$0")/journey_lib.sh"

[ $# -eq 1 ] || { echo "usage: $0 /path/to/kithly" >&2; exit 2; }
journey_start "$1"
journey_open_family "NEWCOMER"

# The children index flag, the first word of NEWCOMER.SRT.
child_index_flag() { od -An -tu2 -N2 "$(journey_file NEWCOMER.SRT)" | tr -d ' '; }

note "the couple and their son"
journey_enter_doe_family

note "their marriage, without a divorce"
press G
expect_text "G - ADD Marriages"
type_text "1"; press Enter
expect_text "DOE, JOHN"
type_text "2"; press Enter
expect_text "ROE, MARY"
type_text "06/15/1925"; press Enter
press Enter; press Enter; press Enter  # City, County, State/Country
expect_text "Create Divorce record (Y/N)? "
type_text "N"; press Enter
expect_text "Record Number, +, -"
press Escape
expect_text "Press option wanted"
settle "in the main menu"
assert_eq "$(child_index_flag)" "0" "the children index flag after the entries"

note "option M at once: the wife and the son under the father"
press M
expect_text "M - "
settle "in the person list"
type_text "1"; press Enter
expect_text "*1* (1) DOE, JOHN"
settle "on the family group"
assert_at 5 7 "(2) ROE, MARY (Married 1925)"
assert_at 6 12 "*2* (3) DOE, PAUL"
assert_at 6 69 "05/06/1930"
assert_screen_lacks "Making Children Index"
assert_eq "$(child_index_flag)" "1" "the children index flag after the rebuild"

note "a jump to the one-generation screen, then the mother there by her Id"
press C-n
expect_text "N - "
settle "on the one-generation screen"
assert_at 5 7 "(2) ROE, MARY (Married 1925)"
assert_at 6 12 "*2* (3) DOE, PAUL"
type_text "2"; press Enter
expect_text "*1* (2) ROE, MARY"
settle "on the mother's one-generation screen"
assert_at 5 7 "(1) DOE, JOHN (Married 1925)"
assert_at 6 12 "*2* (3) DOE, PAUL"
press Escape
settle "back on the four-generation screen"

note "the browser's panel lists the marriage and the son"
press C-k
expect_text "Person:"
settle "in the browser"
assert_screen_has "(1) Marriage 06/15/1925"
assert_screen_has "(3) DOE, PAUL"
press Escape
settle
press Escape
settle "back in the person list"
press Escape
expect_text "Press option wanted - ESC = Quit"

journey_quit
