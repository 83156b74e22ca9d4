# Sourced by the benchmarks that run the game in a window: a scratch folder that goes at exit,
# and an Xvfb of its own on a display it names itself, so a benchmark never meets another's.
#   scratch_display NAME SIZE    sets scratch (the folder) and display (":N"); NAME names
#                                the folder and the messages, SIZE is WIDTHxHEIGHT
scratch_display() {
  local name=$1 size=$2
  scratch=$(mktemp -d "/tmp/korvath-$name.XXXXXX")
  xvfb_pid=""
  trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$scratch"' EXIT
  exec 3<> "$scratch/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
  done
  display=:$(head -n1 "$scratch/display")
  [ "$display" != ":" ] || { echo "$name: Xvfb did not start" >&2; exit 1; }
}
