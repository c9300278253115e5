#!/usr/bin/env bash
# `cmake --install` of this build tree, as a packager (DESTDIR and a prefix) and as a user (a
# prefix alone) would run it: everything lands under the prefix, PREFIX/bin holds relative links
# to the programs in PREFIX/lib/brelandix, and the installed tools build the example and play its
# walkthrough through those links.
# Usage: check-install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FALLO: $*" >&2; exit 1; }

# root prefix destdir: where the files must land, the prefix and DESTDIR given ("-": none).
for case in "$work/paquete/opt/brx /opt/brx $work/paquete" "$work/usuario $work/usuario -"; do
  read -r root prefix destdir <<<"$case"
  if [ "$destdir" = - ]; then
    cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install --prefix $prefix"; }
  else
    DESTDIR=$destdir cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
      { cat "$work/install.log"; fail "DESTDIR=$destdir cmake --install --prefix $prefix"; }
    outside=$(find "$destdir" -mindepth 1 -path "$root" -prune -o -print | grep -vxF "$destdir/opt" | head -n 20 || true)
    [ -z "$outside" ] || fail "fuera de $root: $outside"
  fi
  for program in brxc brxasm prexol blc brxtest; do
    [ "$(readlink "$root/bin/$program")" = "../lib/brelandix/$program" ] || fail "$root/bin/$program no enlaza con ../lib/brelandix/$program"
    [ -x "$root/bin/$program" ] || fail "$root/bin/$program no se puede ejecutar"
  done
  story=$(bash "$source/examples/build-example.sh" "$root/bin" "$source/examples/faro.bxs" "$build/examples" "$work/juego") ||
    fail "el ejemplo con los programas de $root"
  "$root/bin/brxtest" "$story" "$source/examples/faro.paseo" >"$work/play.log" 2>&1 || { cat "$work/play.log"; fail "el paseo del ejemplo con $root/bin/brxtest"; }
done
echo "bien"
