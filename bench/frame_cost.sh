#!/usr/bin/env bash
# The cost of a shown frame of the program itself: korvath plays under an Xvfb of its own
# (1920 x 1080 by default, the window as large as the screen) on the fixed tick of 16 ms with
# KR_SEED=1, in scratch copies of the demo trees, and writes every frame's time (swap to swap,
# KR_FRAME_TIMES).  After the first intro is broken off it measures
#   menu        the main menu, in the normal tree;
#   l00         the first level after its title page, in the normal tree (a player's new game);
#   l00-dev     the same in the developer tree (its start inventory fills the list);
#   busiest     the busiest later level: the template of l01 .. l09 with the most lines (or the
#               one LEVEL=lNN.mis names), in the developer tree, continued from a stored run
#               at that level;
# and prints the median and the 95th percentile of the FRAMES frames (600 by default) and the
# machine's load.  With --passes the runs are made once more with KR_PASS_TIMES=1, the GL work
# finished after each drawing pass, and the median and mean of each pass are printed (finishing
# slows the frame down: those runs' frame figures are not the game's).
#
# Uses the optimised build of scripts/run.sh (build/, or the build folder KR_BUILD_DIR names);
# builds it when asked with --build.  SIZE=WxH sets the screen, ONLY=name runs one case, and
# SHOTS=folder keeps each run's last frame there as NAME.ppm.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

passes=0
frames=600
while [ $# -gt 0 ]; do
  case $1 in
    --build)
      scripts/install-deps.sh
      cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
      cmake --build build -j "$(nproc)" --target korvath datatree datatree_normal ;;
    --passes) passes=1 ;;
    *) frames=$1 ;;
  esac
  shift
done
build=${KR_BUILD_DIR:-$root/build}
game=$build/app/korvath
for need in "$game" "$build/tree/normal" "$build/tree/dev"; do
  [ -e "$need" ] || { echo "frame_cost: $need is missing (run with --build)" >&2; exit 1; }
done
size=${SIZE:-1920x1080}

# A scratch folder and a display of our own.
. "$(dirname "$0")/scratch_display.sh"
scratch_display frame_cost "$size"

busiest=${LEVEL:-}
if [ -z "$busiest" ]; then
  busiest=$(cd "$build/tree/dev/campaign/main/mission" &&
    for f in l0[1-9].mis; do printf '%s %s\n' "$(wc -l <"$f")" "$f"; done | sort -k1,1nr -k2 | head -n1 | cut -d' ' -f2)
fi

to_menu='wait_log INTRO1.MIS read\nkey Escape\nwait_log MNU_MAIN.MIS read\nframes 5\n'
# The title page takes about 230 frames of 16 ms; the level is measured after it.
case_script() {
  case $1 in
    menu) printf "${to_menu}frames 60\nlog measure\nframes %d\nshot end.ppm\nclose\n" "$frames" ;;
    l00) printf "${to_menu}click_id 1\nwait_log MNU_CALM.MIS read\nframes 5\nclick_id 1\nwait_log level built\nframes 300\nlog measure\nframes %d\nshot end.ppm\nclose\n" "$frames" ;;
    l00-dev) printf "${to_menu}click_id 1\nwait_log level built\nframes 300\nlog measure\nframes %d\nshot end.ppm\nclose\n" "$frames" ;;
    # the main menu's continue (id 2) with the stored run
    busiest) printf "${to_menu}click_id 2\nwait_log level built\nframes 300\nlog measure\nframes %d\nshot end.ppm\nclose\n" "$frames" ;;
  esac
}
case_tree() { case $1 in menu|l00) echo normal ;; *) echo dev ;; esac; }

