# Journeys: the real kithly binary driven through tmux at 80x25, in a UTF-8
# locale, in a fresh temporary working directory.
#
# Source this file, then:
#   journey_start /path/to/kithly   starts it in a shell in the tmux pane;
#                                   a function journey_before, when defined,
#                                   runs first in the working directory
#   journey_start_another           starts a second one in the same directory
#   journey_window 0|1              sends keys and checks to the first or second
#   type_text "VAN DYKE"            types literal text
#   press Enter | press_enter       sends keys by tmux name (Enter, Escape,
#                                   Down, F2, C-Home, C-End, BTab, ...)
#   wait_for_text "TEXT" [secs]     waits until the pane shows TEXT
#   assert_* ...                    checks; a failed check dumps the screen
#                                   and ends the journey with status 1
#   journey_pass                    reports success
#
# JOURNEY_ARGS, when set, is typed after the program's path (words for the
# shell). JOURNEY_PRINTER, when set, becomes the program's KITHLY_PRINTER (else
# printing goes to KITHLY.PRN in the working directory, journey_file
# KITHLY.PRN). pane_flag NAME reads a tmux pane variable (cursor_x,
# cursor_y, alternate_on, ...).
#
# Every journey has a private tmux server (its own socket), so journeys never
# meet each other or a user's tmux. The server and the directory go away on
# every way out.

# Under pipefail a reader that stops early (grep -q, head) can make the
# writer's late write fail the pipe, so the journeys' greps read all their
# input (grep ... >/dev/null) and the screen is read whole before a look.
set -uo pipefail
export LC_ALL=C.UTF-8  # so that the script itself counts characters, not bytes

JOURNEY_NAME=$(basename "${0:-journey}" .sh)
JOURNEY_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
JOURNEY_TIMEOUT=${JOURNEY_TIMEOUT:-15}
JOURNEY_SOCKET="kithly-$$-${RANDOM}${RANDOM}"
JOURNEY_TARGET="journey:0.0"
JOURNEY_ROOT=""  # the journey's own temporary files
JOURNEY_DIR=""   # the program's working directory, inside JOURNEY_ROOT
JOURNEY_PROGRAM=""
JOURNEY_EXIT_MARK="KITHLY-JOURNEY-EXIT:"
JOURNEY_ENV=()  # how the pane's shell is started

if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: $JOURNEY_NAME needs tmux, which is not installed"
  exit 0
fi

tm() { tmux -L "$JOURNEY_SOCKET" "$@"; }

journey_cleanup() {
  kill "$JOURNEY_WATCHDOG" 2>/dev/null
  local socket
  socket=$(tm display-message -p '#{socket_path}' 2>/dev/null)
  tm kill-server >/dev/null 2>&1 || true
  # The server leaves its socket behind.
  if [ -n "$socket" ] && [ -S "$socket" ]; then rm -f "$socket"; fi
  [ -n "$JOURNEY_ROOT" ] || return 0
  # The pane's processes may take a moment to go after the server.
  local tries
  for tries in 1 2 3 4 5 6 7 8 9 10; do
    rm -rf "$JOURNEY_ROOT" 2>/dev/null && return 0
    sleep 0.2
  done
  rm -rf "$JOURNEY_ROOT"
}
trap journey_cleanup EXIT
trap 'fail "interrupted"' INT TERM HUP
unset TMUX  # a journey started from inside tmux still gets its own server

# A journey that overruns ends as a failure of its own, with a screen dump,
# well before the test runner would kill it without clean-up.
JOURNEY_LIMIT=${JOURNEY_LIMIT:-150}
trap 'fail "the journey took longer than $JOURNEY_LIMIT s"' USR1
(
  sleep "$JOURNEY_LIMIT" &
  sleeper=$!
  trap 'kill "$sleeper" 2>/dev/null; exit 0' TERM
  wait "$sleeper" && kill -USR1 $$ 2>/dev/null
) &
JOURNEY_WATCHDOG=$!

# ---- reporting ----

screen() { tm capture-pane -p -t "$JOURNEY_TARGET" 2>/dev/null; }

# Whether the screen shows TEXT. The screen is read whole first: with
# pipefail, a grep -q that stops at the first match could make the capture's
# late write fail, and a shown text look absent.
screen_shows() {
  local now
  now=$(screen)
  [[ $now == *"$1"* ]]
}

dump_screen() {
  echo "---- screen ($JOURNEY_NAME) ----"
  screen | nl -ba -w2 -s'|'
  echo "--------------------------------"
}

fail() {
  echo "FAIL: $JOURNEY_NAME: $*" >&2
  dump_screen >&2
  exit 1
}

journey_pass() { echo "PASS: $JOURNEY_NAME"; }

note() { echo "  - $*"; }

# ---- starting ----

