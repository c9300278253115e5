#!/usr/bin/env bash
# Fills an npm cache folder with the pinned packages of the web player and of the Estudio (checked
# against web/package-lock.json and web/estudio/package-lock.json), for a later build without network:
#   cmake -S . -B build -DBRX_NPM_CACHE=FOLDER      or      BRX_NPM_CACHE=FOLDER dpkg-buildpackage -us -uc -b
# Usage: npm-cache.sh [FOLDER]    (default ~/.cache/brelandix/npm); prints the folder.
set -euo pipefail
cd "$(dirname "$0")/.."
cache=$(realpath -m "${1:-${XDG_CACHE_HOME:-$HOME/.cache}/brelandix/npm}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for source in web web/estudio; do
  cmake -DNPM="$(command -v npm)" -DSOURCE="$PWD/$source" -DNPM_DIR="$work/$source" -DCACHE="$cache" \
        -P web/npm-ci.cmake >&2
done
echo "$cache"
