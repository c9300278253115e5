#!/usr/bin/env bash
# Builds the project and its Debian package, build/brelandix_VERSION_ARCH.deb; install it with
# `sudo apt install ./build/brelandix_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh "$@"
cmake --build "${BRX_BUILD_DIR:-build}" --target package
