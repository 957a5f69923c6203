#!/usr/bin/env bash
# Times the start as a player waits for it, over several runs: from the start
# of the process to the first frame on screen, to the logos, and to the main
# menu, both offscreen and on an X server of its own (Xvfb), where the logos
# are clicked away as a player who clicks each the moment it shows would: a
# click for each logo goes as soon as the program says the logos show, which
# it says with the first frame that shows a pixel of one, through one clicking
# process started before the runs (starting xdotool for each click took it
# 80-110 ms, and polling for the line 20-30 ms more, waits the player's own
# mouse does not have). Beside them, in the same run, the floor: the engine's
# application opening the game's window as the game does (full screen, the
# same data folder and its translated shaders) and putting one black frame
# on screen. The first frame is a black one in both.
# The program says when each is on screen; the figures are the medians, in
# milliseconds, of when those lines arrive.
# benchmarks/Game/start-benchmark.sh <build folder> [runs]
# (Offscreen nothing can click: there the main menu comes when the logos end.)
set -euo pipefail

build="$(cd "$1" && pwd)"
runs="${2:-7}"
program="$build/bin/lanternfall2"
floor="$build/benchmarks/bare_window"
marks=("The first frame is on screen" "The logos are on screen" "The main menu is on screen")
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1

user_folder="$(mktemp -d)"
x_server=""
trap '[ -n "$x_server" ] && kill "$x_server" 2>/dev/null; rm -rf "$user_folder"' EXIT
export XDG_DATA_HOME="$user_folder"

# Without a process of its own: a reader that started one for each line it
# timed would lag behind a program that prints several lines at once.
now_ms() { local micro="${EPOCHREALTIME/./}"; printf -v "$1" '%d' $((micro / 1000)); }

# One start, until the line last is printed: each line the program prints,
# after the milliseconds since its start. With "click", the window is clicked
# while logos show.
start_once() {
  local command="$1" last="$2" click="$3" out="$4" begin line polls=0
  local fifo="$out.fifo"
  mkfifo "$fifo"
  now_ms begin
  "$command" --data_path "$build/bin" >"$fifo" 2>&1 &
  local game=$!
  # The line's own reader clicks, so that no poll stands between the line and
  # the clicks; the game's two logos each show in the pass after the click
  # before, so the second click goes a frame (17 ms) after the first, as the
  # second logo shows. Both go in one command: xdotool waits about 90 ms
  # after each command of its script, a wait between the clicks that is the
  # tool's, not the player's.
  while IFS= read -r line; do
    now_ms at
    echo "$((at - begin)) $line"
    if [ "$click" = click ] && [[ "$line" == *"${marks[1]}"* ]]; then
      echo "mousemove 683 384 click --repeat 2 --delay 17 1" >&"$CLICKS"
    fi
  done <"$fifo" >"$out" &
  local reader=$!
  while ! grep -qs "$last" "$out" && [ "$polls" -lt 1500 ] && kill -0 "$game" 2>/dev/null; do
    # Should the logos ever be more, a click a second still ends them.
    if [ "$click" = click ] && [ $((polls % 50)) = 49 ] && grep -qs "${marks[1]}" "$out"; then
      echo "mousemove 683 384 click 1" >&"$CLICKS"
    fi
    sleep 0.02
    polls=$((polls + 1))
  done
  kill "$game" 2>/dev/null || true
  wait "$game" "$reader" 2>/dev/null || true
  rm -f "$fifo"
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }
# The second time over the first, and the second less the first; nothing
# when either is missing.
ratio() { if [ -n "$1" ] && [ -n "$2" ]; then awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f\n", b / a }'; fi; }
difference() { if [ -n "$1" ] && [ -n "$2" ]; then echo $(($2 - $1)); fi; }

report() {
  local where="$1" click="$2" folder mark
  folder="$(mktemp -d)"
  for i in $(seq "$runs"); do
    rm -rf "${user_folder:?}"/*
    start_once "$floor" "${marks[0]}" "" "$folder/floor-$i"
    rm -rf "${user_folder:?}"/*
    start_once "$program" "${marks[2]}" "$click" "$folder/game-$i"
  done
  printf '%-10s floor %5s ms' "$where" "$(cat "$folder"/floor-* | grep "${marks[0]}" | cut -d' ' -f1 | median)"
  for mark in "${marks[@]}"; do
    printf ' | %s: %5s ms' "${mark#The }" "$(cat "$folder"/game-* | grep "$mark" | cut -d' ' -f1 | median)"
  done
  echo
  # Each mark against the floor of its own run: on a loaded machine the runs'
  # times drift together, and their ratio and difference less.
  for against in ratio difference; do
    printf '%-10s %-10s to the floor of the same run' "$where" "$against"
    for mark in "${marks[@]}"; do
      printf ' | %s: %5s' "${mark#The }" "$(for i in $(seq "$runs"); do
        "$against" "$(grep "${marks[0]}" "$folder/floor-$i" | cut -d' ' -f1)" \
          "$(grep "$mark" "$folder/game-$i" | cut -d' ' -f1)"
      done | median)"
    done
    echo
  done
  rm -rf "$folder"
}

if [ "${3:-}" = on-x-server ]; then
  coproc CLICKER { xdotool - 2>/dev/null; }
  # The reader of each run's lines clicks; a coprocess's own descriptors do
  # not reach such a subshell.
  exec {CLICKS}>&"${CLICKER[1]}"
  report Xvfb click
  exit
fi
echo "$(nproc) cores, $runs runs each"
SDL_VIDEODRIVER=offscreen report offscreen ""
source "$(dirname "$0")/../../tests/Support/x-server.sh"
start_x_server 1366x768
"$0" "$build" "$runs" on-x-server
