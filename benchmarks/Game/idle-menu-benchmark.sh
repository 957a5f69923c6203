#!/usr/bin/env bash
# The game left idle in its main menu on an X server of its own (Xvfb), as a
# player leaves it: the cores it keeps busy (user and system time of all its
# threads, the graphics driver's included) and the frames it puts on screen
# per second, over a stretch of seconds once the menu is up; beside them the
# cores the X server spends showing those frames. The figures are the medians
# of several runs, and so is each run's cost of a frame: the game's cores
# over its frames per second, in core-milliseconds, which stays comparable
# when a loaded machine drops frames (a run that showed none counts as "-").
# Each run measures beside it the floor, the engine's application in the
# game's window showing black frames (benchmarks/Floor), the same way.
# Pin it to compare runs: taskset -c 2,3 <this script> ...
# benchmarks/Game/idle-menu-benchmark.sh <build folder> [runs] [seconds] [screen]
# (the X server's screen, 1366x768 unless given; the game fills it)
# The frames are counted by the build's benchmarks/libframe_counter.so, or by
# the one LF_FRAME_COUNTER names (to measure a build that has none).
set -euo pipefail

build="$(cd "$1" && pwd)"
runs="${2:-5}"
seconds="${3:-10}"
screen="${4:-1366x768}"
program="$build/bin/lanternfall2"
floor="$build/benchmarks/bare_window"
counter="${LF_FRAME_COUNTER:-$build/benchmarks/libframe_counter.so}"
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
unset SDL_VIDEODRIVER LF_UNPACED_FRAMES

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../../tests/Support/x-server.sh"

now_ns() { date +%s%N; }
# User and system time of a process and all its threads, in clock ticks.
cpu_ticks() {
  local fields
  read -r -a fields <"/proc/$1/stat"
  echo $((fields[13] + fields[14]))
}
frames() { od -An -t u8 "$work/frames" | tr -d ' '; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }

# One run of a program, measured once it says its screen is shown: prints its
# cores, its frames per second and the server's cores.
measure_once() {
  local run="$1" command="$2" shown="$3" server game waits=0
  start_x_server "$screen"
  server=$x_server_process
  XDG_DATA_HOME="$work/user-$run" LD_PRELOAD="$counter" LF_FRAME_COUNT_FILE="$work/frames" \
    "$command" --data_path "$build/bin" >"$work/log" 2>&1 &
  game=$!
  waits=0
  # The logos are clicked away as soon as they show.
  while ! grep -qs "$shown" "$work/log" && [ "$waits" -lt 600 ] && kill -0 "$game" 2>/dev/null; do
    grep -qs "The logos are on screen" "$work/log" && xdotool mousemove 683 384 click 1 2>/dev/null || true
    sleep 0.1
    waits=$((waits + 1))
  done
  # The pointer rests off the buttons; the menu settles.
  xdotool mousemove 0 0 2>/dev/null || true
  sleep 2
  local begin frames0 game0 server0 end
  begin="$(now_ns)" frames0="$(frames)" game0="$(cpu_ticks "$game")" server0="$(cpu_ticks "$server")"
  sleep "$seconds"
  end="$(now_ns)"
  awk -v ticks="$(getconf CLK_TCK)" -v ns="$((end - begin))" -v g="$(($(cpu_ticks "$game") - game0))" \
    -v f="$(($(frames) - frames0))" -v x="$(($(cpu_ticks "$server") - server0))" \
    'BEGIN {
      s = ns / 1e9
      printf "%.2f %.1f %.2f %s\n", g / ticks / s, f / s, x / ticks / s, f ? sprintf("%.2f", g / ticks * 1000 / f) : "-"
    }'
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  kill "$x_server" 2>/dev/null || true
  wait "$x_server" 2>/dev/null || true
}

for run in $(seq "$runs"); do
  measure_once "$run" "$program" "The main menu is on screen" >>"$work/results"
  measure_once "floor-$run" "$floor" "The first frame is on screen" >>"$work/floor"
done
echo "$(nproc) cores available ($(taskset -cp $$ | sed 's/.*: //')), $runs runs of $seconds s at $screen"
for measured in results floor; do
  where="idle main menu"
  [ "$measured" = floor ] && where="floor, black frames"
  printf '%s: %s cores | %s frames per second | X server %s cores | %s core-ms a frame\n' "$where" \
    "$(cut -d' ' -f1 "$work/$measured" | median)" "$(cut -d' ' -f2 "$work/$measured" | median)" \
    "$(cut -d' ' -f3 "$work/$measured" | median)" "$(cut -d' ' -f4 "$work/$measured" | median)"
done
