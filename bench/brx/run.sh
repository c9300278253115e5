#!/usr/bin/env bash
# brx compila on the example game against the four tools run by hand (prexol, brxc, brxasm,
# blc), paired run by run with farm-bench. brx also runs the checker; the measure is the ratio.
# Usage: run.sh BIN_DIR EXAMPLE_SOURCE PICTURES_DIR [RUNS]
set -euo pipefail
bin=$1 example=$2 pictures=$3 runs=${4:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$example" "$pictures"/*.png "$work/"
cd "$work"
name=$(basename "${example%.*}")
by_hand="'$bin/prexol' $name.bxs >/dev/null && '$bin/brxc' $name.sce >/dev/null && \
'$bin/brxasm' -i $name.ula -o $name.ulx >/dev/null && '$bin/blc' $name.blc $name.blb >/dev/null"
if command -v farm-bench >/dev/null; then
  farm-bench -n "$runs" --timeout 600 --vs "sh -c \"$by_hand\"" -- "$bin/brx" compila "$name.bxs"
else
  # Without farm-bench, one timing of each, so that the script keeps working.
  time "$bin/brx" compila "$name.bxs" >/dev/null
  time sh -c "$by_hand"
fi
"$bin/brx" compila "$name.bxs" | tail -n 1
