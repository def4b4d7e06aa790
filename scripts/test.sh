#!/usr/bin/env bash
# Builds all three targets and runs every test: host natively (sanitizers on),
# win64 under Wine in a fresh prefix on a virtual display when none is given.
# win32 builds the programs only: this kernel runs no 32-bit code.
#   scripts/test.sh            everything
#   STATION_KEEP_PREFIX=1      reuse the Wine prefix of the last run (saves about 20 s)
# One line per stage; each stage's output goes to a log under build/logs, and a
# failing stage shows the part of its log that says why.
#
# The win64 build comes first: its tests are the longest stage. The dependency
# builds are steps of the win64 and win32 builds (once per machine); on four
# cores or more both start at once, and the Wine tests that need no dependency
# library run while win64's is still at work. The Wine sessions are made while
# win64 compiles, the host build runs beside it at a lower priority, and the
# win32 programs, the host tests and the fuzz runs fill the time the Wine tests
# spend waiting for windows and timers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
logs=$root/build/logs
mkdir -p "$logs"

started=$SECONDS
stage_start=$SECONDS
stage() { stage_start=$SECONDS; echo "== $*"; }
took() { echo "   ($((SECONDS - stage_start)) s)"; }
show_failure() { # log
  local log=$1
  echo "   (whole output: $log)" >&2
  if grep -q '^FAILED: ' "$log"; then sed -n '/^FAILED: /,$p' "$log" | head -n 80 >&2; else tail -n 60 "$log" >&2; fi
}
run_logged() { # log command...
  local log=$1; shift
  if ! "$@" >"$log" 2>&1; then
    echo "FAILED: $*" >&2
    show_failure "$log"
    exit 1
  fi
}
# Configured once; later the build itself reconfigures when a build file changed.
needs_configure() { [ ! -f "build/$1/build.ninja" ] || [ CMakePresets.json -nt "build/$1/CMakeCache.txt" ]; }
configure_and_build() { # target [nice [build arguments...]]
  local target=$1 run=()
  [ -z "${2:-}" ] || run=(nice -n 10)
  shift $(($# < 2 ? $# : 2))
  if needs_configure "$target"; then "${run[@]}" cmake --preset "$target" || return 1; fi
  "${run[@]}" cmake --build --preset "$target" -j "$jobs" "$@"
}

# Background stages: each writes its log and, when it ends, its status and time.
declare -A bg_pid bg_log
background() { # name log command...
  local name=$1 log=$2; shift 2
  rm -f "$logs/$name.status"
  ( s=$SECONDS; rc=0; "$@" >"$log" 2>&1 || rc=$?
    echo "$rc $((SECONDS - s))" >"$logs/$name.status" ) &
  bg_pid[$name]=$!
  bg_log[$name]=$log
}
# Waits for a background stage; says how it ended; false when it failed.
finish() { # name what
  local name=$1 what=$2 rc secs
  # Polled: a stage started by this shell may be waited for from a subshell.
  while [ ! -f "$logs/$name.status" ] && kill -0 "${bg_pid[$name]}" 2>/dev/null; do sleep 1; done
  [ -f "$logs/$name.status" ] || echo "1 0" >"$logs/$name.status"
  read -r rc secs <"$logs/$name.status"
  if [ "$rc" -eq 0 ]; then
    echo "== $what: done ($secs s; log: ${bg_log[$name]#$root/})"
  else
    echo "== $what: FAILED after $secs s" >&2
    show_failure "${bg_log[$name]}"
    return 1
  fi
}

stage "setup (packages)"
scripts/setup.sh
took

jobs=$(nproc)
winedir=$root/build/win64/wine
# Under set -e a failing command in the trap would become the run's status (a
# background stage already ended makes kill fail): keep the status the run had.
on_exit() {
  local rc=$?
  kill $(jobs -p) 2>/dev/null || true
  "$root/scripts/wine-env.sh" stop "$winedir" || true
  exit "$rc"
}
trap on_exit EXIT
"$root/scripts/wine-env.sh" stop "$winedir"
[ -n "${STATION_KEEP_PREFIX:-}" ] || rm -rf "$winedir/prefix" "$winedir"/s[0-9]*
rm -f "$winedir/restarts.log"
# The tree's own session, then the further ones the tests may use side by side
# (as many as the win64 configure wrote into wine-sessions.json), each a copy.
wine_sessions() {
  "$root/scripts/wine-env.sh" start "$winedir" || return 1
  local sessions_file=$root/build/win64/wine-sessions.json n k pids=()
  for _ in $(seq 600); do [ -f "$sessions_file" ] && break; sleep 1; done
  n=$(grep -o '"id"' "$sessions_file" 2>/dev/null | wc -l)
  for ((k = 1; k < n; k++)); do "$root/scripts/wine-env.sh" start "$winedir/s$k" & pids+=($!); done
  for p in "${pids[@]}"; do wait "$p" || return 1; done
}
background wine "$logs/wine-session.log" wine_sessions

# The win64 build is what the longest stage (its tests) waits for: it starts at
# once, and builds libpng, libgd, pixman and cairo into the machine's cache the
# first time (only what uses them waits). The host build runs beside it at a
# lower priority; the host tests, the fuzz runs and the win32 build run beside
# the win64 tests, which spend most of their time waiting for windows and timers.
background hostbuild "$logs/build-host.log" configure_and_build host nice
# On four cores or more, win32's dependency step (its own libpng, libgd, pixman
# and cairo; configure scripts, mostly forks) starts now too: after the win64
# build it was the longest part of the win32 build, which ended last (a cold
# 8-core run 16.0 min before, 14.8 after). On fewer cores every stage is
# compute and it would only delay the win64 build (2 cores: 22.6 min, 26.6
# with it).
early=""
if [ "$jobs" -ge 4 ]; then
  background win32deps "$logs/build-win32-deps.log" configure_and_build win32 nice --target station_deps
  # On four cores or more the Wine tests that need none of the four libraries
  # (ctest label "early": most of them) run while win64's dependency step is
  # still at work; that step runs on its own from the start, and the rest of
  # the win64 build and its tests follow it. On fewer cores the tests would
  # only take the cores the build needs.
  early=1
  background win64deps "$logs/build-win64-deps.log" "$root/scripts/build-deps.sh" win64
fi

stage "build win64 (log: build/logs/build-win64.log)"
if [ -n "$early" ]; then
  run_logged "$logs/build-win64.log" configure_and_build win64 "" --target station_early_tests
else
  run_logged "$logs/build-win64.log" configure_and_build win64
fi
took
finish wine "Wine sessions (session logs: build/win64/wine)" || exit 1
if [ -n "$early" ]; then
  win64_rest() {
    finish win64deps "dependency step, win64 (from the start)" || return 1
    configure_and_build win64
  }
  background win64rest "$logs/build-win64-rest.log" win64_rest
fi

failed=""
win32_programs() {
  [ -z "${bg_pid[win32deps]:-}" ] || finish win32deps "dependency step, win32 (from the start)" || return 1
  configure_and_build win32 nice
}
background win32 "$logs/build-win32.log" win32_programs
host_tests() {
  finish hostbuild "build host" >/dev/null 2>&1 || { echo "the host build failed"; return 1; }
  ctest --preset host -j "$jobs" --output-on-failure || return 1
  "$root/fuzz/run.sh" "$root/build/host"
}
background hosttests "$logs/test-host.log" host_tests

# Under Wine a test shares a desktop, registry or service manager only by
# taking a whole session (RESOURCE_GROUPS session:1, as station_test gives
# it): a RESOURCE_LOCK alone lets it run in session 0 beside the test that
# was handed that session. A plain add_test has to say so itself.
if grep -rl --include=CTestTestfile.cmake --exclude-dir=wine RESOURCE_LOCK "$root/build/win64" >&2; then
  echo "   these test files lock by name; a test under Wine takes a session instead (RESOURCE_GROUPS session:1)" >&2
  failed+=" win64"
fi
win64_tests() { # log [ctest arguments...]
  local log=$1; shift
  # ctest lists each program's tests under Wine one program after the other; a
  # start under Wine is mostly waiting, so list them side by side first (a
  # program not built yet only leaves a note, read again by the next pass).
  find "$root/build/win64" -path "$winedir" -prune -o -name '*_include.cmake' -print0 |
    xargs -0 -r -n1 -P "$((jobs * 2))" cmake -P >>"$logs/list-win64.log" 2>&1 || true
  if ctest --preset win64 -j "$jobs" --output-on-failure "$@" >"$log" 2>&1; then
    grep -E '^[0-9]+% tests passed' "$log" | sed 's/^/   /'
  else
    failed+=" win64"
    sed -n '/tests passed\|The following tests FAILED/,$p' "$log" >&2
    grep -B2 -A40 -E '^\s*[0-9]+/[0-9]+ Test +#[0-9]+: .*\*\*\*(Failed|Timeout|Exception)' "$log" |
      head -n 200 >&2 || true
  fi
}
: >"$logs/list-win64.log"
if [ -z "$failed" ] && [ -n "$early" ]; then
  stage "test win64, what needs no dependency library (Wine; log: build/logs/test-win64-early.log)"
  win64_tests "$logs/test-win64-early.log" -L early
  took
  if finish win64rest "build win64, the rest (beside those tests)"; then
    stage "test win64, the rest (Wine; log: build/logs/test-win64.log)"
    win64_tests "$logs/test-win64.log" -LE early
  else
    failed+=" win64"
  fi
elif [ -z "$failed" ]; then
  stage "test win64 (Wine; log: build/logs/test-win64.log)"
  win64_tests "$logs/test-win64.log"
fi
# Starts Wine ended before the program ran, each run again (cmake/wine-run.sh).
if [ -s "$winedir/restarts.log" ]; then
  echo "   Wine ended $(wc -l <"$winedir/restarts.log") program start(s) before the program ran; each ran again" \
       "(build/win64/wine/restarts.log)"
fi
took

finish hostbuild "build host (beside the win64 build)" || failed+=" host"
finish hosttests "test host and fuzz" || failed+=" host"
grep -E '^[0-9]+% tests passed' "$logs/test-host.log" | sed 's/^/   /' || true
finish win32 "build win32 (programs)" || failed+=" win32"

echo "== done in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s"
if [ -n "$failed" ]; then
  echo "failed:$failed" >&2
  exit 1
fi
