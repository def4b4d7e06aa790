#!/usr/bin/env bash
# Builds the win64 programs and runs one under Wine in a station folder:
#   scripts/run.sh [--dir <folder>] [program] [arguments...]
# The program defaults to the scheduler (the harness window while the
# scheduler is not built). It runs in the demo station folder build/demo,
# filled from the sample files of the tests (series files, settings, a day of
# light curves, overview spectra, an Events folder, the installer's kit), with a copy of the program
# beside them as a station keeps it; --dir runs the built program in a folder of your own instead.
# On $DISPLAY the program runs until it is closed. Without a display it runs on
# a virtual one until its window has settled: what the window shows is printed,
# a screenshot is saved to build/screenshot.png, and the program is closed.
#   STATION_NO_BUILD=1     run what is built, without set-up and build
#   STATION_DEMO_DIR=dir   another demo folder (created and filled as build/demo)
#   STATION_RUN_HEADLESS=1 the virtual display even when $DISPLAY is set
#   STATION_SHOT=file      where the screenshot goes (and STATION_REPORT=file the
#                          window's report, default build/logs/window.txt)
#   STATION_BUILD_DIR=dir  run the programs of another win64 tree (default build/win64;
#                          STATION_WINE_DIR, default build/win64/wine, its Wine session)
#   STATION_RUN_UNTIL=file without a display, wait up to a minute for the program
#                          to write this file (relative to its folder) before the
#                          screenshot; dailycurves in the demo folder waits for
#                          Images/LightcurvesVESK.png unless this names another
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
. scripts/progress.sh
logs=$root/build/logs
mkdir -p "$logs"

failed() { # log command...
  local log=$1; shift
  echo "FAILED: $*" >&2
  echo "   (whole output: $log)" >&2
  if grep -q '^FAILED: ' "$log"; then sed -n '/^FAILED: /,$p' "$log" | head -n 80 >&2; else tail -n 60 "$log" >&2; fi
  exit 1
}
run_logged() { # log command...
  "${@:2}" >"$1" 2>&1 || failed "$@"
}
# The same for a long step, saying how far it has come meanwhile.
run_logged_progress() { # label log command...
  local label=$1; shift
  "${@:2}" >"$1" 2>&1 &
  local pid=$!
  progress_of "$label" "$1" $pid
  wait $pid || failed "$@"
}

own_dir=""
if [ "${1:-}" = "--dir" ]; then
  own_dir=${2:?--dir needs a folder}
  [ -d "$own_dir" ] || { echo "run: no folder $own_dir" >&2; exit 1; }
  own_dir=$(cd "$own_dir" && pwd)
  shift 2
fi

if [ -z "${STATION_NO_BUILD:-}" ]; then
  scripts/setup.sh
  scripts/build-deps.sh win64 >/dev/null
  if [ ! -f build/win64/build.ninja ] || [ CMakePresets.json -nt build/win64/CMakeCache.txt ]; then
    echo "run: configuring win64 (log: build/logs/configure-win64.log)"
    run_logged "$logs/configure-win64.log" cmake --preset win64
  fi
  # A tree that never built compiles everything; later builds only what changed.
  if [ -f build/win64/.ninja_log ]; then
    echo "run: building win64 (log: build/logs/build-win64.log)"
  else
    echo "run: building win64 for the first time: 2.5-8 min on 2 cores (log: build/logs/build-win64.log)"
  fi
  run_logged_progress "run: building win64" "$logs/build-win64.log" cmake --build --preset win64 -j "$(nproc)"
fi

