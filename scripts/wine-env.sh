#!/usr/bin/env bash
# Wine session of one build tree:  wine-env.sh start|stop|ensure <dir>
#   <dir>/prefix   the Wine prefix (made once with wineboot)
#   <dir>/display  the X display the session uses (Xvfb when none was given)
#   <dir>/s<N>     further sessions of the same tree, each with its own display,
#                  server and prefix (a copy of <dir>/prefix), so that tests
#                  that take a whole session can run side by side
# Order matters: the display before the first Wine command, the prefix's first
# boot finished before a persistent wineserver starts, one warm-up boot so that
# Wine's background services are running before any test.
set -euo pipefail
cmd=${1:?start|stop|ensure}
dir=${2:?wine dir}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
export WINEPREFIX=$dir/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
# A failing step says which; callers (the test listing among them) show it.
trap 'echo "wine-env: $cmd $dir: \"$BASH_COMMAND\" failed with status $?" >&2' ERR
# A further session: always its own virtual display, its prefix copied.
parent=""
if [[ $(basename "$dir") =~ ^s[0-9]+$ ]] && [ -d "$(dirname "$dir")/prefix" ]; then parent=$(dirname "$dir"); fi
WINE=${WINE:-/usr/lib/wine/wine64}
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver64}
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver)

start_display() {
  if [ -f "$dir/xvfb.pid" ] && kill -0 "$(cat "$dir/xvfb.pid")" 2>/dev/null; then return; fi
  if [ -n "${DISPLAY:-}" ] && [ -z "${STATION_FORCE_XVFB:-}" ] && [ -z "$parent" ]; then
    echo "$DISPLAY" >"$dir/display"; return
  fi
  # Sessions of other trees and runs look for a free number at the same time.
  exec 6>/tmp/.station-xvfb.lock; flock 6
  local n
  for n in $(seq 90 190); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 9>&- 6>&- &
    echo $! >"$dir/xvfb.pid"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    if kill -0 "$(cat "$dir/xvfb.pid")" 2>/dev/null; then echo ":$n" >"$dir/display"; exec 6>&-; return; fi
  done
  echo "wine-env: no free display for Xvfb" >&2; exit 1
}

make_prefix() {
  [ -f "$WINEPREFIX/.station-ready" ] && return
  rm -rf "$WINEPREFIX"
  if [ -n "$parent" ] && [ -f "$parent/prefix/.station-ready" ]; then
    # Seconds instead of a first boot's half minute. The parent's server saves
    # its registry by replacing the files whole, so a copy is never half written.
    cp -a "$parent/prefix" "$WINEPREFIX.tmp" && mv "$WINEPREFIX.tmp" "$WINEPREFIX" && return
    rm -rf "$WINEPREFIX.tmp" "$WINEPREFIX"
  fi
  "$WINE" wineboot --init >"$dir/wineboot.log" 2>&1 9>&- || true
  "$WINESERVER" -w
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp -n /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  # Wine links the user's desktop and documents to the Linux home: what a program
  # puts there (the installer's shortcuts) would land among the user's own files.
  # Folders of the prefix instead.
  for link in "$WINEPREFIX"/drive_c/users/*/{Desktop,Documents,Downloads,Music,Pictures,Videos}; do
    if [ -L "$link" ]; then rm -f "$link" && mkdir -p "$link"; fi
  done
  # Without a window manager a closing managed window makes Wine wait.
  "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >"$dir/reg.log" 2>&1 9>&- || true
  "$WINESERVER" -w
  touch "$WINEPREFIX/.station-ready"
}

case "$cmd" in
  start|ensure)
    exec 9>"$dir/.lock"; flock 9
    start_display
    export DISPLAY=$(cat "$dir/display")
    if [ "$cmd" = ensure ] && [ -f "$dir/server.up" ] && [ -f "$WINEPREFIX/.station-ready" ] \
       && "$WINESERVER" -k0 2>/dev/null; then exit 0; fi
    make_prefix
    # A server that is up after all (a slow answer above) is as good as a new one.
    "$WINESERVER" -p 9>&- || "$WINESERVER" -k0
    "$WINE" wineboot >"$dir/warmup.log" 2>&1 9>&- || true
    touch "$dir/server.up"
    ;;
  stop)
    # The further sessions end with the tree's own.
    for sub in "$dir"/s[0-9]*; do if [ -d "$sub/prefix" ]; then "$0" stop "$sub"; fi; done
    "$WINESERVER" -k >/dev/null 2>&1 || true
    rm -f "$dir/server.up"
    if [ -f "$dir/xvfb.pid" ]; then kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true; rm -f "$dir/xvfb.pid"; fi
    ;;
  *) echo "usage: $0 start|stop|ensure <dir>" >&2; exit 2 ;;
esac
