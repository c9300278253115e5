#!/usr/bin/env bash
# The Debian package, built from this build tree and checked as a user would meet it: its
# metadata and file list, lintian when Debian has it, an install into a scratch root with dpkg,
# the installed tools building and playing the example (as an unprivileged user against the
# read-only library when the test runs as root), and a removal that leaves nothing behind.
# Checks DEB when it is given (the package of debian/), else the one CPack makes of BUILD_DIR.
# Usage: check-package.sh BUILD_DIR SOURCE_DIR VERSION [DEB]    (exit 77: skipped)
set -euo pipefail
build=$1 source=$2 version=$3 deb=${4:-}
command -v dpkg-deb >/dev/null || { echo "sin dpkg-deb: no se comprueba el paquete"; exit 77; }
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
fail() { echo "FALLO: $*" >&2; exit 1; }

if [ -z "$deb" ]; then
  cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
  deb=$(ls "$work"/out/brelandix_"$version"_*.deb)
fi

# Metadata: the name, the version and what it needs to run.
info=$(dpkg-deb -I "$deb")
grep -qx " Package: brelandix" <<<"$info" || fail "el paquete no se llama brelandix"
grep -qx " Version: $version" <<<"$info" || fail "la version no es $version"
depends=$(sed -n 's/^ Depends: //p' <<<"$info")
grep -qF "glulxe | gargoyle-free" <<<"$depends" || fail "Depends sin glulxe | gargoyle-free: $depends"

# Files: the programs with their data in /usr/lib/brelandix, relative links in /usr/bin, the
# manual pages and the desktop files; nothing outside /usr.
list=$(dpkg-deb -c "$deb" | awk '{ print $6 ($7 == "->" ? " -> " $8 : "") }')
programs="brxc brxasm prexol blc brxplay brxtest"
expected="./usr/lib/brelandix/bxl/inicio.bxl ./usr/lib/brelandix/init.lib ./usr/lib/brelandix/help/CONTEXT.HLP
  ./usr/share/applications/brxplay.desktop ./usr/share/mime/packages/brelandix.xml
  ./usr/share/doc/brelandix/copyright ./usr/share/icons/hicolor/scalable/apps/brelandix.svg
  ./usr/share/doc/brelandix/ejemplos/faro.bxs ./usr/share/doc/brelandix/ejemplos/playa.png
  ./usr/share/doc/brelandix/recetas/receta-puerta-1.bxs ./usr/share/doc/brelandix/recetas/receta-puerta-1.paseo
  ./usr/share/doc/brelandix/recetas/campana.aiff"
if grep -q "^./usr/lib/brelandix/BrelandixED$" <<<"$list"; then
  for needed in libqscintilla2-qt6 libqt6widgets6 qt6-translations-l10n; do
    grep -qF "$needed" <<<"$depends" || fail "Depends sin $needed: $depends"
  done
  programs="$programs BrelandixED"
  expected="$expected ./usr/share/applications/brelandix.desktop
    ./usr/share/metainfo/org.brelandix.brelandixed.metainfo.xml ./usr/share/icons/hicolor/48x48/apps/brelandix.png"
fi
grep -q "^./usr/lib/brelandix/brxweb$" <<<"$list" && programs="$programs brxweb"
for program in $programs; do
  expected="$expected ./usr/lib/brelandix/$program ./usr/share/man/man1/$program.1.gz"
  grep -qxF "./usr/bin/$program -> ../lib/brelandix/$program" <<<"$list" || fail "falta el enlace /usr/bin/$program"
done
for path in $expected; do grep -qxF "$path" <<<"$list" || fail "falta $path"; done
! grep -v "^./usr/" <<<"$list" | grep -vx "./" || fail "ficheros fuera de /usr"

if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" 2>&1 | grep -v "root privileges" || true
  lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || fail "lintian"
fi

# Installed into a scratch root with dpkg itself (its dependencies are not there: forced).
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status"
dpkg_root() { dpkg --root="$root" --log=/dev/null --force-depends --force-not-root --force-script-chrootless "$@"; }
dpkg_root -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; }

# The installed tools build and play the example. The library is read-only for the user, so
# brxc writes plugin.bxl into the user's cache.
chmod -R a-w "$root/usr/lib/brelandix"
mkdir -p "$work/home" "$work/game"
as_user=()
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  chown nobody "$work/home" "$work/game"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
"${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$work/home" bash -c '
  set -e
  story=$(bash "$1/examples/build-example.sh" "$2/usr/bin" "$1/examples/faro.bxs" "$4" "$3")
  "$2/usr/bin/brxtest" "$story" "$1/examples/faro.paseo"
' _ "$source" "$root" "$work/game" "$build/examples" >"$work/play.log" 2>&1 || { cat "$work/play.log"; fail "el ejemplo con los programas instalados"; }
[ -f "$work/home/.cache/brelandix/plugin.bxl" ] || fail "plugin.bxl no esta en la cache del usuario"
[ ! -e "$root/usr/lib/brelandix/bxl/plugin.bxl" ] || fail "brxc ha escrito en la biblioteca instalada"
[ ${#as_user[@]} -gt 0 ] || echo "(no se ejecuta como root: el ejemplo se ha compilado con el usuario actual)"

# Removed, it leaves nothing of its own behind.
chmod -R u+w "$root/usr/lib/brelandix"
dpkg_root -r brelandix >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -r"; }
left=$(find "$root/usr" -mindepth 1 2>/dev/null || true)
[ -z "$left" ] || fail "quedan tras quitar el paquete: $left"
echo "bien"
