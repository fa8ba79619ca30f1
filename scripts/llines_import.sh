#!/bin/sh
# Reads each GEDCOM file named into a new LifeLines database, driving llines in tmux, and prints the
# import's counts of errors and warnings, keeping the screen in WORK/NAME.screen and LifeLines' list of
# errors and warnings in WORK/NAME.errs.
# Usage: llines_import.sh WORK FILE...
set -u
work=$1; shift
mkdir -p "$work"
for f in "$@"; do
  name=$(basename "$(dirname "$f")")_$(basename "$f" .ged)
  db="$work/db_$name"; rm -rf "$db"
  session="llimport$$"
  rm -f "$work/errs.log"
  tmux new-session -d -s "$session" -x 120 -y 60 -c "$work" "HOME=$work llines -u120,60 $db"
  sleep 1; tmux send-keys -t "$session" y; sleep 1
  tmux send-keys -t "$session" u; sleep 0.5; tmux send-keys -t "$session" r; sleep 0.5
  tmux send-keys -t "$session" "$f" Enter
  for i in $(seq 1 60); do
    tmux capture-pane -p -t "$session" >"$work/$name.screen"
    grep -q "Strike any key\|enter y (yes)" "$work/$name.screen" && break
    sleep 0.5
  done
  tmux kill-session -t "$session"
  if [ -f "$work/errs.log" ]; then mv "$work/errs.log" "$work/$name.errs"; else : >"$work/$name.errs"; fi
  counts=""
  for what in 'Persons*' 'Famil[a-z]*' 'Errors' 'Warnings'; do
    counts="$counts$(grep -o "[0-9]* $what\b" "$work/$name.screen" | head -1), "
  done
  echo "$name: ${counts%, }$(head -3 "$work/$name.errs" | tr '\n' ' ' | sed 's/^./: &/')"
done
