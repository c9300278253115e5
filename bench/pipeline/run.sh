#!/usr/bin/env bash
# The build road against Inform 6 and against each stage's floor, at scales 0.25 to 4.
#   bench/pipeline/run.sh [BIN] [measure.py options, e.g. --runs 7 --scales 1 2]
# BIN is the folder of prexol, brxc, brxasm and bxl/ (default build/bin). Works in a fresh
# folder under /dev/shm when there is one, so the disk's speed does not enter the figures.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../../build/bin}
[ $# -gt 0 ] && shift
command -v inform6 >/dev/null || { echo "inform6 is missing (scripts/install-deps.sh)" >&2; exit 1; }
base=/dev/shm
[ -d "$base" ] && [ -w "$base" ] || base=${TMPDIR:-/tmp}
work=$(mktemp -d "$base/brx-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
g++ -O2 -std=c++20 -o "$work/floor" "$here/floor.cpp"
python3 "$here/measure.py" --bin "$bin" --floor "$work/floor" --dir "$work" "$@"
