#!/usr/bin/env bash
# Runs one Windows program under Wine for CTest (and scripts/run.sh):
#   wine-run.sh <wine dir> <program> [args...]
# Output goes to files and is copied out afterwards: Wine's background
# processes inherit open pipes and would keep ctest waiting for ever.
set -uo pipefail
dir=$1; shift
tree=$dir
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
run() { /usr/lib/wine/wine64 "$@" >"$out.out" 2>"$out.err" </dev/null; }
ms_since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
started=$(date +%s%N)
run "$@"
rc=$?
# Under load Wine now and then ends a program it is starting with status 1
# before the program's first line has run (a GoogleTest program always writes;
# one that ends by itself flushes what it wrote). That is no result of the
# test: it runs once more, and the tree's restarts.log says so (scripts/test.sh
# reports it).
took=$(ms_since "$started")
if [ "$rc" -eq 1 ] && [ ! -s "$out.out" ] && [ ! -s "$out.err" ] && [ "$took" -lt 2000 ]; then
  echo "$(date '+%F %T') $* ${CTEST_RESOURCE_GROUP_0_SESSION:+(session ${CTEST_RESOURCE_GROUP_0_SESSION#id:}) }ended with status 1 after $took ms without a word; started again" >>"$tree/restarts.log"
  started=$(date +%s%N)
  run "$@"
  rc=$?
fi
cat "$out.out"
cat "$out.err" >&2
# A program that ends badly without a word (ended from outside, or never
# started) would otherwise leave nothing to go on.
if [ "$rc" -ne 0 ] && [ ! -s "$out.out" ] && [ ! -s "$out.err" ]; then
  echo "wine-run: $1 ended with exit status $rc after $(ms_since "$started") ms and wrote nothing" >&2
fi
rm -f "$out" "$out.out" "$out.err"
exit $rc
