#!/usr/bin/env bash
# Builds the fuzz targets of a host build and runs each a few seconds on a copy
# of its corpus: every committed input runs first (the regression part), then
# new inputs are tried. A crash, a sanitizer report, a failed property or a hang
# fails the run; the input is kept under <build>/fuzz/findings. The default
# build folder is configured first when it is not yet; a build without fuzz
# targets (no clang with libFuzzer) fails the run with what to install.
#   fuzz/run.sh [build folder]      default build/host
#   STATION_FUZZ_SECONDS=n          seconds of new inputs per target (default 4)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/host}
seconds=${STATION_FUZZ_SECONDS:-4}
if [ ! -f "$build/CMakeCache.txt" ]; then
  if [ $# -gt 0 ]; then
    echo "fuzz: $build is no configured build folder; configure one first (cmake --preset host) or leave the argument out" >&2
    exit 2
  fi
  echo "fuzz: configuring the host build first (cmake --preset host; log: $build/fuzz-configure.log)"
  mkdir -p "$build"
  (cd "$root" && cmake --preset host) >"$build/fuzz-configure.log" 2>&1 ||
    { tail -n 30 "$build/fuzz-configure.log"; exit 1; }
elif [ ! -f "$build/fuzz-enabled" ] && command -v clang++ >/dev/null 2>&1; then
  # clang may have come after the build was configured: the configure looks again.
  cmake "$build" >"$build/fuzz-configure.log" 2>&1 || { tail -n 30 "$build/fuzz-configure.log"; exit 1; }
fi
if [ ! -f "$build/fuzz-enabled" ]; then
  reason=$(grep -h -o 'fuzz targets: .*' "$build/fuzz-configure.log" 2>/dev/null | tail -n 1 || true)
  echo "fuzz: this build has no fuzz targets (${reason:-no clang++ found}); nothing was fuzzed." >&2
  echo "fuzz: they need clang with libFuzzer: apt-get install clang libclang-rt-14-dev (scripts/setup.sh installs them)" >&2
  exit 1
fi
cmake --build "$build" --target fuzzers >"$build/fuzz-build.log" 2>&1 || { tail -n 40 "$build/fuzz-build.log"; exit 1; }
bin=$build/fuzz
findings=$bin/findings
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for corpus in "$root"/fuzz/corpus/*/; do
  t=$(basename "$corpus")
  mkdir -p "$work/$t"
  cp -R "$corpus." "$work/$t/"
  if TMPDIR="$work" "$bin/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/$t-" "$work/$t" >"$work/$t.log" 2>&1; then
    echo "fuzz $t: $(grep -o 'Done [0-9]* runs' "$work/$t.log" | tail -n 1)"
  else
    echo "fuzz $t: FAILED (input kept in $findings)"
    tail -n 30 "$work/$t.log"
    failed=1
  fi
done
exit $failed
