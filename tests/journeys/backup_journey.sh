#!/usr/bin/env bash
# KITHLY_BACKUP_DIR on a real terminal: closing a family unchanged keeps no
# backup; closing it after a person was added keeps one in the folder (made
# when missing, relative to where the program started), which the restore
# command brings back as another family with the same files.
#
# Usage: bash backup_journey.sh /path/to/kithly
source "$(dirname "$0")/journey_lib.sh"

[ $# -eq 1 ] || { echo "usage: $0 /path/to/kithly" >&2; exit 2; }
journey_before() { journey_import_three_generations FAM; }
JOURNEY_BACKUP_DIR=kept
journey_start "$1"

note "opened and left unchanged: no backup"
journey_open_family FAM
press Escape
expect_text "has ended"
press Enter
wait_for_exit
assert_eq "$JOURNEY_STATUS" 0 "exit status"
[ -z "$(ls "$(journey_file kept)" 2>/dev/null)" ] || fail "a backup of an unchanged family: $(ls "$(journey_file kept)")"

note "a person added: the close keeps a backup"
type_text "clear"
press Enter
journey_run_program
journey_open_family FAM
press E
expect_text "E - ADD Persons"
type_text "NEWMAN"; press Tab; type_text "ADAM"; press Tab; type_text "M"
press Escape
expect_text "ADD a NEW record"
press Escape
expect_text "Press option wanted"
press Escape
expect_text "has ended"
press Enter
wait_for_exit
assert_eq "$JOURNEY_STATUS" 0 "exit status"
backups=$(cd "$(journey_file kept)" && ls)
[[ $backups =~ ^FAM-[0-9]{8}-[0-9]{6}\.tar\.gz$ ]] || fail "the backups kept: '$backups'"

note "the backup restored as another family holds the same files"
(cd "$JOURNEY_DIR" && "$JOURNEY_PROGRAM" restore "kept/$backups" COPY >/dev/null) || fail "the restore failed"
for ext in SRT CNT PER NOT MAR DIV DET IXP IXC FIG; do
  cmp -s "$(journey_file "FAM.$ext")" "$(journey_file "COPY.$ext")" || fail "COPY.$ext differs from FAM.$ext"
done
grep -q NEWMAN "$(journey_file COPY.PER)" || fail "the added person is not in the backup"

journey_pass
