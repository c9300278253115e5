#!/usr/bin/env bash
# The native road over a folder, the one the Estudio takes: build-native.sh BIN NAME.
set -euo pipefail
bin=$1 name=$2
"$bin/prexol" "$name.TMP" >/dev/null
"$bin/brxc" "$name.sce" >/dev/null
"$bin/brxasm" -i "$name.ula" -o "$name.ulx" >/dev/null
if [ -f "$name.blc" ]; then "$bin/blc" "$name.blc" "$name.blb" >/dev/null; fi
