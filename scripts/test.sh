#!/usr/bin/env bash
# Builds and runs the whole test suite, the same tests with the same environment as `ctest` in
# the build folder. BRX_SANITIZE=1 builds with ASan and UBSan instead; extra arguments go to cmake.
# A test with no time-out of its own gets 300 s. Under CI (CI=true) or with BRX_NO_SKIPS=1 a
# skipped test fails the run: there everything is installed, so a skip is a test that did not run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if [ "${BRX_SANITIZE:-0}" = 1 ]; then
  export BRX_BUILD_DIR=${BRX_BUILD_DIR:-build-asan}
  bash scripts/build.sh -DBRX_SANITIZE=ON "$@"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  bash scripts/build.sh "$@"
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
ctest --test-dir "${BRX_BUILD_DIR:-build}" --output-on-failure --timeout 300 -j "${BRX_JOBS:-$(nproc)}" | tee "$log"
skipped=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$log")
if [ -n "$skipped" ] && { [ "${CI:-}" = true ] || [ "${BRX_NO_SKIPS:-0}" = 1 ]; }; then
  echo "test.sh: estas pruebas se han omitido y aquí deben ejecutarse:" >&2
  echo "$skipped" >&2
  exit 1
fi
