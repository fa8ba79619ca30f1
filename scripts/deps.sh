#!/usr/bin/env bash
# Makes sure the Debian packages KITHLY builds and tests with are present.
# As root the missing ones are installed; otherwise they are named and the
# script fails.
set -euo pipefail
# Cairo and the DejaVu fonts draw the PDFs and charts; poppler-utils
# (pdftotext, pdfinfo, pdffonts) lets the tests read the PDFs back.
# libarchive writes and reads the backups of a family (.tar.gz).
packages=(g++ cmake ninja-build pkg-config libncurses-dev libgtest-dev googletest libbenchmark-dev tmux locales clang libclang-rt-dev libcairo2-dev fonts-dejavu-core poppler-utils libarchive-dev)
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
