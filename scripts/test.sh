#!/usr/bin/env bash
# Builds and runs the whole test suite. BRX_SANITIZE=1 builds with ASan and UBSan instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if [ "${BRX_SANITIZE:-0}" = 1 ]; then
  export BRX_BUILD_DIR=${BRX_BUILD_DIR:-build-asan}
  bash scripts/build.sh -DBRX_SANITIZE=ON
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  bash scripts/build.sh
fi
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${BRX_BUILD_DIR:-build}" --output-on-failure -j "${BRX_JOBS:-$(nproc)}"
