#!/usr/bin/env bash
# The real program started as a player starts it, on an X server of its own
# whose 1366 x 768 display a framed window of the game does not fit: it
# starts full screen, its window covering the display, with or without a
# window manager. Once the logos have had their time, the window shows the
# main menu, kept as a picture in the build folder and checked not to be
# blank.
# start-on-x-server.sh <program> <data folder> <picture> [window manager]
set -euo pipefail

program="$1" data="$2" picture="$3" manager="${4:-}"
source "$(dirname "$0")/../../Support/x-session.sh"
# The logos take six and a half seconds; a sanitised build on a busy machine
# takes longer over them.
wait_seconds=$((answer_seconds + 10))

export XDG_DATA_HOME="$work/user"
unset SDL_VIDEODRIVER
rm -f "$picture"

start_x_server 1366x768
if [ -n "$manager" ]; then start_window_manager "$manager"; fi
"$program" --data_path "$data" </dev/null >"$work/log" 2>&1 &
game=$!
deadline=$((SECONDS + wait_seconds))
until grep -q "The main menu is on screen" "$work/log"; do
  kill -0 "$game" 2>/dev/null || { echo "The program ended before the main menu came"; exit 1; }
  ((SECONDS < deadline)) || { echo "The main menu did not come within $wait_seconds s"; exit 1; }
  sleep 0.1
done
window="$(timeout "$answer_seconds" xdotool search --sync --pid "$game" | tail -1)"
size="$(xdotool getwindowgeometry --shell "$window" | sed -n "s/^\(X\|Y\|WIDTH\|HEIGHT\)=//p" | paste -sd " ")"
import -window root "$picture"
kill "$game"
wait "$game" || echo "The program ended with code $? when asked to close"
game=""
echo "The window stands at x y width height $size"
[ "$size" = "0 0 1366 768" ] || { echo "The window does not cover the display"; exit 1; }

# A blank or nearly blank window has a handful of colours; the menu has
# thousands.
colours="$(identify -format '%k' "$picture")"
echo "The main menu on the X server shows $colours colours: $picture"
[ "$colours" -ge 256 ]
