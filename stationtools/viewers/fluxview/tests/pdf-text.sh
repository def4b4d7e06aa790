#!/bin/sh
# The PDF that fluxview's end-to-end test left: its text must read back.
# Exit 77 (skipped) when that test has not run.
pdf=$1
[ -f "$pdf" ] || { echo "no $pdf: run Fluxview.ChoosesAFileAndPlotsItToEachOutput first"; exit 77; }
text=$(pdftotext -layout "$pdf" -) || exit 1
for want in "LC20261214_ADU_VESK.txt:r= 45.00MHz, g=237.50MHz, b=410.25MHz" "Time [UT]" "[ADU]" "Sorvanta"; do
  printf '%s\n' "$text" | grep -qF -- "$want" || { echo "missing \"$want\" in:"; printf '%s\n' "$text"; exit 1; }
done
echo "text of $pdf reads back"
