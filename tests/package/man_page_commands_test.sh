#!/usr/bin/env bash
# The man page keeps up with the program: every command of the usage text
# has its synopsis line and its heading in the page, every option the usage
# text names is in the page, and the page's version is the program's.
# Usage: man_page_commands_test.sh SOURCE_DIR BUILD_DIR KITHLY
set -euo pipefail
page=$1/man/kithly.1
kithly=$3
usage=$("$kithly" --help)
text=$(groff -man -Tascii -P-cbou -rLL=250n -rHY=0 "$page")
synopsis=$(sed -n '/^SYNOPSIS$/,/^[A-Z]/p' <<<"$text")
failed=0
fail() {
  echo "$1" >&2
  failed=1
}

# The usage lines are "kithly [...] COMMAND ..." once the bracketed options
# are taken out; the first form has no command.
commands=$(grep -E '^(Usage:)? *kithly ' <<<"$usage" | sed -E ':a; s/\[[^][]*\]//; ta' |
  awk '{ for (i = 1; i < NF; i++) if ($i == "kithly") { print $(i + 1); break } }' | grep -E '^[a-z]+$' || true)
[ -n "$commands" ] || fail "no command found in the usage text: $usage"
for command in $commands; do
  grep -qE "^ *kithly( \[[^]]*\])* $command( |$)" <<<"$synopsis" || fail "no synopsis line for '$command'"
  grep -qE "^   $command( |$)" <<<"$text" || fail "no heading for '$command' in COMMANDS"
done

options=$(grep -oE '(^|[][ |(])--?[a-z][a-z-]*' <<<"$usage" | sed -E 's/^[][ |(]//' | sort -u)
[ -n "$options" ] || fail "no option found in the usage text"
for option in $options; do
  grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$text" || fail "the page does not name option '$option'"
done

version=$(sed -n 's/^\.TH [^ ]* [^ ]* [^ ]* "\([^"]*\)".*/\1/p' "$page")
[ "$version" = "$("$kithly" --version)" ] || fail "the page is of '$version', the program is '$("$kithly" --version)'"
exit $failed