# The terminal type the pane claims: tmux's own where this system knows it.
journey_term() {
  if infocmp tmux-256color >/dev/null 2>&1; then echo tmux-256color; else echo screen; fi
}

# Starts a shell in an 80x25 pane in a fresh directory and runs the program
# there; when it ends the shell prints the exit mark and its status.
journey_start() {
  local binary=$1
  [ -x "$binary" ] || fail "no program at '$binary'"
  JOURNEY_PROGRAM=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
  JOURNEY_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/kithly-journey-XXXXXX") || fail "no temporary directory"
  JOURNEY_DIR=$JOURNEY_ROOT/work
  mkdir "$JOURNEY_DIR" || fail "no working directory"
  if declare -F journey_before >/dev/null; then
    (cd "$JOURNEY_DIR" && journey_before) || fail "the journey's preparation failed"
  fi
  local conf="$JOURNEY_ROOT/tmux.conf"
  cat >"$conf" <<EOF
set -g status off
set -g default-terminal "$(journey_term)"
set -g remain-on-exit on
EOF
  JOURNEY_ENV=(env -u LC_ALL -u LANGUAGE -u KITHLY_PRINTER -u KITHLY_BACKUP_DIR LANG=C.UTF-8 HOME="$JOURNEY_ROOT" PS1='journey$ ')
  if [ -n "${JOURNEY_PRINTER:-}" ]; then JOURNEY_ENV+=(KITHLY_PRINTER="$JOURNEY_PRINTER"); fi
  if [ -n "${JOURNEY_BACKUP_DIR:-}" ]; then JOURNEY_ENV+=(KITHLY_BACKUP_DIR="$JOURNEY_BACKUP_DIR"); fi
  # The pane's shell: no start-up files, no line editing (the terminal mode it
  # sees is the one the program left), job control on, a plain prompt.
  tm -f "$conf" new-session -d -s journey -x 80 -y 25 -c "$JOURNEY_DIR" \
    "${JOURNEY_ENV[@]}" bash --norc --noprofile --noediting -i ||
    fail "tmux could not start"
  journey_run_program
}

# In the pane of JOURNEY_TARGET: waits for the shell and starts the program.
journey_run_program() {
  wait_for_text 'journey$' || fail "no shell prompt"
  # One job for the shell: Ctrl-Z stops all of it, and the mark comes only
  # when the program has really ended.
  type_text "( '$JOURNEY_PROGRAM'${JOURNEY_ARGS:+ $JOURNEY_ARGS}; echo \"$JOURNEY_EXIT_MARK\$?\" )"
  press Enter
}

# A second program in the same directory, in window 1 of the same session
# (another terminal, as a user would open); journey_window 0 or 1 chooses
# which one the keys and checks go to.
journey_start_another() {
  tm new-window -d -t journey:1 -c "$JOURNEY_DIR" \
    "${JOURNEY_ENV[@]}" bash --norc --noprofile --noediting -i || fail "no second window"
  journey_window 1
  journey_run_program
}
journey_window() { JOURNEY_TARGET="journey:$1.0"; }

# ---- keys ----

press() { tm send-keys -t "$JOURNEY_TARGET" "$@" || fail "send-keys $*"; }
type_text() { tm send-keys -t "$JOURNEY_TARGET" -l -- "$1" || fail "send-keys -l $1"; }
press_enter() { press Enter; }
press_esc() { press Escape; }
press_down() { press Down; }
press_up() { press Up; }
press_f2() { press F2; }
press_ctrl_home() { press C-Home; }
press_ctrl_end() { press C-End; }
press_shift_tab() { press BTab; }

# ---- waiting ----

# Waits until the screen shows TEXT (fixed text); false on timeout.
wait_for_text() {
  local text=$1 secs=${2:-$JOURNEY_TIMEOUT}
  local deadline=$((SECONDS + secs))
  while :; do
    screen_shows "$text" && return 0
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}

# Waits until TEXT is no longer on the screen; false on timeout.
wait_for_gone() {
  local text=$1 secs=${2:-$JOURNEY_TIMEOUT}
  local deadline=$((SECONDS + secs))
  while screen_shows "$text"; do
    if [ "$SECONDS" -ge "$deadline" ]; then return 1; fi
    sleep 0.1
  done
  return 0
}

# Waits until the screen has not changed for a while (default 0.5 s).
wait_for_quiet() {
  local quiet=${1:-5} same=0 last now
  local deadline=$((SECONDS + JOURNEY_TIMEOUT))
  last=$(screen)
  while [ "$same" -lt "$quiet" ]; do
    sleep 0.1
    now=$(screen)
    if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; last=$now; fi
    if [ "$SECONDS" -ge "$deadline" ]; then return 1; fi
  done
  return 0
}

