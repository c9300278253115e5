#!/usr/bin/env bash
# The numbers of init.lib against the manual: the real pair agrees, and each kind of drift is caught.
# Usage: numbers-cases.sh MANUAL_NUMBERS INIT_LIB WORK_DIR CHAPTER.md...
set -uo pipefail
tool=$1 library=$2 work=$3
shift 3
rm -rf "$work" && mkdir -p "$work"
failed=0
"$tool" "$library" "$@" || { echo "FALLO: init.lib y el manual no coinciden"; failed=1; }

# A library that uses a number its ";=" lines give to the author, or none gives at all.
cases=(
  "flags 20|s/^ LISTOBJ\r$/ LISTOBJ\r\n SET 20\r/"
  "atributos 9|s/^ LISTOBJ\r$/ LISTOBJ\r\n OSET 1 9\r/"
  "procesos 27|s/^\/PRO 26\r$/\/PRO 27\r\n\/PRO 26\r/"
  "verbos 120|s/^DORMIR      50  VERB/DORMIR      120 VERB/"
)
for case in "${cases[@]}"; do
  expected=${case%%|*} script=${case#*|}
  sed -e "$script" "$library" >"$work/init.lib"
  if "$tool" "$work/init.lib" >"$work/out.log" 2>&1 || ! grep -q "$expected" "$work/out.log"; then
    echo "FALLO: no se ve «$expected»"; cat "$work/out.log"; failed=1
  fi
done

# A table of the manual that no longer says what the library does.
chapter=$work/capitulo.md
printf '# T\n<!-- números: flags -->\n| Flags | De quién | Para qué |\n|---|---|---|\n| 11 a 28 | **tuyos** | libres |\n<!-- fin -->\n' >"$chapter"
if "$tool" "$library" "$chapter" >"$work/out.log" 2>&1 || ! grep -q "capitulo.md:2: la tabla" "$work/out.log"; then
  echo "FALLO: no se ve la tabla que no coincide"; cat "$work/out.log"; failed=1
fi
"$tool" --escribe "$library" "$chapter" && "$tool" "$library" "$chapter" || { echo "FALLO: --escribe no rehace la tabla"; failed=1; }
exit $failed
