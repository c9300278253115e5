#!/usr/bin/env bash
# The Debian source package: dpkg-buildpackage builds the binary package from debian/ in a copy
# of the sources (Unix Makefiles, in parallel), without network when an npm cache is given; the
# result is lintian clean, holds the same files with the same metadata as the package CPack makes
# of BUILD_DIR, and passes check-package.sh. DEB_BUILD_OPTIONS defaults to "nocheck" (the suite
# has run on these sources already) with one job per core.
# Usage: check-debian-build.sh SOURCE_DIR BUILD_DIR [NPM_CACHE]
set -euo pipefail
source=$(realpath "$1") build=$(realpath "$2") cache=${3:+$(realpath "$3")}
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FALLO: $*" >&2; exit 1; }

# The sources as git sees them, uncommitted changes included, without build folders.
mkdir "$work/brelandix"
git -C "$source" ls-files -z --cached --others --exclude-standard |
  (cd "$source" && while IFS= read -r -d '' f; do { [ -e "$f" ] || [ -L "$f" ]; } && printf '%s\0' "$f"; done) |
  (cd "$source" && xargs -0 cp -a --parents -t "$work/brelandix")

# With a cache the build runs without network.
offline=()
[ -z "$cache" ] || offline=(bash "$source/scripts/offline.sh")
(cd "$work/brelandix" &&
  BRX_NPM_CACHE=$cache DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-"nocheck parallel=$(nproc)"} \
    "${offline[@]}" dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1 ||
  { tail -n 80 "$work/build.log"; fail "dpkg-buildpackage"; }
changes=$(ls "$work"/brelandix_*.changes)
deb=$(ls "$work"/brelandix_*_*.deb)

lintian --fail-on error,warning "$changes" 2>&1 | grep -v "root privileges" || true
lintian --fail-on error,warning "$changes" >/dev/null 2>&1 || fail "lintian"

# The same package as CPack's: the same files (mode, path, link target) and the same fields;
# the dependencies compared as sets, since each tool lists them in its own order.
cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
cpack_deb=$(ls "$work"/cpack/brelandix_*.deb)
files() { dpkg-deb -c "$1" | awk '$6 != "./" { print $1, $6 ($7 == "->" ? " -> " $8 : "") }' | sort; }
diff -u <(files "$cpack_deb") <(files "$deb") >"$work/files.diff" || { cat "$work/files.diff"; fail "los ficheros de los dos paquetes no coinciden (- CPack, + debian/)"; }
value() { dpkg-deb -f "$1" "$2" | if [ "$2" = Depends ] || [ "$2" = Recommends ]; then tr ',' '\n' | sed 's/^ *//' | sort; else cat; fi; }
for field in Package Version Architecture Section Priority Maintainer Homepage Description Depends Recommends; do
  diff -u <(value "$cpack_deb" $field) <(value "$deb" $field) || fail "el campo $field de los dos paquetes no coincide (- CPack, + debian/)"
done

bash "$here/check-package.sh" "$build" "$source" "$(dpkg-deb -f "$deb" Version)" "$deb"
