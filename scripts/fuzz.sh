#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of seconds,
# seeded from the test sources.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
dir=build-fuzz
CC=clang CXX=clang++ BRX_BUILD_DIR=$dir bash scripts/build.sh -DBRX_FUZZ=ON -DBRX_WITH_IDE=OFF \
  -DBRX_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
for target in "$dir"/bin/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  seeds=tests/fuzz/${name#fuzz_}
  corpus=$dir/corpus/$name
  mkdir -p "$corpus"
  echo "fuzzing $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ) >"$dir/$name.log" 2>&1 \
    || { tail -n 60 "$dir/$name.log"; exit 1; }
done
echo "fuzzing done"
