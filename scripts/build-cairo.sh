#!/usr/bin/env bash
# Builds static pixman and cairo (win32 surfaces and fonts, PNG, PDF and PS
# surfaces; no X, no fontconfig, no FreeType) for one mingw-w64 target from
# Debian's source packages, once, into the dependency cache beside libpng.
#   build-cairo.sh win64|win32 <prefix>     (prints nothing on stdout)
# libpng must already be installed in <prefix>. A lock keeps two configures
# of one target (two work trees, say) from building it twice at once.
set -euo pipefail
target=${1:?target}
prefix=${2:?prefix}
case "$target" in
  win64) triplet=x86_64-w64-mingw32 ;;
  win32) triplet=i686-w64-mingw32 ;;
  *) echo "unknown target $target" >&2; exit 2 ;;
esac
stamp=$prefix/.cairo-built-v1
[ -f "$stamp" ] && exit 0

cache=$(dirname "$prefix")
work=$cache/src
build=$cache/build-$target
log=$cache/build-cairo-$target.log
mkdir -p "$work" "$build"

exec 9>"$prefix/.cairo.lock"
flock 9
[ -f "$stamp" ] && exit 0
: >"$log"
echo "building pixman and cairo for $target (a few minutes, once; log: $log)" >&2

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
    [ -n "$orig" ] || { echo "cannot fetch source of $pkg (see $log)" >&2; exit 1; }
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
    mv "$dir.tmp" "$dir" ) || exit 1
  echo "$dir"
}

pixman_src=$(unpack pixman 0.42.2 0.42.2-1)
cairo_src=$(unpack cairo 1.16.0 1.16.0-7)

jobs=$(nproc)
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:/usr/$triplet/lib/pkgconfig
export PKG_CONFIG_PATH=
cross=(--host="$triplet" --prefix="$prefix" --enable-static --disable-shared
       CC="$triplet-gcc-posix" CPPFLAGS="-I$prefix/include -I/usr/$triplet/include" LDFLAGS="-L$prefix/lib")

# Out-of-tree builds keep the shared source tree clean for the other target.
rm -rf "$build/pixman" "$build/cairo"
mkdir -p "$build/pixman" "$build/cairo"
( cd "$build/pixman"
  "$pixman_src/configure" "${cross[@]}" --disable-gtk --disable-libpng --disable-openmp \
    --disable-dependency-tracking CFLAGS="-O2"
  make -j"$jobs" -C pixman install
  make install-pkgconfigDATA ) >>"$log" 2>&1 || { echo "pixman build failed (see $log)" >&2; exit 1; }

( cd "$build/cairo"
  "$cairo_src/configure" "${cross[@]}" --enable-win32 --enable-win32-font --enable-png --enable-pdf --enable-ps \
    --disable-svg --disable-xlib --disable-xcb --disable-ft --disable-fc --disable-gobject --disable-script \
    --disable-interpreter --disable-trace --disable-full-testing --disable-dependency-tracking --without-x \
    CFLAGS="-O2 -DCAIRO_WIN32_STATIC_BUILD"
  make -j"$jobs" -C src install ) >>"$log" 2>&1 || { echo "cairo build failed (see $log)" >&2; exit 1; }

[ -f "$prefix/lib/libcairo.a" ] && [ -f "$prefix/lib/libpixman-1.a" ] || { echo "cairo build failed (see $log)" >&2; exit 1; }
rm -rf "$build/pixman" "$build/cairo"
touch "$stamp"
