#!/usr/bin/env bash
# Plays the example adventure in the terminal with glulxe. Builds nothing: it runs the example's
# chain (prexol, brxc, brxasm, blc) with the programs of build/bin/ into build/examples/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BRX_BUILD_DIR:-build}
if [ ! -x "$build/bin/prexol" ] || [ ! -x "$build/bin/brxc" ] || [ ! -f "$build/examples/faro.png" ]; then
  echo "play-example.sh: faltan los programas de $build/bin/; compila antes con: bash scripts/build.sh" >&2
  exit 1
fi
story=$(bash examples/build-example.sh "$PWD/$build/bin" examples/faro.bxs "$PWD/$build/examples" \
        "$PWD/$build/examples/faro")
glulxe=$(command -v glulxe || echo /usr/games/glulxe)
if [ ! -x "$glulxe" ]; then
  echo "play-example.sh: falta glulxe; instalalo con: sudo apt-get install glulxe" >&2
  exit 1
fi
exec "$glulxe" "$story"
