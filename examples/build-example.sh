#!/usr/bin/env bash
# Builds one game the way the editor does: prexol, brxc, brxasm and, when prexol wrote a control
# file, blc. Usage: build-example.sh BIN_DIR SOURCE PICTURES_DIR OUT_DIR (PICTURES_DIR, its pictures and sounds, may be "-").
# Prints the story file it made (OUT_DIR/NAME.blb, else OUT_DIR/NAME.ulx); fails on any
# diagnostic, assembler warning or (with BRX_REVISA=1) checker finding, showing the tool's output.
set -euo pipefail
bin=$1 source=$2 pictures=$3 out=$4
name=$(basename "${source%.*}")
mkdir -p "$out"
cp "$source" "$out/$name.bxs"
if [ "$pictures" != - ]; then
  find "$pictures" -maxdepth 1 -type f \( -name '*.png' -o -name '*.aiff' -o -name '*.ogg' \) -exec cp {} "$out/" \;
fi
cd "$out"
rm -f "$name.sce" "$name.ula" "$name.ulx" "$name.blc" "$name.blb"

run() {  # log, then the command; the log is shown when the command fails
  local log=$1
  shift
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
  fi
}
run prexol.log "$bin/prexol" "$name.bxs"
run brxc.log "$bin/brxc" "$name.sce"
# With BRX_REVISA=1 (the games the project ships or teaches) the checker must find nothing,
# warnings included; a test game of the runtime may break the rules on purpose.
if [ "${BRX_REVISA:-0}" = 1 ]; then run brxrevisa.log "$bin/brxrevisa" --estricto "$name.sce"; fi
run brxasm.log "$bin/brxasm" -i "$name.ula" -o "$name.ulx"
if grep -E "ERROR|FATAL|Warning" brxasm.log >&2 || [ ! -f "$name.ulx" ]; then
  echo "build-example.sh: brxasm no ha ensamblado $name.ula limpiamente" >&2
  exit 1
fi
if [ -f "$name.blc" ]; then
  run blc.log "$bin/blc" "$name.blc" "$name.blb"
  echo "$out/$name.blb"
else
  echo "$out/$name.ulx"
fi
