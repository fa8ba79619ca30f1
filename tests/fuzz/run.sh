#!/usr/bin/env bash
# Runs a fuzz target for SECONDS over the seed families and a working corpus of
# its own (new inputs never land in the source tree); a finding fails the run
# and leaves the input beside the corpus.
# Usage: bash run.sh /path/to/fuzz_family_files SECONDS
set -euo pipefail
target=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
seconds=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
work=$(dirname "$target")/fuzz-corpus
mkdir -p "$work"
# The target makes a folder per input; in memory the files' syncs cost nothing.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
cd "$(dirname "$target")"
status=0
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$work" "$here/seeds" \
  >fuzz.log 2>&1 || status=$?
grep -E 'DONE|ERROR|SUMMARY|number_of_executed_units|deadly|timeout|Test unit written' fuzz.log || true
if [ "$status" -ne 0 ]; then
  tail -40 fuzz.log
  echo "fuzzing found a fault (status $status); see $(pwd)/fuzz.log" >&2
fi
exit "$status"
