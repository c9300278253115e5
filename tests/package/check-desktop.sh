#!/usr/bin/env bash
# The desktop entries, the metainfo and the file types pass the freedesktop tools: the entries
# and the metainfo validate, and a MIME database built from our types knows each extension.
# Usage: check-desktop.sh SOURCE_DIR METAINFO
set -euo pipefail
here=$1 metainfo=$2
desktop-file-validate "$here/brelandix.desktop" "$here/brxplay.desktop"
appstreamcli validate --no-net --explain "$metainfo"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/packages"
cp "$here/brelandix-mime.xml" "$work/packages/brelandix.xml"
update-mime-database "$work"
for glob in text/x-brelandix-source:\*.bxs text/x-brelandix-source:\*.sce application/x-glulx:\*.ulx \
            application/x-blorb:\*.blb; do
  grep -qxF "$glob" "$work/globs" || { echo "FALLO: falta $glob en la base de tipos" >&2; exit 1; }
done
# Every type an entry opens is one we define or one the system knows.
for type in $(sed -n 's/^MimeType=//p' "$here"/*.desktop | tr ';' ' '); do
  grep -q "^$type:" "$work/globs" || { echo "FALLO: $type no se define" >&2; exit 1; }
done