# Waits until the screen settles; a screen that never does fails the journey.
settle() { wait_for_quiet "${2:-5}" || fail "the screen does not settle${1:+ $1}"; }

expect_text() { wait_for_text "$1" "${2:-$JOURNEY_TIMEOUT}" || fail "timed out waiting for: $1"; }

# Waits for the program to end; its exit status is then in JOURNEY_STATUS.
JOURNEY_STATUS=""
# The typed command line holds the mark too, without digits after it, and
# the shell shows that line again before the status is echoed: only the mark
# with its digits means the program has ended.
wait_for_exit() {
  local secs=${1:-$JOURNEY_TIMEOUT}
  local deadline=$((SECONDS + secs))
  while :; do
    JOURNEY_STATUS=$(screen | grep -oE -- "${JOURNEY_EXIT_MARK}[0-9]+" | tail -1 | cut -d: -f2)
    [ -n "$JOURNEY_STATUS" ] && return 0
    [ "$SECONDS" -ge "$deadline" ] && fail "the program did not end"
    sleep 0.1
  done
}

# ---- looking ----

# Row N (1-25) of the screen, padded to 80 columns.
screen_row() { screen | sed -n "${1}p" | awk '{ printf "%-80s", $0 }'; }

# Characters of row ROW from column COL (1-based), LEN of them.
screen_at() { local row; row=$(screen_row "$1"); printf '%s' "${row:$(($2 - 1)):$3}"; }

# A tmux pane variable: alternate_on, cursor_flag, keypad_flag, ...
pane_flag() { tm display-message -p -t "$JOURNEY_TARGET" "#{$1}"; }

journey_file() { printf '%s/%s' "$JOURNEY_DIR" "$1"; }

# ---- checks ----

assert_eq() { [ "$1" = "$2" ] || fail "${3:-values differ}: expected '$2', got '$1'"; }
assert_screen_has() { screen_shows "$1" || fail "screen lacks: $1"; }
assert_screen_lacks() { ! screen_shows "$1" || fail "screen shows: $1"; }
assert_at() { assert_eq "$(screen_at "$1" "$2" "${#3}")" "$3" "row $1 column $2"; }
assert_file() { [ -f "$(journey_file "$1")" ] || fail "missing file $1"; }
# The file holds exactly these bytes (given as printf text).
assert_file_bytes() {
  local expected
  expected=$(printf "$2" | od -An -c)
  assert_eq "$(od -An -c <"$(journey_file "$1")")" "$expected" "bytes of $1"
}

# ---- common steps ----

# From the title screen through the picker to the main menu of a family.
# In journey_before: imports the three generations of three_generations.ged
# (John Doe and Mary Roe, married 1925 and divorced 1940; their son Paul and
# his wife Ann Smith, married 1955; their daughter Jane) as family $1.
journey_import_three_generations() {
  cp "$JOURNEY_LIB_DIR/three_generations.ged" family.ged &&
    "$JOURNEY_PROGRAM" import family.ged "$1" >/dev/null
}

journey_open_family() {
  expect_text "Press any key to continue."
  press x
  expect_text "FAMILY:"
  type_text "$1"
  press Enter
  expect_text "Press option wanted - ESC = Quit"
  settle "in the main menu"
}

# From the main menu, option E: DOE, JOHN (1, M) and ROE, MARY (2, F), then
# their son DOE, PAUL (3, M, born 05/06/1930) with his parents typed as
# Ids; back in the main menu.
journey_enter_doe_family() {
  press E
  expect_text "E - ADD Persons"
  type_text "DOE"; press Tab; type_text "JOHN"; press Tab; type_text "M"
  press Escape
  expect_text "ADD a NEW record"
  press A
  expect_text "Id:    2"
  type_text "ROE"; press Tab; type_text "MARY"; press Tab; type_text "F"
  press Escape
  settle
  press A
  expect_text "Id:    3"
  type_text "DOE"; press Tab; type_text "PAUL"; press Tab; type_text "M"
  press Tab; press Tab               # Code, Status
  type_text "1"; press Enter         # father
  type_text "2"; press Enter         # mother
  type_text "05/06/1930"; press Escape
  expect_text "ROE, MARY"
  settle
  press Escape
  expect_text "Press option wanted"
}

# On the report selection screen: report Y by id over all marriages, to
# the printer (P) or a disk file (D).
report_y() {
  type_text "Y"; type_text "I"
  expect_text "Death Date"
  settle "in the limits"
  press Enter; press Enter
  press C-End
  settle "on the output choice"
  type_text "$1"
}

# From the main menu: Esc, the exit screen, and the program's end with
# status 0; the journey has passed.
journey_quit() {
  press Escape
  expect_text "has ended"
  press Enter
  wait_for_exit
  assert_eq "$JOURNEY_STATUS" 0 "exit status"
  journey_pass
}
