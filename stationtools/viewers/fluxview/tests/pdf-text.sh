#!/bin/sh
# A PDF that fluxview's end-to-end tests left: the texts named after it must
# read back from it. Exit 77 (skipped) when the test that writes it has not run.
pdf=$1
shift
[ -f "$pdf" ] || { echo "no $pdf: run fluxview's end-to-end tests first"; exit 77; }
text=$(pdftotext -layout "$pdf" -) || exit 1
for want in "$@"; do
  printf '%s\n' "$text" | grep -qF -- "$want" || { echo "missing \"$want\" in:"; printf '%s\n' "$text"; exit 1; }
done
echo "text of $pdf reads back"
