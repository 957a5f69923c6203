#!/usr/bin/env bash
# A player's evening (game_bench's LongPlay, round by round) on an X server of
# its own (Xvfb), through the X driver the program itself runs on, beside the
# floor's peak: the build's bare_window showing its black frames on the same
# display for as long as a level's start takes. Unless SDL_VIDEODRIVER names
# another, the benchmark draws through SDL's offscreen driver, whose surfaces
# cost a software renderer 5 to 15 MiB more than a window of the X server and
# grow from round to round, which no player pays.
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

# The floor's peak, read from the kernel while it still runs.
XDG_DATA_HOME="$work/user" "$build/benchmarks/bare_window" --data_path "$build/bin" >"$work/floor" 2>&1 &
floor=$!
sleep "$floor_seconds"
floor_peak="$(awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$floor/status" 2>/dev/null || echo -)"
kill "$floor" 2>/dev/null || true
wait "$floor" 2>/dev/null || true

"$build/benchmarks/game_bench" --benchmark_filter=LongPlay --benchmark_repetitions="$rounds" \
  --benchmark_report_aggregates_only=false 2>/dev/null | grep LongPlay || true
echo "floor (bare_window, ${floor_seconds} s on the same display): peak ${floor_peak} MiB"
