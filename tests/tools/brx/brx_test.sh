#!/usr/bin/env bash
# brx on real games: a new game that passes its first walkthrough, the example with its pictures,
# the stage a failure names, the checker's errors, a document never written over, file names
# that a shell would misread, and the terminal's encoding.
# Usage: brx_test.sh BIN_DIR EXAMPLE_SOURCE PICTURES_DIR
set -uo pipefail
bin=$1 example=$2 pictures=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
fail() { echo "FALLO: $*" >&2; [ -f "$work/out" ] && cat "$work/out" >&2; exit 1; }
brx() { "$bin/brx" "$@" >"$work/out" 2>&1; }
last_line() { tail -n 1 "$work/out"; }

# A new game builds, checks clean and passes the walkthrough it comes with.
cd "$work"
brx nuevo primera || fail "brx nuevo"
cmp -s "$bin/init.lib" primera/primera.bxs || fail "nuevo no copia init.lib tal cual"
(cd primera && brx prueba) || fail "brx prueba de una aventura nueva"
[ "$(last_line)" = "Paseos: 1 bien, 0 fallan." ] || fail "resumen de brx prueba"
grep -q "^-- revisión: primera.bxs$" "$work/out" || fail "la revisión no corre tras compilar"
brx nuevo primera; [ $? -eq 2 ] || fail "nuevo sobre una carpeta que existe"
brx nuevo a/b; [ $? -eq 2 ] || fail "nuevo con una barra"

# The example, with its pictures: all four stages and a Blorb file.
mkdir faro && cp "$example" "$pictures"/*.png faro/
(cd faro && brx compila) || fail "brx compila del ejemplo"
for stage in "preprocesado: prexol faro.bxs" "compilación: brxc faro.sce" "ensamblado: brxasm -i faro.ula -o faro.ulx" \
             "empaquetado: blc faro.blc faro.blb"; do
  grep -qxF -- "-- $stage" "$work/out" || fail "falta la etapa «$stage»"
done
[ "$(last_line)" = "Juego listo: faro.blb" ] || fail "el ejemplo no da faro.blb"

# Playing hands the game to brxplay beside brx; publishing writes the web folder.
mkdir fakebin
for f in "$bin"/*; do ln -s "$f" fakebin/; done
rm fakebin/brx fakebin/brxplay && cp "$bin/brx" fakebin/
printf '#!/bin/sh\necho "$@" >"%s/jugado"\n' "$work" >fakebin/brxplay && chmod +x fakebin/brxplay
(cd primera && "$work/fakebin/brx" juega >"$work/out" 2>&1) || fail "brx juega"
[ "$(cat jugado)" = primera.ulx ] || fail "brx juega no abre primera.ulx con brxplay"
if [ -x "$bin/brxweb" ]; then
  (cd faro && brx publica) || fail "brx publica"
  [ "$(last_line)" = "Publicado en: $work/faro/faro-web" ] && [ -f faro/faro-web/index.html ] || fail "brx publica: la carpeta web"
else  # built without the web player
  ! (cd faro && brx publica) || fail "brx publica sin brxweb termina bien"
  [ "$(last_line)" = "brx: falla la publicación: no se encuentra el programa $bin/brxweb." ] || fail "brx publica sin brxweb no lo dice"
fi

# A game the compiler refuses: the stage is named, and its quote of the source is shown in UTF-8.
mkdir roto && cd roto
iconv -f UTF-8 -t WINDOWS-1252 <<<$'/VOC\nNORTE 0 NOUN\nCOGER 20 VERB\n/STX\n/60\nFin.\n/MTX\n/OTX\n/LTX\n/0\nSala.\n/CON\n/OBJ\n/PRO 0\nCOGER LÁMPARA\n DONE' >roto.sce
brx compila; [ $? -eq 1 ] || fail "un fallo del compilador no termina con 1"
[ "$(last_line)" = "brx: falla la compilación (brxc)." ] || fail "no nombra la etapa que falla"
grep -qF '"LÁMPARA"' "$work/out" || fail "la cita de la fuente no está en UTF-8"
cd "$work"

# A game that compiles but would break in play fails at the checker, with its line.
mkdir salida && cd salida
printf '/VOC\nNORTE 0 NOUN\n/STX\n/60\nFin.\n/MTX\n/OTX\n/LTX\n/0\nSala.\n/CON\n/0\nNORTE 9\n/OBJ\n/PRO 0\n' >salida.sce
brx compila; [ $? -eq 1 ] || fail "un error de la revisión no termina con 1"
grep -q "^salida.sce:13:R202: error: " "$work/out" || fail "no muestra el error de la revisión"
[ "$(last_line)" = "brx: falla la revisión: 1 error y 0 avisos." ] || fail "no nombra la revisión"
brx revisa; [ $? -eq 1 ] || fail "brx revisa con un error"
cd "$work"

# A document that is itself NAME.sce and asks for the preprocessor is never written over.
mkdir propio && cd propio
printf '#define DESTINO 0\r\n/VOC\r\nNORTE 0 NOUN\r\n/STX\r\n/60\r\nFin.\r\n/MTX\r\n/OTX\r\n/LTX\r\n/0\r\nSala.\r\n/CON\r\n/0\r\nNORTE DESTINO\r\n/OBJ\r\n/PRO 0\r\n' >propio.sce
cp propio.sce copia
brx compila || fail "brx compila de un NAME.sce con directivas"
cmp -s propio.sce copia || fail "el preprocesado ha escrito sobre la aventura"
[ -f propio.ulx ] || fail "no hay propio.ulx"
cd "$work"

# File names are arguments, never shell text.
mkdir 'raro $(touch hecho); x' && cd 'raro $(touch hecho); x'
cp "$bin/init.lib" 'mi juego; touch hecho.bxs'
brx compila || fail "un nombre con espacios y ; no compila"
cp "$bin/init.lib" ./--help.bxs && rm -f 'mi juego; touch hecho'.*
brx compila || fail "un nombre que empieza por - no compila"
grep -qxF -- "-- compilación: brxc ./--help.sce" "$work/out" || fail "un nombre que empieza por - no va como ./"
[ ! -e hecho ] && [ ! -e ../hecho ] || fail "un nombre de fichero ha ejecutado una orden"
cd "$work"

# Finding the game: none, or more than one, is said and ends with 2.
mkdir vacio && (cd vacio && brx compila); [ $? -eq 2 ] || fail "sin aventura"
grep -q "no hay ninguna aventura" "$work/out" || fail "sin aventura: el mensaje"
mkdir dos && touch dos/a.bxs dos/b.bxs && (cd dos && brx compila); [ $? -eq 2 ] || fail "dos aventuras"
grep -qF "varias aventuras: a.bxs b.bxs" "$work/out" || fail "dos aventuras: el mensaje"

# Help for a subcommand is the one page.
"$bin/brx" compila --help | grep -qxF "uso: brx nuevo NOMBRE" || fail "brx compila --help"

# A terminal that is not UTF-8 gets Windows-1252.
(cd salida && LC_ALL=C "$bin/brx" revisa >"$work/out" 2>&1)
grep -q $'revisi\xf3n' "$work/out" || fail "en un terminal que no es UTF-8 no escribe Windows-1252"
echo "brx: bien"
