#!/usr/bin/env bash
# Installs what is missing, builds the game in build/ and starts it on our demo data (the
# normal tree build/tree/normal, scrambled as a player installs it; build/tree/dev is the developer
# tree).  Arguments are passed to the game.  When the game ends with an error, one line says
# where its log and its error report are.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
cmake --build build -j "$(nproc)"
cd build/tree/normal
status=0
../../app/korvath "$@" || status=$?
if [ "$status" -ne 0 ]; then
  echo "run: the game ended with status $status; its log is $PWD/output/log.txt (or in the folder given with -l)" \
       "and its error report $PWD/error.txt" >&2
fi
exit "$status"
