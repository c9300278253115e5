#!/usr/bin/env bash
# One end-to-end game test: builds SOURCE with build-example.sh in a fresh directory and plays
# the story file against WALKTHROUGH with brxtest.
# Usage: run-game-test.sh BIN_DIR SOURCE PICTURES_DIR WALKTHROUGH [FIXTURE]
# FIXTURE adds lines to the source: each "@HEADER" line starts the lines that go right after the
# source line HEADER, each "@<HEADER" the lines that go right before it (so test objects,
# locations and exits can be added to init.lib, whose numbered entries must stay in order).
set -euo pipefail
bin=$1 source=$2 pictures=$3 walkthrough=$4 fixture=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -n "$fixture" ]; then
  merged="$work/$(basename "${source%.*}").bxs"
  awk -v fixture="$fixture" '
    BEGIN {
      while ((getline line < fixture) > 0) {
        sub(/\r$/, "", line)
        if (line ~ /^@</) { key = ""; before_key = substr(line, 3); continue }
        if (line ~ /^@/) { key = substr(line, 2); before_key = ""; continue }
        if (key != "") extra[key] = extra[key] line "\r\n"
        if (before_key != "") before[before_key] = before[before_key] line "\r\n"
      }
    }
    {
      header = $0; sub(/\r$/, "", header)
      if (header in before) printf "%s", before[header]
      print
      if (header in extra) printf "%s", extra[header]
    }
  ' "$source" >"$merged"
  source=$merged
fi
story=$(bash "$here/../../../examples/build-example.sh" "$bin" "$source" "$pictures" "$work/game")
"$bin/brxtest" "$story" "$walkthrough"
