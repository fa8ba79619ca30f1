#!/usr/bin/env bash
# The screen program started on the families of another folder (--dir):
# the family imported there opens, a report on the printer goes to the
# KITHLY.PRN of that folder, a disk file is named from it, and nothing lands
# in the folder the program was started in.
source "$(dirname "$0")/journey_lib.sh"

JOURNEY_ARGS="--dir ../families"

journey_before() {
  mkdir ../families && cp "$JOURNEY_LIB_DIR/three_generations.ged" family.ged &&
    "$JOURNEY_PROGRAM" --dir ../families import family.ged JOURNEY >/dev/null && rm family.ged
}

families() { printf '%s/families/%s' "$JOURNEY_ROOT" "$1"; }
printed() { tr -d '\r' <"$(families "$1")"; }

journey_start "$1"
journey_open_family "JOURNEY"
press P
expect_text "Select Report"
settle "on the selection screen"

note "the printer's file is the families' KITHLY.PRN, and the family is the imported one"
report_y P
settle "after the job on the printer"
expect_text "Select Report"
printed KITHLY.PRN | grep -F "(Print Option Y) ------ INDEX of Marriages" >/dev/null || fail "report Y is not in the families' KITHLY.PRN"
printed KITHLY.PRN | grep -F "DOE" >/dev/null || fail "the imported marriages are not in the report"

note "a disk file's relative name is taken from the families' folder"
report_y D
expect_text "DOS Path/File Name.Ext"
settle "on the path"
type_text "Y.TXT"; press Enter
settle "after the job into a file"
expect_text "Select Report"
printed Y.TXT | grep -F "(Print Option Y) ------ INDEX of Marriages" >/dev/null || fail "report Y is not in the families' Y.TXT"

press Escape
expect_text "Press option wanted - ESC = Quit"
settle "back in the main menu"
left=$(cd "$JOURNEY_DIR" && ls -A)
assert_eq "$left" "" "files in the folder the program was started in"
journey_quit
