#!/usr/bin/env bash
# Web player benchmark: the example game published with brxweb and played in headless Chromium
# through the 200-command walkthrough, against Debian's glulxe (under brxtest) on the same file.
# Prints the page load to the first prompt, the CPU per command of the page's main thread (the
# interpreter runs there; each command is put in the field at once and sent with Enter, so the
# typing of its keys is left out, and the driver's own polling adds about 0.5 ms), the CPU per command
# of glulxe (brxtest's own share included), and the size of the single-file page.
# Usage: bench.sh [BIN_DIR] (default: build/bin of the repository).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=$(cd "${1:-$root/build/bin}" && pwd)
build=$(dirname "$bin")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
paseo=$root/tests/web/faro-largo.paseo
bash "$root/tests/web/publish.sh" "$bin" "$work/faro" "$root/examples/faro.bxs" "$build/examples" > /dev/null
export NODE_PATH=$build/web-npm/node_modules
export BRX_BRXTEST=$bin/brxtest

for run in 1 2 3; do
  node "$root/tests/web/play.cjs" --carpeta "$work/faro/faro-web" --paseo "$paseo" --medir | head -1 > "$work/web$run.json"
done
node -e '
  const fs = require("fs");
  const runs = process.argv.slice(1).map((f) => JSON.parse(fs.readFileSync(f, "utf8")));
  const median = (xs) => xs.sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const cpu = runs.flatMap((r) => r.commands.map((c) => c.cpu_ms)).filter((ms) => ms !== undefined);
  const wall = runs.flatMap((r) => r.commands.map((c) => c.wall_ms));
  console.log(`navegador: carga hasta la primera orden ${median(runs.map((r) => r.first_prompt_ms))} ms (mediana de ${runs.length})`);
  console.log(`navegador: CPU por orden ${median(cpu).toFixed(1)} ms de mediana, ${(cpu.reduce((a, b) => a + b) / cpu.length).toFixed(1)} ms de media; ${median(wall)} ms de reloj por orden`);
' "$work"/web?.json

commands=$(grep -c '^>' "$paseo")
story=$(ls "$work"/faro/juego/faro.blb)
TIMEFORMAT='%U %S'
cpu=$( { time "$bin/brxtest" "$story" "$paseo" > /dev/null; } 2>&1 )
awk -v t="$cpu" -v n="$commands" 'BEGIN { split(t, p, " "); printf "glulxe: CPU por orden %.2f ms (%d órdenes, brxtest incluido)\n", (p[1] + p[2]) * 1000 / n, n }'
echo "fichero único: $(stat -c %s "$work/faro/faro.html") bytes (límite: 2097152)"
