#!/usr/bin/env bash
# The program killed (kill -9) in the middle of "Create 2 Files" on a family
# of 32,765 persons, once while the persons index is being written and once
# while the children index is: each index file left is whole, the sort record
# marks the indexes out of date, and the next run rebuilds the children index
# when the family is closed, which gives the files of a build never cut short.
#
# Usage: bash crash_journey.sh /path/to/kithly
source "$(dirname "$0")/journey_lib.sh"

[ $# -eq 1 ] || { echo "usage: $0 /path/to/kithly" >&2; exit 2; }
generator=$(dirname "$1")/generate_family
if [ ! -x "$generator" ]; then
  echo "SKIP: $JOURNEY_NAME needs $generator (a build with the benchmarks)"
  exit 0
fi
journey_start "$1"
"$generator" --cut "$JOURNEY_DIR" BIGFAM >/dev/null || fail "the family could not be generated"
"$generator" --cut "$JOURNEY_ROOT/reference" BIGFAM >/dev/null || fail "the reference family could not be generated"

# 16-bit unsigned word number N (from 0) of a file.
word() { od -An -t u2 -j $(($2 * 2)) -N 2 "$(journey_file "$1")" | tr -d ' '; }
size() { stat -c %s "$(journey_file "$1")"; }

# The running program: the one started from this journey's binary in its
# working directory.
program_pid() {
  local pid
  for pid in $(pgrep -x kithly); do
    if [ "$(readlink "/proc/$pid/exe")" = "$JOURNEY_PROGRAM" ] && [ "$(readlink "/proc/$pid/cwd")" = "$JOURNEY_DIR" ]; then
      echo "$pid"
      return 0
    fi
  done
  return 1
}

# The shell in the pane gets its terminal back after the kill, and the
# program is started again.
restart() {
  type_text "stty sane; tput rmcup; clear"
  press C-j
  wait_for_text 'journey$' || fail "no shell prompt after the kill"
  type_text "( '$JOURNEY_PROGRAM'; echo \"$JOURNEY_EXIT_MARK\$?\" )"
  press C-j
}

# Option S, and kill -9 as soon as the index file with extension $1 is being
# written under its temporary name. False when the kill came too late, after
# the file was renamed; the program has ended either way.
kill_during_s() {
  local temporary pid deadline missed=0
  temporary=$(journey_file "BIGFAM.$1.NEW")
  pid=$(program_pid) || fail "the program is not running"
  # At the lowest priority the program leaves the loop below the time to see
  # the file while it is written, however loaded the machine.
  renice -n 19 -p "$pid" >/dev/null 2>&1
  press S
  # A loaded machine may take seconds to reach the file, so the wait is
  # bounded by time, not by a count of looks.
  deadline=$((SECONDS + JOURNEY_TIMEOUT))
  while [ ! -e "$temporary" ] && [ "$SECONDS" -lt "$deadline" ]; do :; done
  kill -9 "$pid"
  [ -e "$temporary" ] || missed=1
  # The shell reports the end at the cursor the program left, so the mark
  # may wrap: the pane is read with wrapped lines joined.
  deadline=$((SECONDS + JOURNEY_TIMEOUT))
  until tm capture-pane -p -J -t "$JOURNEY_TARGET" | grep -F -- "${JOURNEY_EXIT_MARK}137" >/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the killed program did not end with status 137"
    sleep 0.1
  done
  return "$missed"
}

# The family as generated, after a kill that came too late.
put_family_back() {
  rm -f "$JOURNEY_DIR"/BIGFAM.*
  cp "$JOURNEY_ROOT"/reference/BIGFAM.* "$JOURNEY_DIR"/ || fail "the family could not be put back"
}

# What a cut-short rebuild leaves: whole index files, both flags 0.
check_left_by_kill() {
  local persons entries
  persons=$(word BIGFAM.CNT 0)
  entries=$(word BIGFAM.CNT 1)
  assert_eq "$(word BIGFAM.SRT 0)" 0 "ChildIndexCurrent after the kill"
  assert_eq "$(word BIGFAM.SRT 2)" 0 "PersonIndexCurrent after the kill"
  assert_eq "$(size BIGFAM.IXP)" $((persons * 38)) "size of the persons index"
  [ "$(size BIGFAM.IXC)" -ge $((entries * 14)) ] || fail "ChildIndexCount $entries names entries the children index lacks"
}

# The children index spoilt behind the program's back (zeros, its size kept)
# while still marked current, so that a rebuild shows in the file.
spoil_children_index() {
  head -c "$(size BIGFAM.IXC)" /dev/zero >"$(journey_file BIGFAM.IXC.spoilt)"
  mv "$(journey_file BIGFAM.IXC.spoilt)" "$(journey_file BIGFAM.IXC)"
}

for extension in IXP IXC; do
  [ "$extension" = IXP ] || restart
  tries=1
  while :; do
    spoil_children_index
    journey_open_family BIGFAM
    note "killed while option S writes the .$extension file"
    kill_during_s "$extension" && break
    [ "$tries" -lt 5 ] || fail "the kill never came while option S wrote BIGFAM.$extension.NEW"
    note "the kill came after the file was renamed: the family is put back for another try"
    tries=$((tries + 1))
    put_family_back
    restart
  done
  check_left_by_kill

  note "the next run opens the family, and closing it rebuilds the children index"
  restart
  journey_open_family BIGFAM
  press Escape
  # The family is generated with more than 65535 entries; the rebuild says so
  # and waits for a key, which also shows that it ran.
  expect_text "Making Children Index  #2"
  expect_text "Children index full: 65535 entries kept - press a key"
  press x
  expect_text "has ended"
  assert_eq "$(word BIGFAM.SRT 0)" 1 "ChildIndexCurrent after closing"
  for f in BIGFAM.IXP BIGFAM.IXC BIGFAM.PER BIGFAM.CNT; do
    cmp -s "$(journey_file "$f")" "$JOURNEY_ROOT/reference/$f" || fail "$f differs from a build never cut short"
  done
  press x
  wait_for_exit
done

journey_pass
