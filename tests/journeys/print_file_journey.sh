#!/usr/bin/env bash
# Printing into a disk file beside two families: another family's persons
# file is refused and stays as it was, an accented name is written in
# UTF-8, and a name typed with letters code page 437 lacks is refused rather
# than taken without them.
source "$(dirname "$0")/journey_lib.sh"

journey_before() {
  journey_import_three_generations JOURNEY && journey_import_three_generations OTHER && cp OTHER.PER ../other.per
}

# From the main menu to the path of report W by id into a disk file.
to_the_path() {
  type_text "W"; type_text "I"
  expect_text "Death Date"
  settle "in the limits"
  press C-End
  settle "on the output choice"
  type_text "D"
  expect_text "DOS Path/File Name.Ext"
  settle "on the path"
}

journey_start "$1"
journey_open_family "JOURNEY"
press P
expect_text "Select Report"
settle "on the selection screen"

note "another family's persons file is refused"
to_the_path
type_text "OTHER.PER"; press Enter
expect_text "Cannot print to that file: it is one of the files of family OTHER"
cmp -s "$(journey_file OTHER.PER)" "$JOURNEY_ROOT/other.per" || fail "OTHER.PER changed"

note "an accented name is the file's name in UTF-8"
press x
settle "asked again"
type_text "ÉCOLE.TXT"; press Enter
expect_text "Select Report"
settle "after report W"
assert_file "ÉCOLE.TXT"
grep -qF "(Print Option W) ------ INDEX of Persons" "$(journey_file "ÉCOLE.TXT")" || fail "report W is not in ÉCOLE.TXT"

note "letters the field cannot take are not left out of the name"
to_the_path
type_text "日本.TXT"; press Enter
expect_text "Cannot print to that file: a typed character could not go into the name"
press x
settle "asked again"
press Escape
expect_text "Press option wanted - ESC = Quit"
settle "back in the main menu"
[ ! -e "$(journey_file .TXT)" ] || fail "the report went into .TXT"
cmp -s "$(journey_file OTHER.PER)" "$JOURNEY_ROOT/other.per" || fail "OTHER.PER changed"

journey_pass
