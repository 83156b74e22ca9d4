#!/usr/bin/env bash
# Installs what is missing, builds the game in build/ and starts it on our demo data (the
# normal tree build/tree/normal, scrambled as a player installs it; build/tree/dev is the developer
# tree).  Arguments are passed to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
cmake --build build -j "$(nproc)"
cd build/tree/normal
exec ../../app/korvath "$@"
