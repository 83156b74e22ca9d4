#!/usr/bin/env bash
# Installs what is missing, builds the benchmark programs in build/ (the optimised build of
# scripts/run.sh) and runs them.  Arguments are passed to each program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
cmake --build build -j "$(nproc)" --target korvath_world_bench korvath_calcview_bench korvath_missionplay_bench \
  korvath_controlblocks_bench korvath_levelbuild_bench korvath_inventory_bench korvath_debugoverlay_bench \
  korvath_winbookkeeping_bench korvath_missionlist_bench korvath_explosioninfo_bench korvath_mappick_bench korvath_mapdraw_bench korvath_circles_bench datatree
build/bench/korvath_world_bench "$@"
build/bench/korvath_calcview_bench "$@"
build/bench/korvath_controlblocks_bench "$@"
build/bench/korvath_inventory_bench "$@"
build/bench/korvath_mappick_bench "$@"
build/bench/korvath_mapdraw_bench "$@"
(cd build/tree/dev && ../../bench/korvath_missionplay_bench "$@")
build/bench/korvath_levelbuild_bench "$@"
build/bench/korvath_debugoverlay_bench "$@"
build/bench/korvath_explosioninfo_bench "$@"
build/bench/korvath_circles_bench "$@"
# Each win rewrites the statistics file 150 times: its own round count, not the frame count.
build/bench/korvath_winbookkeeping_bench
# Each listing reads a whole mission folder: its own round count too.
build/bench/korvath_missionlist_bench
