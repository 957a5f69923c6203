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
# The logos take six and a half seconds; a sanitised build starts slower.
wait_seconds="${LF_START_WAIT:-14}"

user_folder="$(mktemp -d)"
x_server=""
trap '[ -n "$x_server" ] && kill "$x_server" 2>/dev/null; rm -rf "$user_folder"' EXIT
export XDG_DATA_HOME="$user_folder"
unset SDL_VIDEODRIVER
rm -f "$picture"

source "$(dirname "$0")/../../Support/x-server.sh"
start_x_server 1366x768
bash -c '
  if [ -n "$5" ]; then "$5" >/dev/null 2>&1 & sleep 1; fi
  "$1" --data_path "$2" & game=$!
  sleep "$4"
  kill -0 "$game" || { echo "The program ended before its picture was taken"; exit 1; }
  window="$(xdotool search --pid "$game" | tail -1)"
  size="$(xdotool getwindowgeometry --shell "$window" | sed -n "s/^\(X\|Y\|WIDTH\|HEIGHT\)=//p" | paste -sd " ")"
  import -window root "$3"
  kill "$game"
  wait "$game" || echo "The program ended with code $? when asked to close"
  echo "The window stands at x y width height $size"
  [ "$size" = "0 0 1366 768" ] || { echo "The window does not cover the display"; exit 1; }
' start "$program" "$data" "$picture" "$wait_seconds" "$manager"

# A blank or nearly blank window has a handful of colours; the menu has
# thousands.
colours="$(identify -format '%k' "$picture")"
echo "The main menu on the X server shows $colours colours: $picture"
[ "$colours" -ge 256 ]
