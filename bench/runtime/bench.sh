#!/usr/bin/env bash
# Runtime benchmark: a 500-command walkthrough played in glulxe on the largest test game, the
# sizes of its listing and story file, and the same walkthrough on that game with 2,000 extra
# process entries that never match (the cost of entries that do not match the verb and noun).
# Usage: bench.sh [BIN_DIR] (default: build/bin of the repository).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=$(cd "${1:-$root/build/bin}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The largest test game: the one with the longest listing.
largest=0
for source in "$root"/tests/runtime/games/*.sce; do
  probe=$work/probe/$(basename "$source" .sce)
  mkdir -p "$probe"
  cp "$source" "$probe/"
  (cd "$probe" && "$bin/brxc" "$(basename "$source")" > /dev/null)
  size=$(stat -c %s "$probe/$(basename "$source" .sce).ula")
  if [ "$size" -gt "$largest" ]; then largest=$size; game=$source; fi
done
name=$(basename "$game" .sce)

# 500 commands: the game's own walkthrough commands, repeated.
commands=$(grep '^>' "${game%.sce}.paseo")
: > "$work/paseo"
while [ "$(wc -l < "$work/paseo")" -lt 500 ]; do
  printf '%s\n' "$commands" >> "$work/paseo"
done
head -500 "$work/paseo" > "$work/paseo500"

build() {  # build SOURCE: compiles and assembles, prints the listing and story sizes
  local dir=$work/$1
  mkdir -p "$dir"
  cp "$2" "$dir/$name.sce"
  (cd "$dir" && "$bin/brxc" "$name.sce" > /dev/null && "$bin/brxasm" -i "$name.ula" -o "$name.ulx" > /dev/null)
  echo "$1: listing $(stat -c %s "$dir/$name.ula") bytes, story file $(stat -c %s "$dir/$name.ulx") bytes"
}

play() {  # play NAME: wall-clock seconds for the 500 commands, and the CPU time they took
  local start end cpu
  start=$(date +%s.%N)
  cpu=$( (TIMEFORMAT='%U %S'; time "$bin/brxtest" --espera 30 "$work/$1/$name.ulx" "$work/paseo500" > /dev/null) 2>&1 | tail -1)
  end=$(date +%s.%N)
  echo "$1: 500 commands in $(awk "BEGIN {print $end - $start}") s, CPU (brxtest and glulxe) $(echo "$cpu" | awk '{print $1 + $2}') s"
}

# The same game with 2,000 entries of 100 verbs that are never typed.
{
  sed -n '1,/^\/VOC/p' "$game"
  for n in $(seq 100 199); do echo "BENCH$n $n VERB"; done
  sed -n '/^\/VOC/,/^\/PRO 0/p' "$game" | sed '1d;$d'
  echo "/PRO 0"
  for n in $(seq 0 1999); do printf 'BENCH%d _\n MESSAGE 0\n DONE\n' $((100 + n % 100)); done
  sed -n '/^\/PRO 0/,$p' "$game" | sed '1d'
} > "$work/extra.sce"

echo "game: $name"
build base "$game"
build extra "$work/extra.sce"
play base
play extra
