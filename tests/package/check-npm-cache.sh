#!/usr/bin/env bash
# The web player's npm packages as web/npm-ci.cmake fetches them. "lock": a lock entry without
# an integrity hash is refused before npm runs, and an offline build given a missing cache
# folder says how to fill it. "cache": the packages install from CACHE with no network (in a
# network namespace of its own when unshare works here), and a cache whose emglken tarball was
# altered is refused and names the cache.
# Usage: check-npm-cache.sh lock SOURCE_DIR NPM  |  check-npm-cache.sh cache SOURCE_DIR NPM CACHE
set -euo pipefail
mode=$1 source=$2 npm=$3 cache=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FALLO: $*" >&2; exit 1; }
# npm_ci SOURCE CACHE OFFLINE: runs the build's step into a fresh folder; its output in $work/out.
npm_ci() {
  rm -rf "$work/npm"
  "${offline[@]}" cmake -DNPM="$npm" -DSOURCE="$1" -DNPM_DIR="$work/npm" -DCACHE="$2" -DOFFLINE="$3" \
    -P "$source/web/npm-ci.cmake" >"$work/out" 2>&1
}
expect_refused() {
  ! npm_ci "$@" || { cat "$work/out"; fail "npm-ci.cmake ha aceptado $1 con la caché «$2»"; }
}
# says TEXT: the step's message holds TEXT (CMake breaks its lines anywhere).
says() { tr -s ' \n' '  ' <"$work/out" | grep -qF "$1" || { cat "$work/out"; fail "falta «$1» en el mensaje"; }; }
offline=()

if [ "$mode" = lock ]; then
  mkdir "$work/lock"
  cp "$source/web/package.json" "$work/lock"
  sed '0,/"integrity":/{/"integrity":/d}' "$source/web/package-lock.json" >"$work/lock/package-lock.json"
  expect_refused "$work/lock" "" OFF
  says "no tiene un resumen sha512"
  [ ! -e "$work/npm/node_modules" ] || fail "npm ha llegado a instalar con un lock sin resumen"
  expect_refused "$source/web" "$work/no-existe" ON
  says "llénala con: bash scripts/npm-cache.sh $work/no-existe"
  echo "bien"
  exit 0
fi

unshare -n true 2>/dev/null && offline=(unshare -n) || echo "(sin unshare -n: npm solo va sin red por --offline)"
npm_ci "$source/web" "$cache" ON || { cat "$work/out"; fail "no se instala desde la caché $cache"; }
[ -f "$work/npm/node_modules/emglken/build/glulxe.wasm" ] || fail "falta emglken tras instalar desde la caché"

# The cache holds each tarball under its sha512: emglken's, one byte changed.
cp -a "$cache" "$work/cache"
hex=$(node -e 'const l = require(process.argv[1]);
  console.log(Buffer.from(l.packages["node_modules/emglken"].integrity.slice(7), "base64").toString("hex"))' \
  "$source/web/package-lock.json")
tarball=$work/cache/_cacache/content-v2/sha512/${hex:0:2}/${hex:2:2}/${hex:4}
[ -f "$tarball" ] || fail "la caché no guarda emglken donde se esperaba: $tarball"
printf 'x' | dd of="$tarball" bs=1 seek=1000 conv=notrunc status=none
expect_refused "$source/web" "$work/cache" ON
says "no ha podido instalar los paquetes desde la caché $work/cache"
echo "bien"
