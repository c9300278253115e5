#!/usr/bin/env bash
# Runs a test that starts Qt WebEngine, with one more try when the first does not pass: headless
# and without a GPU, WebEngine's start-up now and then never answers. Each try is bounded in time.
for attempt in 1 2; do
  timeout 200 "$@" && exit 0
  echo "retry.sh: el intento $attempt no ha pasado" >&2
done
exit 1
