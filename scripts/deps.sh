#!/usr/bin/env bash
# Makes sure the Debian packages KITHLY needs are present: with "run", those
# that building and running the program need (scripts/run.sh); with "test"
# (the default), those and the ones the tests need too (scripts/test.sh).
# As root the missing ones are installed; otherwise they are named and the
# script fails.
set -euo pipefail
# Cairo and the DejaVu fonts draw the PDFs and charts; libarchive writes and
# reads the backups.
run_packages=(g++ cmake ninja-build pkg-config libncurses-dev libcairo2-dev fonts-dejavu-core libarchive-dev)
# GoogleTest and Google Benchmark; tmux and the locales for the journeys;
# clang and its sanitizer and fuzzer runtimes for the fuzz build;
# poppler-utils (pdftotext, pdfinfo, pdffonts) lets the tests read the PDFs
# back; man-db checks the man page; dpkg-dev (dpkg-shlibdeps) and file let
# CPack work out the Debian package's dependencies.
test_packages=(libgtest-dev googletest libbenchmark-dev tmux locales clang libclang-rt-dev poppler-utils man-db
  dpkg-dev file)
case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "Usage: deps.sh [run | test]" >&2
    exit 2
    ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi
