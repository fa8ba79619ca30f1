#!/usr/bin/env bash
# Builds KITHLY, without its tests, and starts it in ./families (family files
# live there).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" run
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKITHLY_TESTS=OFF >/dev/null
cmake --build "$root/build-release" --target kithly
mkdir -p "$root/families"
cd "$root/families"
exec "$root/build-release/kithly" "$@"
