#!/usr/bin/env bash
# Installs what is missing, builds every tool into build/bin/ and plays the example adventure
# in the terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec bash scripts/play-example.sh
