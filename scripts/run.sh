#!/usr/bin/env bash
# Installs what is missing, builds the game in build/ and starts it on our demo data (the
# normal tree build/tree/normal, scrambled as a player installs it; build/tree/dev is the developer
# tree).  Arguments are passed to the game.  When the game ends with an error, one line says
# where its log and its error report are; when the error is a missing sound device or display,
# a second line says how to start the game without one.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
cmake --build build -j "$(nproc)"
cd build/tree/normal
# Only this run's block of the error report is read for the hints below.
report_size=$(stat -c %s error.txt 2>/dev/null || echo 0)
status=0
../../app/korvath "$@" || status=$?
if [ "$status" -ne 0 ]; then
  echo "run: the game ended with status $status; its log is $PWD/output/log.txt (or in the folder given with -l)" \
       "and its error report $PWD/error.txt" >&2
  report=$(tail -c +"$((report_size + 1))" error.txt 2>/dev/null | tr -d '\r' || true)
  if grep -q "no appropriate audiodevice available" <<<"$report"; then
    echo "run: the game needs a sound device and found none; to play without sound, start it on" \
         "OpenAL Soft's silent device: ALSOFT_DRIVERS=null scripts/run.sh" >&2
  elif grep -q "no appropriate displays available" <<<"$report"; then
    echo "run: the game needs a display and found none (DISPLAY is ${DISPLAY:-not set}); start it" \
         "from a desktop session, or on a virtual screen: xvfb-run -s '-screen 0 1920x1080x24' scripts/run.sh" >&2
  fi
fi
exit "$status"
