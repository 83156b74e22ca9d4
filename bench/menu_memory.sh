#!/usr/bin/env bash
# Resident memory of the game at its main menu: starts korvath RUNS times (5 by default) on a
# scratch copy of the normal demo tree under an Xvfb of its own, breaks the first intro off with
# Escape, waits for the main menu, lets it run 120 frames and closes the window; prints each
# run's peak resident set (/usr/bin/time -v) and their median, and beside it the peak of a bare
# window and sound device of the game's kind (korvath_window_floor), the floor under any such
# program.  One more run then stays at the menu while its mappings are read, and prints where the
# resident memory lies.
#
# Uses the optimised build of scripts/run.sh (build/, or the build folder KR_BUILD_DIR names);
# builds it when asked with --build.
# Sound goes to OpenAL's null device and Mesa keeps no shader cache on disk, so no run finds
# a previous run's state.  The figures move with the machine's load by several MB: compare
# medians of runs made side by side.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

runs=5
if [ "${1:-}" = "--build" ]; then
  shift
  scripts/install-deps.sh
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
  cmake --build build -j "$(nproc)" --target korvath korvath_window_floor datatree_normal
fi
[ $# -gt 0 ] && runs=$1
build=${KR_BUILD_DIR:-$root/build}
game=$build/app/korvath
floor=$build/bench/korvath_window_floor
tree=$build/tree/normal
for need in "$game" "$floor" "$tree" /usr/bin/time; do
  [ -e "$need" ] || { echo "menu_memory: $need is missing (run with --build)" >&2; exit 1; }
done

# A scratch folder and a display of our own.
. "$(dirname "$0")/scratch_display.sh"
scratch_display menu_memory 1280x1024

# $1: the lines after the menu's 120 frames.
write_script() {
  printf 'wait_log INTRO1.MIS read\nkey Escape\nwait_log MNU_MAIN.MIS read\nframes 120\n%s' "$1" >"$scratch/input.txt"
}

# $1: the scratch tree's name; the game's output stays in it.
fresh_tree() {
  rm -rf "${scratch:?}/$1"
  cp -r "$tree" "$scratch/$1"
}

game_env=(DISPLAY="$display" ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true KR_FIXED_TICK=20 KR_SEED=1
          KR_SCRIPT="$scratch/input.txt")

write_script $'close\n'
figures=()
for r in $(seq "$runs"); do
  fresh_tree run
  (cd "$scratch/run" && env "${game_env[@]}" /usr/bin/time -v -o "$scratch/time.txt" "$game" >/dev/null 2>&1) || {
    echo "menu_memory: run $r failed; its log is in the scratch tree" >&2
    trap - EXIT
    kill "$xvfb_pid" 2>/dev/null || true
    echo "menu_memory: kept $scratch" >&2
    exit 1
  }
  kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$scratch/time.txt")
  figures+=("$kb")
  awk -v r="$r" -v kb="$kb" 'BEGIN { printf "run %d: %.1f MB resident at most\n", r, kb / 1024 }'
done
median=$(printf '%s\n' "${figures[@]}" | sort -n | awk '{v[NR]=$1} END {
  m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
  printf "%d %.1f %.1f %d", m, v[1] / 1024, v[NR] / 1024, NR }')
read -r median_kb least most n <<<"$median"
awk -v m="$median_kb" -v l="$least" -v h="$most" -v n="$n" \
  'BEGIN { printf "median of %d runs: %.1f MB (least %.1f, most %.1f)\n", n, m / 1024, l, h }'

# The floor: the same window, GL attributes and sound device with nothing of the game in them.
# (In a sanitized build the leak check would report the unloaded driver's own blocks.)
env DISPLAY="$display" ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true ASAN_OPTIONS=detect_leaks=0 /usr/bin/time -v -o "$scratch/floor.txt" \
  "$floor" 300 >/dev/null 2>&1 || { echo "menu_memory: the bare window failed" >&2; exit 1; }
floor_kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$scratch/floor.txt")
awk -v f="$floor_kb" -v m="$median_kb" 'BEGIN {
  printf "a bare window and sound device of this kind: %.1f MB at most; the game'"'"'s own share: %.1f MB\n",
         f / 1024, (m - f) / 1024 }'

# Where it lies: one run held at the menu, its mappings read once its shot is written.
write_script "shot $scratch/menu.ppm"$'\nframes 200\nclose\n'
fresh_tree held
(cd "$scratch/held" && exec env "${game_env[@]}" "$game" >/dev/null 2>&1) &
pid=$!
for _ in $(seq 600); do
  [ -s "$scratch/menu.ppm" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
if [ -s "$scratch/menu.ppm" ] && cp "/proc/$pid/smaps" "$scratch/smaps" 2>/dev/null; then
  awk '
    # The anonymous mappings that run on from the program image are its zero-filled static
    # storage (the kernel cuts it at 2 MB boundaries).
    /^[0-9a-f]+-[0-9a-f]+ / {
      split($1, range, "-")
      name = (NF >= 6) ? $6 : "[anonymous]"
      if (name == "[anonymous]" && (prev ~ /korvath$/ || prev == "[static]") && range[1] == prevend) name = "[static]"
      prev = name; prevend = range[2]
      next
    }
    /^Rss:/ { rss[name] += $2 }
    END {
      for (n in rss) {
        g = "other libraries"
        if (n ~ /libLLVM|swrast_dri|libgallium|libGL|libglapi/) g = "GL driver (Mesa, LLVM)"
        else if (n ~ /libopenal/) g = "sound library (OpenAL)"
        else if (n ~ /korvath$/) g = "the program image"
        else if (n == "[static]") g = "the program'"'"'s static tables"
        else if (n == "[heap]") g = "heap (the program, the GL driver and the sound library)"
        else if (n ~ /^\/SYSV/) g = "the window'"'"'s picture shared with the X server"
        else if (n ~ /^\[anonymous\]|^\[stack/) g = "anonymous (large blocks: frame buffers, textures, sound voices; stacks)"
        group[g] += rss[n]; total += rss[n]
      }
      printf "at the menu: %.1f MB resident\n", total / 1024
      # largest first
      n = 0
      for (g in group) names[++n] = g
      for (i = 1; i <= n; i++)
        for (j = i + 1; j <= n; j++)
          if (group[names[j]] > group[names[i]]) { t = names[i]; names[i] = names[j]; names[j] = t }
      for (i = 1; i <= n; i++) printf "  %7.1f MB  %s\n", group[names[i]] / 1024, names[i]
    }' "$scratch/smaps"
else
  echo "menu_memory: the held run ended before its memory was read" >&2
  wait "$pid" || true
  exit 1
fi
wait "$pid" || { echo "menu_memory: the held run failed" >&2; exit 1; }
