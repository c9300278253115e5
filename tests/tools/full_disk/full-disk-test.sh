#!/usr/bin/env bash
# On a real full disk, a small memory file system mounted in a private mount namespace: brxc and
# brxasm fail with their own messages and leave the outputs of the previous build whole, with no
# partial file beside them. Exits 77 (skipped) where the machine allows no mount namespace.
# Usage: full-disk-test.sh BIN_DIR SOURCE
set -euo pipefail
bin=$1 source=$2
if [ "${BRX_FULL_DISK_NAMESPACE:-}" != 1 ]; then
  if ! unshare -m --propagation private true 2>/dev/null; then
    echo "skipped: no private mount namespace here"
    exit 77
  fi
  exec env BRX_FULL_DISK_NAMESPACE=1 unshare -m --propagation private bash "$0" "$@"
fi
work=$(mktemp -d)
disk=$work/disk
trap 'umount "$disk" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$disk" "$work/saved"
if ! mount -t tmpfs -o size=1m tmpfs "$disk"; then
  echo "skipped: no tmpfs mount here"
  exit 77
fi
# The library without the writer's temporary files, which other tests compiling against bin/
# may be making and removing right now.
mkdir -p "$disk/lib/bxl" "$work/lib/bxl"
cp "$bin"/bxl/* "$disk/lib/bxl/"
cp "$bin"/bxl/* "$work/lib/bxl/"
cp "$source" "$disk/juego.sce"

fail() {
  echo "full-disk-test: $*" >&2
  exit 1
}
build() {  # LIBRARY: compile and assemble juego.sce; prints both tools' output
  BRXCLIBPATH=$1 "$bin/brxc" "$disk/juego.sce" || true
  "$bin/brxasm" -i "$disk/juego.ula" -o "$disk/juego.ulx" || true
}

build "$disk/lib" >/dev/null
build "$work/lib" >/dev/null
for f in juego.ula juego.txt juego.cfg juego.ulx lib/bxl/plugin.bxl; do
  [ -s "$disk/$f" ] || [ "$f" = juego.cfg ] || fail "the first build did not write $f"
  cp "$disk/$f" "$work/saved/$(basename "$f")"
done
dd if=/dev/zero of="$disk/relleno" bs=4096 2>/dev/null || true
[ "$(df --output=avail -B1 "$disk" | tail -1)" -lt 4096 ] || fail "the disk did not fill up"

out=$(build "$disk/lib")
grep -q "G030: Error general" <<<"$out" || fail "brxc with its library on the full disk said: $out"
out=$(build "$work/lib")
grep -q "G074: Error general: no se puede escribir el fichero de destino" <<<"$out" ||
  fail "brxc said: $out"
grep -q "FATAL - Unable to write output file $disk/juego.ulx" <<<"$out" || fail "brxasm said: $out"
for f in juego.ula juego.txt juego.cfg juego.ulx lib/bxl/plugin.bxl; do
  cmp -s "$disk/$f" "$work/saved/$(basename "$f")" || fail "$f is not the old file any more"
done
left=$(find "$disk" -name '.*.brx-*')
[ -z "$left" ] || fail "partial files left: $left"
echo "full-disk-test: every old output whole"
