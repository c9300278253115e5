#!/usr/bin/env bash
# Follows the first chapter with only the terminal: its ```consola``` blocks run as they are
# written (the installed library path pointed at this tree's, and brxplay, which waits for a
# player, replaced by a check that the game exists), first on the bare library and then on the
# source the chapter's last step builds, whose walkthrough must play; and, where brx is built, the
# same game made and tested with brx nuevo and brx prueba.
# Usage: command-line.sh BIN_DIR EXTRACTOR INIT_LIB WORK_DIR CHAPTER.md
set -euo pipefail
bin=$1 extractor=$2 library=$3 work=$4 chapter=$5
rm -rf "$work" && mkdir -p "$work"
"$extractor" "$library" "$work/fuentes" "$chapter"
commands=$work/ordenes.sh
awk '/^```consola/ { inside = 1; next } /^```/ { inside = 0 } inside' "$chapter" |
  sed -e "s|/usr/lib/brelandix/init.lib|$library|" \
      -e 's|^brxplay \(.*\)$|test -s \1 \&\& echo "listo: \1"|' >"$commands"
grep -q '^prexol ' "$commands" || { echo "FALLO: el capítulo no da las órdenes de la terminal"; exit 1; }
build=$work/compila.sh
grep -v -e '^mkdir ' -e '^cd ' -e '^cp ' "$commands" >"$build"
export PATH="$bin:$PATH"
cd "$work"
bash -e "$commands" >primera.log 2>&1 || { echo "FALLO: las órdenes del capítulo no hacen el juego"; cat primera.log; exit 1; }
last=$(ls fuentes/relojero-*.bxs | sort -V | tail -1)
cp "$last" relojero/relojero.bxs
(cd relojero && bash -e "$build") >final.log 2>&1 || { echo "FALLO: el último paso no se construye"; cat final.log; exit 1; }
brxtest relojero/relojero.ulx "${last%.bxs}.paseo" || { echo "FALLO: la partida del último paso no es la del texto"; exit 1; }
# The same with brx, where this build has it: a new game, the last step's source, its walkthrough.
if [ -x "$bin/brx" ]; then
  brx nuevo conbrx >brx.log 2>&1 || { echo "FALLO: brx nuevo"; cat brx.log; exit 1; }
  cp "$last" conbrx/conbrx.bxs
  cp "${last%.bxs}.paseo" conbrx/conbrx.paseo
  (cd conbrx && brx prueba) >>brx.log 2>&1 || { echo "FALLO: brx prueba con el último paso"; cat brx.log; exit 1; }
fi
echo "capítulo 1 en la terminal: bien"