build=${STATION_BUILD_DIR:-$root/build/win64}
bin=$build/bin
prog=${1:-}
[ $# -eq 0 ] || shift
if [ -z "$prog" ]; then
  if [ -f "$bin/scheduler.exe" ]; then prog=scheduler; else prog=harnesswindow; fi
fi
exe=$bin/${prog%.exe}.exe
[ -f "$exe" ] || { echo "run: no program $exe; built are: $(cd "$bin" && ls -- *.exe | tr '\n' ' ')" >&2; exit 1; }

# The demo station: the tests' fixtures. Files already there stay (events made
# in the scheduler, settings edited by hand); delete the folder to start afresh.
fill_demo() {
  local d=$1
  mkdir -p "$d/Events" "$d/Images" "$d/LightCurves"
  cp -n tests/support/demo/station/*.cfg "$d/"
  cp -n stationtools/planner/tests/data/sun/PLANETS.NDX stationtools/planner/tests/data/sun/PLANETS.DAT "$d/"
  cp -n scheduler/core/tests/data/Events/*.INI "$d/Events/"
  # A day's light curves named for today on every run (local time, as Wine's
  # clock), so that a run on a later day finds its day too: the SFU file that
  # dailycurves plots and the ADU file that fluxview lists first. A file of the
  # day already there (the user's own) is kept.
  local today
  today=$(date +%Y%m%d)
  cp -n stationtools/viewers/dailycurves/tests/data/LCfixture_SFU.txt "$d/LightCurves/LC${today}_SFU_VESK.txt"
  cp -n stationtools/viewers/fluxview/tests/data/LC20261214_ADU_VESK.txt "$d/LightCurves/LC${today}_ADU_VESK.txt"
}
if [ -n "$own_dir" ]; then
  folder=$own_dir
  run_exe=$exe
else
  folder=${STATION_DEMO_DIR:-$root/build/demo}
  mkdir -p "$folder"
  folder=$(cd "$folder" && pwd)
  fill_demo "$folder"
  # Beside its files, as on a station (the scheduler keeps its Events folder beside its program).
  cp -f "$exe" "$folder/"
  run_exe=$folder/$(basename "$exe")
fi
echo "run: $(basename "$run_exe") in $folder"

winpath() { local p=$1; echo "Z:${p//\//\\}"; }

# The tests' Wine session; left running when it was running before.
winedir=${STATION_WINE_DIR:-$root/build/win64/wine}
export WINEPREFIX=$winedir/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
was_up=""
[ -f "$winedir/server.up" ] && /usr/lib/wine/wineserver64 -k0 2>/dev/null && was_up=1
user_display=${DISPLAY:-}
[ -z "${STATION_RUN_HEADLESS:-}" ] || user_display=""
if [ -z "$was_up" ]; then
  if [ -f "$winedir/prefix/.station-ready" ]; then
    echo "run: starting the Wine session (log: $logs/wine-start.log)"
  else
    echo "run: starting the Wine session and making its prefix, about 30 s (log: $logs/wine-start.log)"
  fi
  run_logged "$logs/wine-start.log" env STATION_FORCE_XVFB=${STATION_RUN_HEADLESS:-} scripts/wine-env.sh ensure "$winedir"
  trap '"$root/scripts/wine-env.sh" stop "$winedir" || true' EXIT
fi
# The overview spectra of the bandlister tests, written by their own generator
# (13201 points each, too large to keep in the repository), where bandlister
# (params.cfg's [ovspath]) and scopeview (the folder it starts in) look.
# Through the tests' runner, which starts it once more when Wine ended the
# start before it ran; $winedir is already the session to use.
if [ -z "$own_dir" ] && ! compgen -G "$folder/OVS*.prn" >/dev/null; then
  run_logged "$logs/ovs-fixtures.log" env -u CTEST_RESOURCE_GROUP_0_SESSION \
    "$root/cmake/wine-run.sh" "$winedir" "$bin/ovs_fixtures.exe" "$(winpath "$folder")"
fi
# The kit that stationsetup's Install copies (the folders beside it), the one
# its tests install from: a file or two in each folder, shellpin and the
# upload script's template, written by the tests' own kit maker.
if [ -z "$own_dir" ] && [ ! -f "$folder/Tools/shellpin.exe" ]; then
  run_logged "$logs/kit-fixtures.log" env -u CTEST_RESOURCE_GROUP_0_SESSION \
    "$root/cmake/wine-run.sh" "$winedir" "$bin/kit_fixtures.exe" "$(winpath "$folder")"
fi
program_log=$logs/program.log

# shellpin is a console tool that shows no window: it prints what it did and
# ends with exit code 1 after every run, whether it made the shortcut or not
# (0 only when the system's COM did not start), so the shortcut it was asked
# for (-z:) is looked for.
run_shellpin() {
  local target="" shortcut="" arg
  for arg in "$@"; do
    [ ${#arg} -gt 3 ] || continue
    case "${arg:0:2}" in
      -q|-Q|/q|/Q) target=${arg:3} ;;
      -z|-Z|/z|/Z) shortcut=${arg:3} ;;
    esac
  done
  # Where it lies for Linux: a relative name is taken from the folder it runs in,
  # or from a folder target, which shellpin makes its current folder.
  local win=$shortcut unix="" before=""
  if [ -n "$shortcut" ] && [[ ! $shortcut =~ ^([A-Za-z]:|[\\/]) ]]; then
    if [[ $target == *\\ ]]; then win=$target$shortcut; else win=$(winpath "$folder")\\$shortcut; fi
  fi
  local display=${user_display:-$(cat "$winedir/display")}
  if [ -n "$win" ]; then
    DISPLAY=$display /usr/lib/wine/wine64 winepath -u "$win" >"$logs/winepath.txt" 2>/dev/null || true
    unix=$(head -n 1 "$logs/winepath.txt")
    [ -z "$unix" ] || [ ! -e "$unix" ] || before=$(date -r "$unix" +%s%N)
  fi
  local rc=0
  ( cd "$folder" && DISPLAY=$display /usr/lib/wine/wine64 "$run_exe" "$@" >"$program_log" 2>&1 ) || rc=$?
  sed 's/^/   /' "$program_log"
  case $rc in
    0) echo "run: shellpin could not start the system's COM (exit code 0): no shortcut made" >&2; exit 1 ;;
    1) ;;
    *) echo "run: shellpin ended with exit code $rc (its own are 1 after a run, 0 when COM failed)" >&2; exit 1 ;;
  esac
  if [ -z "$shortcut" ]; then
    echo "run: shellpin was given no shortcut to make (-z:<file>); see its usage above" >&2
    exit 1
  fi
  if [ -n "$unix" ] && [ -e "$unix" ] && [ "$(date -r "$unix" +%s%N)" != "$before" ]; then
    echo "run: shellpin made the shortcut $shortcut ($unix)"
    exit 0
  fi
  if [ -n "$before" ] && [ -e "$unix" ]; then
    echo "run: shellpin did not write the shortcut $shortcut (the file there is from before)" >&2
  else
    echo "run: shellpin made no shortcut at $shortcut (it ends with exit code 1 either way)" >&2
  fi
  exit 1
}
[ "$(basename "$run_exe")" != shellpin.exe ] || run_shellpin "$@"

if [ -n "$user_display" ]; then
  ( cd "$folder" && DISPLAY=$user_display /usr/lib/wine/wine64 "$run_exe" "$@" >"$program_log" 2>&1 ) || true
  exit 0
fi

export DISPLAY=$(cat "$winedir/display")
report=${STATION_REPORT:-$logs/window.txt}
rm -f "$report" "$report.close"
started_at=$logs/run.started
touch "$started_at"
( cd "$folder" && exec /usr/lib/wine/wine64 "$bin/windowprobe.exe" "$(winpath "$report")" "$(winpath "$run_exe")" "$@" \
    >"$program_log" 2>&1 ) &
probe=$!
for _ in $(seq 900); do
  [ -f "$report" ] || ! kill -0 "$probe" 2>/dev/null && break
  sleep 0.1
done
if [ ! -f "$report" ]; then
  wait "$probe" || true
  echo "run: $(basename "$run_exe") showed no window; its output ($program_log):" >&2
  cat "$program_log" >&2
  exit 1
fi
# dailycurves writes its image at its first timer ([timer] of wwwpar.cfg, 5 s in
# the demo), after its window shows: the demo run waits for that image.
until=${STATION_RUN_UNTIL:-}
[ -n "$until" ] || [ -n "$own_dir" ] || [ "$(basename "$run_exe")" != dailycurves.exe ] ||
  until=Images/LightcurvesVESK.png
if [ -n "$until" ]; then
  # Written by this run: a file left by an earlier one does not count.
  echo "run: waiting for the program to write $until (at most a minute)"
  for _ in $(seq 600); do [ "$folder/$until" -nt "$started_at" ] && break; sleep 0.1; done
  if [ "$folder/$until" -nt "$started_at" ]; then
    echo "run: written: $folder/$until"
  else
    echo "run: $until was not written within a minute" >&2
  fi
fi
echo "run: the window shows (also in $report):"
sed 's/^/   /' "$report"
shot=${STATION_SHOT:-$root/build/screenshot.png}
xwd -root -display "$DISPLAY" | convert xwd:- "$shot"
echo "run: screenshot: $shot"
touch "$report.close"
wait "$probe" || true
