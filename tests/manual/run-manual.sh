#!/usr/bin/env bash
# Builds every game of the manual from its marked blocks and checks each against what the text
# shows: an error example must give the compiler lines quoted, any other step must build clean,
# and a step with a walkthrough must play as the text says.
# Usage: run-manual.sh BIN_DIR EXTRACTOR INIT_LIB PICTURES_DIR WORK_DIR CHAPTER.md...
# (the pictures and sounds a #picture or #sound line may name are copied beside every game)
set -uo pipefail
bin=$1 extractor=$2 library=$3 pictures=$4 work=$5
shift 5
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
"$extractor" "$library" "$work/fuentes" "$@" || exit 1
# The pictures and the manual's own sounds, together beside every game.
resources=$work/recursos
mkdir -p "$resources" && cp "$pictures"/*.png "$here/../../docs/manual/sonidos"/* "$resources/"
pictures=$resources
passed=0 failed=0
fail() { echo "FALLO $1: $2"; failed=$((failed + 1)); }

check_error_example() {  # the compiler must stop with every line the text quotes
  local stem=$1 dir=$work/$1
  mkdir -p "$dir" && cp "$work/fuentes/$stem.bxs" "$dir/"
  (cd "$dir" && "$bin/prexol" "$stem.bxs" >prexol.log 2>&1 && "$bin/brxc" "$stem.sce" >brxc.log 2>&1)
  local built=$?
  cat "$dir"/*.log | iconv -f WINDOWS-1252 -t UTF-8 >"$dir/salida.log"
  [ "$built" -ne 0 ] || {
    fail "$stem" "se compila, y el texto muestra un error"; return; }
  while IFS= read -r line; do
    [ -z "$line" ] && continue
    grep -qF -- "$line" "$dir/salida.log" || { fail "$stem" "falta la línea «$line»"; cat "$dir/salida.log"; return; }
  done <"$work/fuentes/$stem.brxc"
  passed=$((passed + 1))
}

check_step() {  # builds clean, then plays its walkthrough when the text shows play, in both dialects
  local stem=$1 story
  story=$(bash "$here/../../examples/build-example.sh" "$bin" "$work/fuentes/$stem.bxs" "$pictures" "$work/$stem" 2>&1) || {
    fail "$stem" "no se construye"; echo "$story"; return; }
  local walkthrough
  for walkthrough in "$work/fuentes/$stem".paseo "$work/fuentes/$stem".*.paseo; do
    [ -f "$walkthrough" ] || continue
    if ! "$bin/brxtest" "$story" "$walkthrough" >"$work/$stem.log" 2>&1; then
      fail "$stem" "la partida no es la del texto"; cat "$work/$stem.log"; return
    fi
    if ! bash "$here/../library/americano.sh" paseo "$bin" "$work/fuentes/$stem.bxs" "$pictures" "$walkthrough" \
      >"$work/$stem.americano.log" 2>&1; then
      fail "$stem" "en americano, la partida no es la del texto"; cat "$work/$stem.americano.log"; return
    fi
  done
  passed=$((passed + 1))
}

for source in "$work"/fuentes/*.bxs; do
  stem=$(basename "$source" .bxs)
  if [ -f "$work/fuentes/$stem.brxc" ]; then check_error_example "$stem"; else check_step "$stem"; fi
done
echo "manual: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