# $1 case, $2 1 to time the passes: leaves the frames after "measure" in $scratch/$1.times.
run_case() {
  local name=$1 timed=$2 dir=$scratch/tree-$1
  rm -rf "$dir"
  cp -r "$build/tree/$(case_tree "$name")" "$dir"
  if [ "$name" = busiest ]; then
    # A run stored at that level: its number is the first field of the stored run's first line.
    local nr=${busiest#l}
    nr=$((10#${nr%.mis}))
    sed -i "1s/^[0-9]*,/$nr,/" "$dir/campaign/savegame.txt"
  fi
  case_script "$name" >"$dir/input.txt"
  local env=(DISPLAY="$display" ALSOFT_DRIVERS=null KR_NO_EDITOR=1 KR_FIXED_TICK=16 KR_SEED=1
             KR_SCRIPT="$dir/input.txt" KR_FRAME_TIMES="$dir/frames.txt")
  [ "$timed" = 1 ] && env+=(KR_PASS_TIMES=1)
  (cd "$dir" && env "${env[@]}" "$game" >"$dir/out.txt" 2>&1) || {
    echo "frame_cost: the $name run failed: $(tail -n 3 "$dir/output/log.txt" 2>/dev/null)" >&2
    [ -n "${SHOTS:-}" ] && mkdir -p "$SHOTS" && cp "$dir/output/log.txt" "$SHOTS/$name.log"
    exit 1
  }
  # The frames of the measured stretch are the last ones before the close.
  tail -n "$frames" "$dir/frames.txt" >"$scratch/$name.times"
  [ -n "${SHOTS:-}" ] && mkdir -p "$SHOTS" && cp "$dir/end.ppm" "$SHOTS/$name.ppm"
  return 0
}

# Median and 95th percentile of column $2 of file $1.
quantiles() {
  awk -v c="$2" '{print $c}' "$1" | sort -g | awk '{v[NR]=$1; s+=$1} END {
    if (NR == 0) { print "no frames"; exit }
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    i = int(NR * 0.95 + 0.999999); if (i > NR) i = NR
    printf "median %6.2f ms  p95 %6.2f ms  mean %6.2f ms", m, v[i], s / NR }'
}

cases=(menu l00 l00-dev busiest)
[ -n "${ONLY:-}" ] && cases=("$ONLY")
echo "frame cost at ${size}, ${frames} frames, busiest level: $busiest, $(nproc) cores"
for c in "${cases[@]}"; do
  run_case "$c" 0
  printf '%-8s %s   (load %s)\n' "$c" "$(quantiles "$scratch/$c.times" 2)" "$(cut -d' ' -f1-3 /proc/loadavg)"
done
[ "$passes" = 1 ] || exit 0
echo "passes (GL finished after each; median and mean ms a frame):"
for c in "${cases[@]}"; do
  run_case "$c" 1
  awk -v name="$c" '{ for (i = 3; i < NF; i += 2) { n[$i]; v[$i, NR] = $(i + 1); s[$i] += $(i + 1) } rows = NR }
    END {
      line = sprintf("%-8s", name)
      for (k in n) {
        cnt = 0
        for (r = 1; r <= rows; r++) a[++cnt] = v[k, r]
        # insertion sort: a few hundred values
        for (x = 2; x <= cnt; x++) { t = a[x]; y = x - 1; while (y > 0 && a[y] > t) { a[y + 1] = a[y]; y-- } a[y + 1] = t }
        m = (cnt % 2) ? a[(cnt + 1) / 2] : (a[cnt / 2] + a[cnt / 2 + 1]) / 2
        out[k] = sprintf(" %s %.2f/%.2f", k, m, s[k] / rows)
      }
      order = "decor levels beams lights warpfield sight marks frontdisplay fadetext dialogs"
      split(order, o, " ")
      for (j = 1; j in o; j++) if (o[j] in out) line = line out[o[j]]
      print line }' "$scratch/$c.times"
  printf '         frame %s   (load %s)\n' "$(quantiles "$scratch/$c.times" 2)" "$(cut -d' ' -f1-3 /proc/loadavg)"
done
