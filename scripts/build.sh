#!/usr/bin/env bash
# Configures and builds into $BRX_BUILD_DIR (default build/); extra arguments go to cmake. A new
# build folder gets the generator $BRX_GENERATOR (default Ninja); an existing one keeps its own.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${BRX_BUILD_DIR:-build}
generator=()
[ -f "$dir/CMakeCache.txt" ] || generator=(-G "${BRX_GENERATOR:-Ninja}")
cmake -S . -B "$dir" "${generator[@]}" "$@" >/dev/null
cmake --build "$dir" -j "${BRX_JOBS:-$(nproc)}"
