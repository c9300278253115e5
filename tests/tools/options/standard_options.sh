#!/usr/bin/env bash
# Every program answers --help and --version before it does anything else: the help gives the
# synopsis of its manual source word for word, brxc reads no plug-in and rewrites no plugin.bxl,
# and a first argument that is only like an option keeps its old meaning. Each manual page is
# read by man without a warning.
# Usage: standard_options.sh BIN_DIR MAN_SOURCE_DIR MAN_PAGE_DIR VERSION
set -euo pipefail
bin=$1 sources=$2 pages=$3 version=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FALLO: $*" >&2; exit 1; }

for source in "$sources"/*.md; do
  tool=$(basename "$source" .md)
  [ -x "$bin/$tool" ] || continue
  help=$("$bin/$tool" --help) || fail "$tool --help termina con error"
  awk '/^## /{on = ($0 == "## SINOPSIS"); next} on && NF' "$source" >"$work/synopsis"
  while IFS= read -r line; do
    grep -qxF -e "uso: $line" -e "     $line" <<<"$help" || fail "$tool --help no muestra \"$line\""
  done <"$work/synopsis"
  [ "$("$bin/$tool" --version)" = "$tool (Brelandix) $version" ] || fail "$tool --version"
  if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
               "$pages/$tool.1" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man $tool: $warnings"
  fi
done

# brxc --help needs no library: a plug-in that would be read and a plugin.bxl that would be
# rewritten stay as they were.
mkdir -p "$work/lib/bxl"
printf ';CND ROTO a 9 9 9 9\n' >"$work/lib/bxl/roto.plu"
printf 'antes\n' >"$work/lib/bxl/plugin.bxl"
BRXCLIBPATH=$work/lib "$bin/brxc" --help >"$work/out" || fail "brxc --help con una biblioteca rota"
grep -q "^uso: brxc" "$work/out" || fail "brxc --help no da la ayuda"
[ "$(cat "$work/lib/bxl/plugin.bxl")" = antes ] || fail "brxc --help ha reescrito plugin.bxl"

# Only the exact options are answered.
set +e
"$bin/brxtest" --ayuda >"$work/out" 2>&1; status=$?
set -e
[ $status = 2 ] && grep -q "^uso: brxtest \[" "$work/out" || fail "brxtest --ayuda no da el uso de siempre"
cd "$work"
set +e
"$bin/brxc" --helpx >"$work/out" 2>&1; status=$?
set -e
[ $status != 0 ] && grep -q "G010" "$work/out" || fail "brxc --helpx no se lee como un fuente"
echo "bien"
