#!/usr/bin/env bash
# Installs what is missing, builds every tool into build/bin/ and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
bin=build/bin
if [ -x "$bin/brxc" ] && [ -d examples ] && ls examples/*.sce >/dev/null 2>&1; then
  for source in examples/*.sce; do
    "$bin/brxc" "$source"
    echo "Listado escrito en ${source%.*}.ula"
  done
fi
