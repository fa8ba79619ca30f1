#!/usr/bin/env bash
# cmake --install puts exactly the program, its man page and its documents
# in place, and the installed program runs on its own: no run path into the
# build tree.
# Usage: install_tree_test.sh SOURCE_DIR BUILD_DIR KITHLY
set -euo pipefail
src=$1
build=$2
kithly=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
DESTDIR=$tmp/root cmake --install "$build" --prefix /usr >/dev/null
failed=0
fail() {
  echo "$1" >&2
  failed=1
}

expected=$(printf '%s\n' usr/bin/kithly usr/share/doc/kithly/LICENSE usr/share/doc/kithly/README.md \
  usr/share/man/man1/kithly.1)
installed=$(cd "$tmp/root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$expected" ] || fail "installed:
$installed
expected:
$expected"
[ -x "$tmp/root/usr/bin/kithly" ] || fail "usr/bin/kithly is not executable"
cmp -s "$src/man/kithly.1" "$tmp/root/usr/share/man/man1/kithly.1" || fail "the installed man page differs"
cmp -s "$src/LICENSE" "$tmp/root/usr/share/doc/kithly/LICENSE" || fail "the installed LICENSE differs"

if readelf -d "$tmp/root/usr/bin/kithly" | grep -E 'RPATH|RUNPATH'; then fail "the installed program has a run path"; fi
if ldd "$tmp/root/usr/bin/kithly" | grep -F "$build"; then fail "the installed program loads from the build tree"; fi
# Run from elsewhere, so that nothing is found through the current folder.
version=$(cd "$tmp" && "$tmp/root/usr/bin/kithly" --version)
[ "$version" = "$("$kithly" --version)" ] || fail "the installed program says '$version'"
exit $failed
