#!/usr/bin/env bash
# The example's published page takes its title and description from the game's data, through
# prexol, blc and brxweb; a hostile title comes out as text, never as markup.
# Usage: check-page-data.sh BIN_DIR SOURCE PICTURES_DIR WORK_DIR
set -euo pipefail
bin=$1 source=$2 pictures=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
story=$(bash "$here/../../../examples/build-example.sh" "$bin" "$source" "$pictures" "$work/juego")
"$bin/brxweb" --salida "$work/web" "$story" >/dev/null
fail() { echo "check-page-data.sh: $1" >&2; exit 1; }
page=$work/web/index.html
grep -qF '<title>El faro de Punta Negra</title>' "$page" || fail "la página no lleva el título del juego"
grep -F '<meta name="description"' "$page" | grep -qF 'Es noche de tormenta en Punta Negra y el faro está apagado' ||
  fail "la descripción de la página no es la del juego"

cd "$work/juego"
printf '%s\n' 'Exec 0 GLUL faro.ulx' 'Meta title "<b>""Faro"" & mar</b>"' 'Meta author "Yo"' >hostil.blc
"$bin/blc" hostil.blc hostil.blb >/dev/null
"$bin/brxweb" --un-fichero --salida hostil.html hostil.blb >/dev/null
grep -qF '<title>&lt;b&gt;&quot;Faro&quot; &amp; mar&lt;/b&gt;</title>' hostil.html || fail "el título no sale escapado"
! grep -qF '<b>' hostil.html || fail "el título sale como marcas HTML"
