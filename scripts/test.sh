#!/usr/bin/env bash
# Builds all three targets and runs every test: host natively (sanitizers on),
# win64 under Wine in a fresh prefix on a virtual display when none is given.
# win32 is compiled and linked only: this kernel runs no 32-bit code.
#   scripts/test.sh            everything
#   STATION_KEEP_PREFIX=1      reuse the Wine prefix of the last run (saves about 20 s)
# One line per stage; each stage's output goes to a log under build/logs, and a
# failing stage shows the part of its log that says why.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
logs=$root/build/logs
mkdir -p "$logs"

started=$SECONDS
stage_start=$SECONDS
stage() { stage_start=$SECONDS; echo "== $*"; }
took() { echo "   ($((SECONDS - stage_start)) s)"; }
run_logged() { # log command...
  local log=$1; shift
  if ! "$@" >"$log" 2>&1; then
    echo "FAILED: $*" >&2
    echo "   (whole output: $log)" >&2
    if grep -q '^FAILED: ' "$log"; then sed -n '/^FAILED: /,$p' "$log" | head -n 80 >&2; else tail -n 60 "$log" >&2; fi
    exit 1
  fi
}
# Configured once; later the build itself reconfigures when a build file changed.
needs_configure() { [ ! -f "build/$1/build.ninja" ] || [ CMakePresets.json -nt "build/$1/CMakeCache.txt" ]; }

stage "setup (packages)"
scripts/setup.sh
took

jobs=$(nproc)
for t in host win64 win32; do
  if [ "$t" != host ]; then
    # libpng and libgd, built once per machine into a cache (about 1 min the first time).
    scripts/build-deps.sh "$t" >/dev/null
  fi
  if needs_configure "$t"; then
    stage "configure $t (log: build/logs/configure-$t.log)"
    run_logged "$logs/configure-$t.log" cmake --preset "$t"
    took
  fi
  stage "build $t (log: build/logs/build-$t.log)"
  run_logged "$logs/build-$t.log" cmake --build --preset "$t" -j "$jobs"
  took
done

failed=""
stage "test host"
ctest --preset host -j "$jobs" --output-on-failure || failed+=" host"
took
stage "fuzz host (when clang is there)"
"$root/fuzz/run.sh" "$root/build/host" || failed+=" fuzz"
took

stage "test win64 (Wine; session log: build/win64/wine)"
winedir=$root/build/win64/wine
trap '"$root/scripts/wine-env.sh" stop "$winedir"' EXIT
"$root/scripts/wine-env.sh" stop "$winedir"
[ -n "${STATION_KEEP_PREFIX:-}" ] || rm -rf "$winedir/prefix"
"$root/scripts/wine-env.sh" start "$winedir"
ctest --preset win64 -j "$jobs" --output-on-failure || failed+=" win64"
took

echo "== done in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s"
if [ -n "$failed" ]; then
  echo "tests failed:$failed" >&2
  exit 1
fi
