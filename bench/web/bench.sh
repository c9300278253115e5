#!/usr/bin/env bash
# Web player benchmark: the example game published with brxweb and played in headless Chromium
# through the 200-command walkthrough, against Debian's glulxe (under brxtest) on the same file.
# Prints the page load to the first prompt; the CPU time per command of the page's main thread,
# where the interpreter runs, measured twice: driven from puppeteer (each command put in the
# field at once and sent with Enter, the answer awaited from inside the page; the wall time of
# its tasks and the share spent answering the driver are shown too) and typed from inside the
# page itself, without the driver's round trips; the CPU per command of glulxe (brxtest's own
# share included); the size of the single-file page; the first prompt over a 9 Mbps / 60 ms
# connection; Lighthouse's four scores (folder and single file, phone and desktop, served with
# gzip and without compression); and axe-core's violations during play.
# Lighthouse and axe-core are pinned in this folder's package-lock.json and fetched here, with
# npm ci, into the build tree; Debian's chromium plays (scripts/install-deps.sh installs it).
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
[ -x "${BRX_CHROMIUM:-/usr/bin/chromium}" ] || bash "$root/scripts/install-deps.sh"
tools=$build/bench-web-npm
# Fetched now, from the network (BRX_NPM_CACHE, when given, keeps them for the next run).
cmake -DNPM=npm -DSOURCE="$root/bench/web" -DNPM_DIR="$tools" -DCACHE="${BRX_NPM_CACHE:-}" -DOFFLINE=OFF \
      -P "$root/web/npm-ci.cmake"

for run in 1 2 3; do
  node "$root/tests/web/play.cjs" --carpeta "$work/faro/faro-web" --paseo "$paseo" --medir | head -1 > "$work/web$run.json"
  node "$root/tests/web/play.cjs" --carpeta "$work/faro/faro-web" --paseo "$paseo" --medir-seguido | head -1 > "$work/seguido$run.json"
done
node -e '
  const fs = require("fs");
  const runs = process.argv.slice(1).map((f) => JSON.parse(fs.readFileSync(f, "utf8")));
  const median = (xs) => xs.sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const all = (name) => runs.flatMap((r) => r.commands.map((c) => c[name])).filter((ms) => ms !== undefined);
  const mean = (xs) => xs.reduce((a, b) => a + b) / xs.length;
  const cpu = all("cpu_ms");
  console.log(`navegador: carga hasta la primera orden ${median(runs.map((r) => r.first_prompt_ms))} ms (mediana de ${runs.length})`);
  console.log(`navegador: CPU del hilo principal por orden ${median(cpu).toFixed(1)} ms de mediana, ${mean(cpu).toFixed(1)} ms de media; ` +
              `sus tareas ${median(all("task_ms")).toFixed(1)} ms de reloj, de ellos ${median(all("driver_ms")).toFixed(1)} ms atendiendo al ` +
              `driver; ${median(all("wall_ms"))} ms de reloj por orden`);
' "$work"/web?.json
node -e '
  const fs = require("fs");
  const runs = process.argv.slice(1).map((f) => JSON.parse(fs.readFileSync(f, "utf8")));
  const median = (xs) => xs.sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  console.log(`navegador: CPU del hilo principal por orden, con las órdenes tecleadas desde la propia página: ` +
              `${median(runs.map((r) => r.cpu_ms)).toFixed(1)} ms (mediana de ${runs.length} pasadas de ${runs[0].commands})`);
' "$work"/seguido?.json

commands=$(grep -c '^>' "$paseo")
story=$(ls "$work"/faro/juego/faro.blb)
TIMEFORMAT='%U %S'
cpu=$( { time "$bin/brxtest" "$story" "$paseo" > /dev/null; } 2>&1 )
awk -v t="$cpu" -v n="$commands" 'BEGIN { split(t, p, " "); printf "glulxe: CPU por orden %.2f ms (%d órdenes, brxtest incluido)\n", (p[1] + p[2]) * 1000 / n, n }'
echo "fichero único: $(stat -c %s "$work/faro/faro.html") bytes (límite: 2097152)"

# The first prompt over a slow connection: the folder served with gzip, the single file without
# compression (medians of three).
first_prompt() {
  for run in 1 2 3; do
    node "$root/tests/web/play.cjs" "$@" --paseo "$root/examples/faro.paseo" --red 9,60 --medir | head -1 |
      node -e 'process.stdin.on("data", (d) => console.log(JSON.parse(d).first_prompt_ms))'
  done | sort -n | sed -n 2p
}
echo "primera orden a 9 Mbps / 60 ms: carpeta con gzip $(first_prompt --carpeta "$work/faro/faro-web" --gzip) ms," \
     "fichero único sin compresión $(first_prompt --carpeta "$work/faro" --pagina faro.html) ms"

node "$root/bench/web/lighthouse.cjs" "$tools/node_modules/lighthouse/cli/index.js" \
  "carpeta=$work/faro/faro-web/index.html" "fichero único=$work/faro/faro.html"
for page in "--carpeta $work/faro/faro-web" "--pagina $work/faro/faro.html"; do
  # shellcheck disable=SC2086 # the page's two words
  node "$root/tests/web/play.cjs" $page --paseo "$root/examples/faro.paseo" --axe "$tools/node_modules/axe-core/axe.min.js" |
    sed "s|^axe-core|axe-core (${page%% *})|;/: bien$/d"
done
