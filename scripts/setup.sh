#!/usr/bin/env bash
# Makes a Debian 12 machine ready to build and test: compilers, Wine, Xvfb,
# GoogleTest sources and the libraries the programs link. Idempotent; quick
# when everything is already there.
set -euo pipefail

PKGS=(cmake ninja-build ccache g++ g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
      libz-mingw-w64-dev wine64 fonts-wine fonts-liberation libxrender1 libxrandr2 libxi6
      libxcursor1 libxinerama1 libxcomposite1 libxfixes3 libxxf86vm1 xvfb xauth x11-apps
      imagemagick googletest dpkg-dev file libgd-dev libpng-dev zlib1g-dev libcairo2-dev poppler-utils)

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Source entries derived from the binary ones, so that the dependency build can
# fetch Debian's sources without this repository naming any host.
src=/etc/apt/sources.list.d/debian-src-derived.sources
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: *deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $SUDO tee "$src" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $SUDO tee /etc/apt/sources.list.d/debian-src-derived.list >/dev/null
  fi
  $SUDO apt-get update -qq
fi
echo "setup: ready"
