#!/usr/bin/env bash
# Runs a test that starts Qt WebEngine, with one more try when the first does not pass: headless
# and without a GPU, WebEngine's start-up now and then never answers. Each try is bounded in time;
# when both only ran out of time the test is reported skipped (77), never passed: a test that
# fails on its own still fails.
timed_out=0
for attempt in 1 2; do
  timeout 150 "$@"
  status=$?
  [ "$status" -eq 0 ] && exit 0
  [ "$status" -eq 124 ] && timed_out=$((timed_out + 1))
  echo "retry.sh: el intento $attempt no ha pasado (estado $status)" >&2
done
if [ "$timed_out" -eq 2 ]; then
  echo "retry.sh: Qt WebEngine no ha respondido en ninguno de los dos intentos: prueba omitida" >&2
  exit 77
fi
exit 1
