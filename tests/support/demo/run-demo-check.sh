#!/usr/bin/env bash
# `scripts/run.sh <program>` in a fresh demo station folder shows each program
# at work: obsplanner's computed times and its schedule file, dailycurves' image
# written, bandlister's and scopeview's lists of overview spectra, the
# scheduler's rows of the sample events (once the scheduler is built), and
# stationsetup installing a whole station from the demo folder's kit.
set -uo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
. "$root/cmake/wine-session.sh"
[ -z "${STATION_WINE_DIR:-}" ] || export STATION_WINE_DIR=$(station_wine_session "$STATION_WINE_DIR")
work=$(mktemp -d "${TMPDIR:-/tmp}/demo-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
check() { # description condition...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
run() { # program [arguments...] -> its window report in $work/<program>.txt
  STATION_NO_BUILD=1 STATION_RUN_HEADLESS=1 STATION_DEMO_DIR=$work/demo STATION_SHOT=$work/$1.png \
    STATION_REPORT=$work/$1.txt \
    "$root/scripts/run.sh" "$@" >"$work/$1.out" 2>&1
  local rc=$?
  cat "$work/$1.out"
  [ -f "$work/$1.txt" ] || : >"$work/$1.txt"
  return $rc
}
fails() { ! "$@"; }
is_png() { [ "$(head -c 8 "$1" 2>/dev/null | od -An -c | tr -d ' ')" = '211PNG\r\n032\n' ]; }

check "run.sh obsplanner" run obsplanner
check "obsplanner shows the sunrise time" grep -Eq '^control Static: Sunrise= *[0-9]{1,2}:[0-9]{2}' "$work/obsplanner.txt"
check "obsplanner shows the sunset time" grep -Eq '^control Static: Sunset= *[0-9]{1,2}:[0-9]{2}' "$work/obsplanner.txt"
check "obsplanner wrote the schedule" grep -q 'Automatically created by: obsplanner.exe' "$work/demo/scheduler.cfg"

STATION_RUN_UNTIL=Images/LightcurvesVESK.png check "run.sh dailycurves" run dailycurves
check "dailycurves wrote the day's image" is_png "$work/demo/Images/LightcurvesVESK.png"
check "dailycurves names the station" grep -q '^caption: PNG plotter Sorvanta VESK' "$work/dailycurves.txt"

check "run.sh bandlister" run bandlister
check "bandlister lists the overview spectra" grep -Eq '^rows ListBox: 2: OVS_fixture.prn \| OVS_second.prn$' "$work/bandlister.txt"
check "bandlister found its settings and folders" bash -c '! grep -Eq "find Configuration|does not exist" "$1"' - "$work/bandlister.txt"

check "run.sh scopeview" run scopeview
check "scopeview lists the overview spectra" grep -Eq '^rows ListBox: 2: OVS_fixture.prn \| OVS_second.prn$' "$work/scopeview.txt"

if [ -f "${STATION_BUILD_DIR:-$root/build/win64}/bin/scheduler.exe" ]; then
  events=$(ls "$work/demo/Events"/*.INI 2>/dev/null | wc -l)
  [ "$events" -gt 0 ] || events=$(ls "$root/scheduler/core/tests/data/Events"/*.INI | wc -l)
  check "run.sh scheduler" run scheduler
  check "the scheduler's main window" grep -q '^class: TfmReminder' "$work/scheduler.txt"
  check "the scheduler's list window" grep -q '^caption: Vantick - List' "$work/scheduler.txt"
  check "the scheduler lists the $events sample events" grep -q "^rows SysListView32: $events\$" "$work/scheduler.txt"
else
  echo "skipped: the scheduler (scheduler.exe is not built yet)"
fi

# shellpin, a console tool, ends with exit code 1 after every run: the run
# command tells a made shortcut from none by the file.
demo_win="Z:${work//\//\\}\\demo"
check "run.sh shellpin makes a shortcut" run shellpin "-q:$demo_win\\autosched.cfg" "-z:$demo_win\\Planner.lnk"
check "the shortcut is there" test -s "$work/demo/Planner.lnk"
check "run.sh says the shortcut was made" grep -q '^run: shellpin made the shortcut' "$work/shellpin.out"
check "run.sh shellpin without a shortcut to make fails" fails run shellpin "-q:$demo_win\\autosched.cfg"
check "shellpin's usage is shown" grep -q 'Aufruf: shellpin' "$work/shellpin.out"

# Install from the demo folder's kit, as the operator presses it in the window
# scripts/run.sh shows; onto a spare drive letter and a sandbox desktop, not
# the session's drive c and desktop.
check "run.sh stationsetup" run stationsetup
check "stationsetup shows its window" grep -q '^caption: Installer Sorvanta applications, tools and examples' \
  "$work/stationsetup.txt"
install_from_demo() {
  "$root/cmake/wine-run.sh" "${STATION_WINE_DIR:-$root/build/win64/wine}" \
    "${STATION_BUILD_DIR:-$root/build/win64}/bin/demo_install_check.exe" "Z:${work//\//\\}\\demo"
}
check "stationsetup installs a whole station from the demo folder" install_from_demo

for f in "$work"/*.txt; do echo "--- $(basename "$f")"; cat "$f"; done
exit $((failures > 0))
