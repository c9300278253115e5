#!/usr/bin/env bash
# Checks that sources are stored as the editor writes them: Windows-1252 bytes (not UTF-8) and
# CR LF at the end of every line.
set -euo pipefail
status=0
for file in "$@"; do
  if LC_ALL=C grep -q -v $'\r$' "$file"; then
    echo "$file: hay lineas que no acaban en CR LF, como la $(LC_ALL=C grep -n -m 1 -v $'\r$' "$file" | cut -d: -f1)" >&2
    status=1
  fi
  if LC_ALL=C grep -q -P '[\x80-\xff]' "$file" && iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1; then
    echo "$file: esta en UTF-8, no en Windows-1252" >&2
    status=1
  fi
  if ! iconv -f WINDOWS-1252 -t UTF-8 "$file" >/dev/null 2>&1; then
    echo "$file: no es texto Windows-1252" >&2
    status=1
  fi
done
exit $status
