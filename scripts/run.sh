#!/usr/bin/env bash
# Builds the win64 programs and runs one under Wine:
#   scripts/run.sh [program] [arguments...]
# The program defaults to the scheduler's list window (the harness window while
# the scheduler is not built). On $DISPLAY the program runs until it is closed;
# without a display it runs on a virtual one for a few seconds, and a
# screenshot is saved to build/screenshot.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh" >/dev/null
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j "$(nproc)" >/dev/null

bin=$root/build/win64/bin
prog=${1:-}
[ $# -eq 0 ] || shift
if [ -z "$prog" ]; then
  if [ -f "$bin/scheduler.exe" ]; then prog=scheduler; else prog=harnesswindow; fi
fi
exe=$bin/${prog%.exe}.exe
[ -f "$exe" ] || { echo "no program $exe; built are: $(cd "$bin" && ls *.exe | tr '\n' ' ')" >&2; exit 1; }

winedir=$root/build/win64/wine-show
export WINEPREFIX=$winedir/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ -n "${DISPLAY:-}" ]; then
  "$root/scripts/wine-env.sh" start "$winedir"
  ( cd "$bin" && /usr/lib/wine/wine64 "$exe" "$@" >"$winedir/program.log" 2>&1 ) || true
  "$root/scripts/wine-env.sh" stop "$winedir"
  exit 0
fi

trap '"$root/scripts/wine-env.sh" stop "$winedir"' EXIT
STATION_FORCE_XVFB=1 "$root/scripts/wine-env.sh" start "$winedir"
export DISPLAY=$(cat "$winedir/display")
( cd "$bin" && exec /usr/lib/wine/wine64 "$exe" "$@" >"$winedir/program.log" 2>&1 ) &
pid=$!
sleep "${STATION_SHOT_DELAY:-6}"
shot=$root/build/screenshot.png
xwd -root -display "$DISPLAY" | convert xwd:- "$shot"
echo "screenshot: $shot"
kill "$pid" 2>/dev/null || true
