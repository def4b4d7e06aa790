#!/usr/bin/env bash
# Builds static pixman and cairo (win32 surfaces and fonts, PNG, PDF and PS
# surfaces; no X, no fontconfig, no FreeType) for one mingw-w64 target from
# Debian's source packages, once, into the dependency cache beside libpng.
#   build-cairo.sh fetch|pixman|cairo win64|win32 <prefix>   (prints nothing on stdout)
# fetch unpacks both sources; pixman needs nothing else, so it builds beside
# libpng and libgd; cairo needs pixman and libpng installed in <prefix>.
# Locks keep two runs of one target (two work trees, say) from building it
# twice at once.
set -euo pipefail
. "$(dirname "$0")/progress.sh"
phase=${1:?phase}
target=${2:?target}
prefix=${3:?prefix}
case "$target" in
  win64) triplet=x86_64-w64-mingw32 ;;
  win32) triplet=i686-w64-mingw32 ;;
  *) echo "unknown target $target" >&2; exit 2 ;;
esac
# Source package, upstream version, Debian version.
pixman_pkg=(pixman 0.42.2 0.42.2-1)
cairo_pkg=(cairo 1.16.0 1.16.0-7)
# A stamp counts only beside its library: a cache that lost a file builds it again.
stamp=$prefix/.cairo-built-v1
pixman_stamp=$prefix/.pixman-built-v1
[ -f "$prefix/lib/libcairo.a" ] || rm -f "$stamp"
[ -f "$prefix/lib/libpixman-1.a" ] || rm -f "$pixman_stamp" "$stamp"
[ -f "$stamp" ] && exit 0

cache=$(dirname "$prefix")
work=$cache/src
build=$cache/build-$target
log=$cache/build-cairo-$target.log
mkdir -p "$work" "$build"
# Says why, with the end of the log; status 3 tells build-deps.sh it was said.
fail() { # what log
  echo "$1 failed; the end of $2:" >&2
  tail -n 30 "$2" >&2
  exit 3
}

# Debian's patches to cairo's build system need autoreconf, which is not
# installed; only the patches to its sources are applied.
# A package whose Debian diff the archive no longer serves (pixman's) is built
# from its upstream tarball alone: that diff only adds the packaging.
unpack() { # package upstream-version debian-version
  local pkg=$1 ver=$2 deb=$3 dir=$work/$1-$2
  [ -f "$dir/.unpacked" ] && { echo "$dir"; return; }
  ( cd "$work"
    exec 8>"$work/.$pkg.lock"; flock 8
    [ -f "$dir/.unpacked" ] && exit 0
    ls "$pkg"_"$ver".orig.tar.* >/dev/null 2>&1 || apt-get source --download-only "$pkg" >>"$log" 2>&1 \
      || apt-get source --download-only "$pkg=$deb" >>"$log" 2>&1 || true
    orig=$(ls "$pkg"_"$ver".orig.tar.* 2>/dev/null | head -n1)
    [ -n "$orig" ] || fail "fetching the source of $pkg" "$log"
    rm -rf "$dir" "$dir.tmp"
    mkdir "$dir.tmp"
    tar -xf "$orig" -C "$dir.tmp" --strip-components=1
    debtar=$(ls "$pkg"_"$ver"-*.debian.tar.* 2>/dev/null | head -n1)
    [ -z "$debtar" ] || tar -xf "$debtar" -C "$dir.tmp"
    if [ -f "$dir.tmp/debian/patches/series" ]; then
      while read -r p _; do
        case "$p" in ''|'#'*) continue ;; esac
        if grep -Eq '^\+\+\+ .*(Makefile\.am|configure\.ac|\.m4)$' "$dir.tmp/debian/patches/$p"; then
          echo "skipped build-system patch $p" >>"$log"
        else
          patch -d "$dir.tmp" -p1 -s <"$dir.tmp/debian/patches/$p" >>"$log" 2>&1
        fi
      done <"$dir.tmp/debian/patches/series"
    fi
    touch "$dir.tmp/.unpacked"
    mv "$dir.tmp" "$dir" ) || exit $?
  echo "$dir"
}

if [ "$phase" = fetch ]; then
  : >"$log"
  unpack "${pixman_pkg[@]}" >/dev/null
  unpack "${cairo_pkg[@]}" >/dev/null
  exit 0
fi

jobs=$(nproc)
# configure picks bash when it finds one; it is mostly forks, and dash forks
# faster (a quarter off each configure, more beside a busy build).
[ -n "${CONFIG_SHELL:-}" ] || [ ! -x /bin/dash ] || export CONFIG_SHELL=/bin/dash
sh=${CONFIG_SHELL:-/bin/sh}
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:/usr/$triplet/lib/pkgconfig
export PKG_CONFIG_PATH=
cross=(--host="$triplet" --prefix="$prefix" --enable-static --disable-shared
       CC="$triplet-gcc-posix" CPPFLAGS="-I$prefix/include -I/usr/$triplet/include" LDFLAGS="-L$prefix/lib")
# Out-of-tree builds keep the shared source tree clean for the other target.
case "$phase" in
  pixman)
    exec 9>"$prefix/.pixman.lock"
    flock 9
    [ -f "$pixman_stamp" ] && exit 0
    plog=$cache/build-pixman-$target.log
    : >"$plog"
    echo "building pixman for $target (once: 0.5-3 min on 2 cores; log: $plog)" >&2
    pixman_src=$(unpack "${pixman_pkg[@]}")
    rm -rf "$build/pixman"
    mkdir -p "$build/pixman"
    ( cd "$build/pixman"
      "$sh" "$pixman_src/configure" "${cross[@]}" --disable-gtk --disable-libpng --disable-openmp \
        --disable-dependency-tracking CFLAGS="-O2"
      make -j"$jobs" -C pixman install
      make install-pkgconfigDATA ) >>"$plog" 2>&1 &
    pid=$!
    progress_of "building pixman for $target" "$plog" $pid 2
    wait $pid || fail "the pixman build" "$plog"
    [ -f "$prefix/lib/libpixman-1.a" ] || fail "the pixman build" "$plog"
    rm -rf "$build/pixman"
    touch "$pixman_stamp" ;;
  cairo)
    exec 9>"$prefix/.cairo.lock"
    flock 9
    [ -f "$stamp" ] && exit 0
    [ -f "$pixman_stamp" ] || { echo "cairo needs pixman built first" >&2; exit 1; }
    echo "building cairo for $target (once: 1-5 min on 2 cores; log: $log)" >&2
    cairo_src=$(unpack "${cairo_pkg[@]}")
    rm -rf "$build/cairo"
    mkdir -p "$build/cairo"
    ( cd "$build/cairo"
      "$sh" "$cairo_src/configure" "${cross[@]}" --enable-win32 --enable-win32-font --enable-png --enable-pdf --enable-ps \
        --disable-svg --disable-xlib --disable-xcb --disable-ft --disable-fc --disable-gobject --disable-script \
        --disable-interpreter --disable-trace --disable-full-testing --disable-dependency-tracking --without-x \
        CFLAGS="-O2 -DCAIRO_WIN32_STATIC_BUILD"
      make -j"$jobs" -C src install ) >>"$log" 2>&1 &
    pid=$!
    progress_of "building cairo for $target" "$log" $pid 2
    wait $pid || fail "the cairo build" "$log"
    [ -f "$prefix/lib/libcairo.a" ] || fail "the cairo build" "$log"
    rm -rf "$build/cairo"
    touch "$stamp" ;;
  *) echo "unknown phase $phase" >&2; exit 2 ;;
esac
