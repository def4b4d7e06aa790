#!/usr/bin/env bash
# Runs one Windows program under Wine for CTest:  wine-run.sh <wine dir> <program> [args...]
# Output goes to files and is copied out afterwards: Wine's background
# processes inherit open pipes and would keep ctest waiting for ever.
set -uo pipefail
dir=$1; shift
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-session.sh"
dir=$(station_wine_session "$dir")
dir=$(cd "$dir" 2>/dev/null && pwd || echo "$dir")
# A session that was started is used as it is: asking its server whether it is
# up cost a third of each test's start.
if [ ! -f "$dir/server.up" ] || [ ! -f "$dir/prefix/.station-ready" ] || [ ! -f "$dir/display" ]; then
  # Never with this script's output: the server and services it starts would
  # hold ctest's pipe open after the test has ended.
  log=$(mktemp)
  if ! "$here/../scripts/wine-env.sh" ensure "$dir" </dev/null >"$log" 2>&1; then
    cat "$log" >&2; rm -f "$log"
    echo "wine-run: the Wine session in $dir cannot be started" >&2; exit 1
  fi
  rm -f "$log"
  dir=$(cd "$dir" && pwd)
fi
export WINEPREFIX=$dir/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
export DISPLAY=$(cat "$dir/display")
out=$(mktemp "$dir/run.XXXXXX")
started=$(date +%s%N)
/usr/lib/wine/wine64 "$@" >"$out.out" 2>"$out.err" </dev/null
rc=$?
cat "$out.out"
cat "$out.err" >&2
# A program that ends badly without a word (ended from outside, or never
# started) would otherwise leave nothing to go on.
if [ "$rc" -ne 0 ] && [ ! -s "$out.out" ] && [ ! -s "$out.err" ]; then
  echo "wine-run: $1 ended with exit status $rc after $(( ($(date +%s%N) - started) / 1000000 )) ms and wrote nothing" >&2
fi
rm -f "$out" "$out.out" "$out.err"
exit $rc
