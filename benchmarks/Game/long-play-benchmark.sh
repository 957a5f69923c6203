#!/usr/bin/env bash
# A player's evening (game_bench's LongPlay, round by round) on an X server of
# its own (Xvfb), through the X driver the program itself runs on, twice: a
# machine's first run, Mesa's shader cache an empty folder, so that the
# software renderer compiles every shader the evening draws with, and then
# the same evening with the cache that run filled. Each gives the process's
# resident peak read from outside the process: the highest of the kernel's
# own peak (VmHWM) and the resident memory (VmRSS), read every tenth of a
# second until it ends, since the kernel's counts lag by a few hundred pages
# from core to core; beside them the floor's peak: the build's bare_window
# showing its black frames on the same display for as long as a level's start
# takes.
# Unless SDL_VIDEODRIVER names another, the benchmark draws through SDL's
# offscreen driver, whose surfaces cost a software renderer 5 to 15 MiB more
# than a window of the X server and grow from round to round, which no player
# pays.
# Pin it to compare runs: taskset -c 2,3 <this script> ...
# benchmarks/Game/long-play-benchmark.sh <build folder> [rounds] [screen]
# (the X server's screen, 1366x768 unless given; the game fills a display of
# 1366x768 whatever its size; 14 rounds play every level once)
set -euo pipefail

build="$(cd "$1" && pwd)"
rounds="${2:-2}"
screen="${3:-1366x768}"
floor_seconds=10
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1

work="$(mktemp -d)"
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT

source "$(dirname "$0")/../../tests/Support/x-server.sh"
start_x_server "$screen"
server=$x_server

# The peak of a process so far in MiB, read from the kernel while it still
# runs.
peak_mib() {
  awk '/^(VmHWM|VmRSS):/ { if ($2 > most) most = $2 } END { if (most) printf "%.1f", most / 1024 }' \
    "/proc/$1/status" 2>/dev/null
}

# The floor's peak.
XDG_DATA_HOME="$work/user" "$build/benchmarks/bare_window" --data_path "$build/bin" >"$work/floor" 2>&1 &
floor=$!
sleep "$floor_seconds"
floor_peak="$(peak_mib "$floor" || echo -)"
kill "$floor" 2>/dev/null || true
wait "$floor" 2>/dev/null || true

export MESA_SHADER_CACHE_DIR="$work/shader-cache"
mkdir "$MESA_SHADER_CACHE_DIR"
for evening in "first run, the shader cache empty" "again, the shader cache warm"; do
  "$build/benchmarks/game_bench" --benchmark_filter=LongPlay --benchmark_repetitions="$rounds" \
    --benchmark_report_aggregates_only=false >"$work/rows" 2>/dev/null &
  evening_process=$!
  peak=0
  while kill -0 "$evening_process" 2>/dev/null; do
    reading="$(peak_mib "$evening_process" || true)"
    [ -n "$reading" ] && peak="$(awk -v a="$peak" -v b="$reading" 'BEGIN { print (b > a ? b : a) }')"
    sleep 0.1
  done
  wait "$evening_process" || true
  echo "$evening:"
  grep LongPlay "$work/rows" || true
  echo "peak from outside the process: $peak MiB"
done
echo "floor (bare_window, ${floor_seconds} s on the same display): peak ${floor_peak} MiB"
