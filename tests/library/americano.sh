#!/usr/bin/env bash
# The americano dialect of a game written on the starter library, turned on as the manual tells
# the author: by taking the ";" off the line ";#define DIALECTO_AMERICANO 1".
#   americano.sh textos BIN SOURCE PICTURES
#     builds SOURCE in both dialects; fails when a text of the americano story holds a form of
#     "coger", or when the castellano one holds none (the scan would be blind). A form of coger
#     is a word that starts with cog or coj, case and accents aside (coge, cógelo, cogido, cojan),
#     except cojín; recoger, escoger and acoger are other verbs and do not count.
#   americano.sh paseo BIN SOURCE PICTURES WALKTHROUGH [FIXTURE]
#     plays the americano story against WALKTHROUGH, its answers changed as americano.txt says,
#     and checks that no answer to any order says coge, cogido or coja.
set -euo pipefail
mode=$1 bin=$2 source=$3 pictures=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/americano"
americano=$work/americano/$(basename "$source")
if ! grep -q $'^;#define DIALECTO_AMERICANO 1\r\\?$' "$source"; then
  echo "americano.sh: $source no tiene la línea ;#define DIALECTO_AMERICANO 1" >&2
  exit 1
fi
sed 's/^;#define DIALECTO_AMERICANO 1/#define DIALECTO_AMERICANO 1/' "$source" >"$americano"

# The texts of a built listing (every string of its data, "_" and "@" as written), in UTF-8.
listing_texts() {
  LC_ALL=C awk '
    $1 == "dc.b" && $2 == "0xE0" { inside = 1; text = ""; next }
    inside && $1 == "dc.b" {
      for (i = 2; i <= NF; i++) {
        if ($i + 0 == 0) { print text; inside = 0; break }
        text = text sprintf("%c", $i + 0)
      }
    }
  ' "$1" | iconv -f WINDOWS-1252 -t UTF-8
}

coger_forms() {
  perl -CSD -Mutf8 -ne 'while (/(?<![[:alpha:]])(c[oó][gj][[:alpha:]]*)/gi) { print "$1\n" unless $1 =~ /^coj[ií]n/i }'
}

scan_texts() {
  local name
  name=$(basename "${source%.*}")
  bash "$here/../../examples/build-example.sh" "$bin" "$source" "$pictures" "$work/castellano-juego" >/dev/null
  bash "$here/../../examples/build-example.sh" "$bin" "$americano" "$pictures" "$work/americano-juego" >/dev/null
  if [ -z "$(listing_texts "$work/castellano-juego/$name.ula" | coger_forms)" ]; then
    echo "americano.sh: la versión castellana de $name no dice coger en ningún texto: la búsqueda no ve nada" >&2
    exit 1
  fi
  local found
  found=$(listing_texts "$work/americano-juego/$name.ula" | coger_forms | sort | uniq -c)
  if [ -n "$found" ]; then
    echo "americano.sh: textos de $name en americano con formas de coger:" >&2
    listing_texts "$work/americano-juego/$name.ula" | grep -n -i -E 'c(o|ó)(g|j)' >&2
    exit 1
  fi
}

# The walkthrough with its expected answers in americano, and after every order the forms of
# coger its answer must not hold.
americano_walkthrough() {
  awk -v pairs="$here/americano.txt" '
    BEGIN {
      while ((getline line < pairs) > 0) {
        if (line ~ /^#/ || line !~ /\t/) continue
        split(line, pair, "\t")
        n++; from[n] = pair[1]; to[n] = pair[2]
      }
    }
    {
      sub(/\r$/, "")
      if ($0 ~ /^> /) {
        print
        print "!Coge"; print "!coge"; print "!Cóge"; print "!cóge"; print "!Cogi"; print "!cogi"
        print "!Coja"; print "!coja"
        next
      }
      if ($0 !~ /^#/)
        for (i = 1; i <= n; i++)
          while ((at = index($0, from[i])) > 0)
            $0 = substr($0, 1, at - 1) to[i] substr($0, at + length(from[i]))
      print
    }
  ' "$1"
}

case $mode in
  textos) scan_texts ;;
  paseo)
    americano_walkthrough "$5" >"$work/americano.paseo"
    bash "$here/../tools/examples/run-game-test.sh" "$bin" "$americano" "$pictures" "$work/americano.paseo" ${6:+"$6"}
    ;;
  *) echo "americano.sh: modo desconocido $mode" >&2; exit 2 ;;
esac
