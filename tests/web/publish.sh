#!/usr/bin/env bash
# Publishes a game for the browser tests: builds it (the example with build-example.sh, a test
# adventure with brxc and brxasm), then writes its web folder and its single file with brxweb.
# Usage: publish.sh BIN_DIR WORK SOURCE PICTURES_DIR|-
# A test adventure with a Blorb control file beside this script (NAME.blc) is packed with blc
# and the resources named there. Leaves WORK/NAME-web/ and WORK/NAME.html; the single file must
# stay under 2 MB.
set -euo pipefail
bin=$1 work=$2 source=$3 pictures=$4
here=$(cd "$(dirname "$0")" && pwd)
name=$(basename "${source%.*}")
rm -rf "$work"
mkdir -p "$work"
if [ "${source##*.}" = sce ]; then
  # brxc rewrites its library's plugin.bxl: each game gets its own copy (without the writer's
  # temporary files, which a parallel compilation may be removing).
  mkdir -p "$work/lib/bxl" && cp "$bin"/bxl/* "$work/lib/bxl/"
  cp "$source" "$work/"
  (cd "$work" && BRXCLIBPATH="$work/lib" "$bin/brxc" "$name.sce" >brxc.log && "$bin/brxasm" -i "$name.ula" -o "$name.ulx" >brxasm.log) ||
    { cat "$work"/*.log >&2; exit 1; }
  story=$work/$name.ulx
  if [ -f "$here/$name.blc" ]; then
    (cd "$here" && cp "$name.blc" $(awk '{print $4}' "$name.blc" | grep -v "^$name.ulx$") "$work/")
    (cd "$work" && "$bin/blc" "$name.blc" "$name.blb" >blc.log) || { cat "$work/blc.log" >&2; exit 1; }
    story=$work/$name.blb
  fi
else
  story=$(bash "$here/../../examples/build-example.sh" "$bin" "$source" "$pictures" "$work/juego")
fi
"$bin/brxweb" --salida "$work/$name-web" "$story"
"$bin/brxweb" --un-fichero --salida "$work/$name.html" "$story"
size=$(stat -c %s "$work/$name.html")
if [ "$size" -ge $((2 * 1024 * 1024)) ]; then
  echo "publish.sh: $name.html ocupa $size bytes, 2 MB o más" >&2
  exit 1
fi
