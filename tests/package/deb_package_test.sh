#!/usr/bin/env bash
# cpack -G DEB makes the package kithly: the project's version, the run-time
# dependencies dpkg-shlibdeps finds plus the fonts, and the program, man page
# and documents under /usr, owned by root.
# Usage: deb_package_test.sh SOURCE_DIR BUILD_DIR KITHLY
set -euo pipefail
build=$2
kithly=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1 || {
  cat "$tmp/cpack.log" >&2
  exit 1
}
version=$("$kithly" --version)
version=${version#KITHLY }
deb=$tmp/kithly_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "no $deb; cpack made: $(ls "$tmp")" >&2; exit 1; }
failed=0
fail() {
  echo "$1" >&2
  failed=1
}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kithly ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Maintainer)" = "The KITHLY authors" ] || fail "Maintainer: $(field Maintainer)"
[ "$(field Section)" = misc ] || fail "Section: $(field Section)"
# Read whole first: under pipefail a reader that stops early could fail the
# pipe.
description=$(field Description)
[[ ${description%%$'\n'*} == *genealogy* ]] || fail "Description: $description"
# The libraries come from dpkg-shlibdeps (each with a version bound), the
# fonts from the one dependency named by hand.
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//')
for package in libc6 libstdc++6 libncursesw6 libtinfo6 libcairo2; do
  grep -qxE "${package//+/\\+} \(>= [^)]+\)" <<<"$depends" || fail "Depends has no versioned $package: $(field Depends)"
done
grep -qx fonts-dejavu-core <<<"$depends" || fail "Depends has no fonts-dejavu-core: $(field Depends)"

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/kithly ./usr/share/man/man1/kithly.1 ./usr/share/doc/kithly/README.md \
  ./usr/share/doc/kithly/LICENSE; do
  grep -qE " $path$" <<<"$contents" || fail "the package has no $path"
done
grep -qE '^-rwxr-xr-x root/root .* \./usr/bin/kithly$' <<<"$contents" || fail "usr/bin/kithly: $contents"
outside=$(awk '{ print $6 }' <<<"$contents" | grep -vE '^\./(usr/?.*)?$' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
if awk '{ print $2 }' <<<"$contents" | grep -vx root/root; then fail "files not owned by root"; fi

dpkg-deb -x "$deb" "$tmp/root"
[ "$(cd "$tmp" && "$tmp/root/usr/bin/kithly" --version)" = "KITHLY $version" ] || fail "the packaged program does not run"
exit $failed
