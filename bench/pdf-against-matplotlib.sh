#!/usr/bin/env bash
# fluxview's day plotted to PDF under Wine against matplotlib plotting the same
# day on this machine, in one run:  bench/pdf-against-matplotlib.sh
# Needs Debian's python3-matplotlib, a built win64-release station_bench and the Wine
# session of scripts/wine-env.sh start build/win64/wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
ms=$(/usr/bin/python3 "$root/bench/matplotlib_pdf.py")
echo "matplotlib PDF (median of 7): $ms ms"
out=$(mktemp)
STATION_BENCH_MATPLOTLIB_MS=$ms "$root/build/win64-release/wine-run" \
  "$root/build/win64-release/bench/station_bench.exe" fluxview >"$out" 2>&1 || true
cat "$out"
rm -f "$out"
