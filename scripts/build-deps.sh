#!/usr/bin/env bash
# Builds static libpng and libgd (PNG only, built-in fonts), pixman and cairo
# (scripts/build-cairo.sh) for one mingw-w64 target from Debian's source
# packages, once, into a cache folder outside the work tree so that clean
# clones reuse it.
#   build-deps.sh win64|win32              -> builds what is missing, prints the install prefix
#   build-deps.sh win64|win32 --prefix-only -> prints the install prefix, builds nothing
# The four sources are fetched together; pixman builds beside libpng, then
# cairo (which needs both) beside libgd: on a first build this step is the
# longest path of the whole build.
# Progress goes to standard error (one line per step), the tools' output to
# the logs named there; standard output carries the prefix only.
set -euo pipefail
target=${1:?target}
case "$target" in
  win64) triplet=x86_64-w64-mingw32 ;;
  win32) triplet=i686-w64-mingw32 ;;
  *) echo "unknown target $target" >&2; exit 2 ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${STATION_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/station-deps}
prefix=$cache/$target
stamp=$prefix/.built-v1
if [ "${2:-}" = --prefix-only ]; then echo "$prefix"; exit 0; fi
# One run per target at a time: a second waits for the first, then finds its stamps.
mkdir -p "$prefix"
exec 7>"$prefix/.build.lock"
flock 7
# pixman and cairo have their own script and stamps: adding them rebuilt nothing here.
cairo_stamp=$prefix/.cairo-built-v1
# A stamp counts only beside its libraries: a cache that lost a file builds it again.
[ -f "$prefix/lib/libpng16.a" ] && [ -f "$prefix/lib/libgd.a" ] || rm -f "$stamp"
[ -f "$prefix/lib/libpixman-1.a" ] && [ -f "$prefix/lib/libcairo.a" ] || rm -f "$cairo_stamp"
if [ -f "$stamp" ] && [ -f "$cairo_stamp" ]; then echo "$prefix"; exit 0; fi
cairo() { "$root/scripts/build-cairo.sh" "$1" "$target" "$prefix" >&2; }

work=$cache/src
mkdir -p "$work" "$prefix"
log=$cache/build-$target.log
: >"$log"
step() { echo "build-deps ($target): $*" >&2; }
step "building into $prefix once (log: $log)"
# A failing step names itself and shows the end of the log (pixman and cairo
# show their own: status 3). A step still running beside it ends first, so
# that nothing of this run writes into the cache once its lock is let go.
on_exit() {
  local rc=$?
  [ $rc -eq 0 ] || wait || true
  [ $rc -eq 0 ] || [ $rc -eq 3 ] || { echo "build-deps ($target): failed, the end of $log:" >&2; tail -n 30 "$log" >&2; }
}
trap on_exit EXIT

fetch() { # package [pinned versions...]
  local pkg=$1; shift
  local dir
  dir=$(find "$work" -maxdepth 1 -type d -name "$pkg-*" | head -n1)
  [ -z "$dir" ] || { echo "$dir"; return; }
  # Every version apt offers, newest first (a security update may lack its
  # files for a while), then the pins as a last resort.
  local offered
  offered=$(apt-cache showsrc "$pkg" 2>>"$log" | sed -n 's/^Version: //p' | sort -u -r -V | tr '\n' ' ')
  step "fetching the source of $pkg (apt offers: ${offered:-none}; pinned: $*)"
  ( cd "$work"
    local ok="" v
    for v in $offered "$@"; do
      echo "== apt-get source $pkg=$v" >>"$log"
      apt-get source --download-only "$pkg=$v" >>"$log" 2>&1 && { ok=1; break; }
    done
    if [ -z "$ok" ]; then
      echo "build-deps: cannot fetch the source package $pkg: tried ${offered:-no version offered by apt}" \
           "and the pinned $*." >&2
      [ -n "$offered" ] || echo "build-deps: apt knows no source of $pkg: a deb-src entry is missing" \
                                "(scripts/setup.sh adds one when run as root or with sudo)." >&2
      exit 1
    fi
    dpkg-source -x --no-check "${pkg}_${v#*:}.dsc" >>"$log" 2>&1 ) || return 1
  find "$work" -maxdepth 1 -type d -name "$pkg-*" | head -n1
}

# The library source package names differ from their directory names. Both
# targets' builds may start together: one fetches and unpacks at a time.
cairo fetch & cairo_fetch=$!
if [ ! -f "$stamp" ]; then
  exec 8>"$work/.fetch.lock"
  flock 8
  png_src=$(fetch libpng1.6 1.6.39-2+deb12u5 1.6.39-2)
  gd_src=$(fetch libgd2 2.3.3-9)
  flock -u 8
fi
wait "$cairo_fetch" || exit $?
cairo pixman & pixman_pid=$!

tc=$root/cmake/toolchain-$target.cmake
common=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$tc" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CROSSCOMPILING_EMULATOR=)
zlib=(-DZLIB_LIBRARY=/usr/$triplet/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/$triplet/include)

if [ ! -f "$stamp" ]; then
  step "building libpng (20-50 s on 2 cores)"
  cmake -S "$png_src" -B "$cache/build-$target/png" "${common[@]}" "${zlib[@]}" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF >>"$log" 2>&1
  cmake --build "$cache/build-$target/png" --target install >>"$log" 2>&1
  [ -f "$prefix/lib/libpng16.a" ] || { echo "libpng build failed (see $log)" >&2; exit 1; }

  build_gd() {
    step "building libgd (under a minute, beside cairo)"
    cmake -S "$gd_src" -B "$cache/build-$target/gd" "${common[@]}" "${zlib[@]}" \
      -DBUILD_SHARED_LIBS=OFF -DBUILD_STATIC_LIBS=ON -DENABLE_PNG=ON \
      -DENABLE_JPEG=OFF -DENABLE_TIFF=OFF -DENABLE_FREETYPE=OFF -DENABLE_FONTCONFIG=OFF \
      -DENABLE_WEBP=OFF -DENABLE_XPM=OFF -DENABLE_LIQ=OFF -DENABLE_HEIF=OFF -DENABLE_AVIF=OFF \
      -DENABLE_ICONV=OFF -DENABLE_RAQM=OFF \
      -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
      -DCMAKE_C_FLAGS="-DNONDLL -DBGDWIN32" >>"$log" 2>&1
    cmake --build "$cache/build-$target/gd" --target install >>"$log" 2>&1
    # libgd's CMake may install the static library under another name.
    [ -f "$prefix/lib/libgd.a" ] || { f=$(find "$prefix/lib" -name 'libgd*.a' | head -n1); [ -n "$f" ] && cp "$f" "$prefix/lib/libgd.a"; }
    [ -f "$prefix/lib/libgd.a" ] || { echo "libgd build failed (see $log)" >&2; exit 1; }
  }
  build_gd & gd_pid=$!
else
  gd_pid=
fi

rc=0
wait "$pixman_pid" || rc=$?
[ $rc -ne 0 ] || cairo cairo || rc=$?
[ $rc -eq 0 ] || exit $rc
if [ -n "$gd_pid" ]; then
  wait "$gd_pid" || exit 1
  touch "$stamp"
fi
step "libpng, libgd, pixman and cairo done"
echo "$prefix"
