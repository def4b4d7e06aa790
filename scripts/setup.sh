#!/usr/bin/env bash
# Makes a Debian 12 machine ready to build and test: compilers, Wine, Xvfb,
# GoogleTest sources and the libraries the programs link. Idempotent; quick
# and needing no rights when everything is already there. Installing packages
# and adding deb-src entries needs root or sudo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
logs=$root/build/logs
mkdir -p "$logs"
log=$logs/setup.log

PKGS=(cmake ninja-build ccache g++ g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
      libz-mingw-w64-dev wine64 fonts-wine fonts-liberation libxrender1 libxrandr2 libxi6
      libxcursor1 libxinerama1 libxcomposite1 libxfixes3 libxxf86vm1 xvfb xauth x11-apps
      imagemagick googletest dpkg-dev file lld libgd-dev libpng-dev zlib1g-dev libcairo2-dev poppler-utils
      clang libclang-rt-14-dev)

# One query for all of them (one each takes seconds on a busy machine).
installed=" $(dpkg-query -W -f='${Package}:${Status}\n' "${PKGS[@]}" 2>/dev/null |
              sed -n 's/:install ok installed$//p' | tr '\n' ' ' || true) "
missing=()
for p in "${PKGS[@]}"; do
  [[ "$installed" == *" $p "* ]] || missing+=("$p")
done

# Root runs apt itself; anyone else needs sudo for it.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1; then sudo "$@"
  else return 127
  fi
}
can_be_root() { [ "$(id -u)" -eq 0 ] || command -v sudo >/dev/null 2>&1; }

fail() { # message; shows the end of the log
  echo "setup: $1; the end of $log:" >&2
  tail -n 30 "$log" >&2
  exit 1
}

# apt-get as root, waiting while another package manager holds its lock (a
# second set-up started beside a first, an unattended upgrade): apt's own
# DPkg::Lock::Timeout covers dpkg's lock but not the package lists' lock that
# "update" takes, so a refused lock is tried again until the bound.
lock_wait=${STATION_APT_LOCK_WAIT:-600}
apt_get() { # arguments of apt-get; output to the log
  local deadline=$((SECONDS + lock_wait)) said="" rc mark
  while :; do
    mark=$(wc -l <"$log")
    as_root env LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=10 "$@" >>"$log" 2>&1
    rc=$?
    [ "$rc" -ne 0 ] || return 0
    tail -n +"$((mark + 1))" "$log" | grep 'Could not get lock' >/dev/null || return "$rc"
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "setup: the package manager's lock was still held after ${lock_wait} s" >&2
      return "$rc"
    fi
    if [ -z "$said" ]; then
      echo "setup: another package manager holds apt's lock; waiting for it (at most ${lock_wait} s)"
      said=1
    fi
    sleep 5
  done
}

: >"$log"
if [ ${#missing[@]} -gt 0 ]; then
  if ! can_be_root; then
    echo "setup: missing Debian packages: ${missing[*]}" >&2
    echo "setup: installing them needs root or sudo rights (there is no sudo here); as root run:" >&2
    echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "setup: installing ${#missing[@]} Debian packages with apt-get (about 1.5 min on a fresh machine; log: $log)"
  apt_get update || fail "apt-get update failed"
  apt_get install -y --no-install-recommends "${missing[@]}" || fail "installing the packages failed"
fi

# The dependency build fetches Debian's source packages; it needs deb-src
# entries, derived from the binary ones so that this repository names no host.
# Not needed once the dependencies are built.
cache=${STATION_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/station-deps}
deps_built() {
  local t
  for t in win64 win32; do
    compgen -G "$cache/$t/.built-*" >/dev/null && compgen -G "$cache/$t/.cairo-built-*" >/dev/null || return 1
  done
}
if ! deps_built && ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  if ! can_be_root; then
    echo "setup: apt has no deb-src entries, which the dependency build needs; adding them needs root or sudo" >&2
  else
    echo "setup: adding deb-src entries for the dependency build (log: $log)"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: *deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        as_root tee /etc/apt/sources.list.d/debian-src-derived.sources >/dev/null
    elif [ -f /etc/apt/sources.list ]; then
      grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
        as_root tee /etc/apt/sources.list.d/debian-src-derived.list >/dev/null
    fi
    apt_get update || fail "apt-get update failed"
  fi
fi
echo "setup: ready"
