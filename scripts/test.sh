#!/usr/bin/env bash
# Builds all three targets and runs every test: host natively (sanitizers on),
# win64 under Wine in a fresh prefix on a virtual display when none is given.
# win32 is compiled and linked only: this kernel runs no 32-bit code.
#   scripts/test.sh            everything
#   STATION_KEEP_PREFIX=1      reuse the Wine prefix of the last run
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"

jobs=$(nproc)
for t in host win64 win32; do
  echo "== build $t"
  cmake --preset "$t" >"build-$t.configure.log" 2>&1 || { cat "build-$t.configure.log"; exit 1; }
  rm -f "build-$t.configure.log"
  cmake --build --preset "$t" -j "$jobs"
done

echo "== test host"
ctest --preset host -j "$jobs"
echo "== fuzz host (when clang is there)"
"$root/fuzz/run.sh" "$root/build/host"

echo "== test win64 (Wine)"
winedir=$root/build/win64/wine
[ -n "${STATION_KEEP_PREFIX:-}" ] || rm -rf "$winedir/prefix"
trap '"$root/scripts/wine-env.sh" stop "$winedir"' EXIT
"$root/scripts/wine-env.sh" stop "$winedir"
"$root/scripts/wine-env.sh" start "$winedir"
ctest --preset win64 -j "$jobs"
