#!/usr/bin/env bash
# PDFs from the real binary: KITHLY_PRINTER piping every job through
# "kithly render" into a file named by the time (a second job in the same
# second gets -2), and a disk-file name ending in .PDF, which then cannot be
# added to.
source "$(dirname "$0")/journey_lib.sh"

program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
JOURNEY_PRINTER="|$program render -o prints/job-%Y%m%d.pdf"

journey_before() {
  mkdir prints && journey_import_three_generations JOURNEY
}

pdf_text() { pdftotext -layout "$(journey_file "$1")" - 2>/dev/null; }

journey_start "$1"
journey_open_family "JOURNEY"
press P
expect_text "Select Report"
settle "on the selection screen"

note "two jobs to the printer command: two PDFs, the second numbered"
report_y P
settle "after the first job"
expect_text "Select Report"
report_y P
settle "after the second job"
expect_text "Select Report"
# Both jobs in one day: job-DAY.pdf and job-DAY-2.pdf (across midnight, two days).
pdfs=$(cd "$(journey_file prints)" && ls)
assert_eq "$(echo "$pdfs" | grep -c '^job-[0-9]\{8\}\(-2\)\{0,1\}\.pdf$')" "2" "the printer command's files: $(echo $pdfs)"
for f in $pdfs; do
  pdf_text "prints/$f" | grep -F "(Print Option Y) ------ INDEX of Marriages" >/dev/null || fail "report Y is not in $f"
  pdf_text "prints/$f" | grep -F "DOE" >/dev/null || fail "the marriages are not in $f"
done

note "a disk file ending in .PDF gets the job as a PDF"
report_y D
expect_text "DOS Path/File Name.Ext"
settle "on the path"
type_text "prints/Y.PDF"; press Enter
settle "after the job into the file"
expect_text "Select Report"
assert_eq "$(head -c 5 "$(journey_file prints/Y.PDF)")" "%PDF-" "the file's start"
pdf_text prints/Y.PDF | grep -F "(Print Option Y) ------ INDEX of Marriages" >/dev/null || fail "report Y is not in the PDF"
pages=$(pdfinfo "$(journey_file prints/Y.PDF)" | awk '/^Pages:/ { print $2 }')
assert_eq "$pages" "1" "pages of the PDF"

note "(A)dd for that PDF asks for D or O and writes nothing"
before=$(md5sum <"$(journey_file prints/Y.PDF)")
report_y D
expect_text "DOS Path/File Name.Ext"
settle "on the path"
press Enter
expect_text "(A)dd, (D)el, (O)ther"
type_text "A"
expect_text "A PDF cannot be added to: answer D to replace it or O for another file"
press x
settle "after the message"
expect_text "(A)dd, (D)el, (O)ther"
type_text "O"
expect_text "DOS Path/File Name.Ext"
settle "asked for the path again"
note "Esc at the path leaves the report for the main menu"
press Escape
expect_text "Press option wanted - ESC = Quit"
settle "back in the main menu"
assert_eq "$(md5sum <"$(journey_file prints/Y.PDF)")" "$before" "the PDF after (A)dd"

journey_pass
