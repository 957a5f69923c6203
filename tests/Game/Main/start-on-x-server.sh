#!/usr/bin/env bash
# The real program started as a player starts it, in a window of an X server
# of its own: once the logos have had their time, the window shows the main
# menu, kept as a picture in the build folder and checked not to be blank.
# start-on-x-server.sh <program> <data folder> <picture>
set -euo pipefail

program="$1" data="$2" picture="$3"
# The logos take six and a half seconds; a sanitised build starts slower.
wait_seconds="${LF_START_WAIT:-14}"

user_folder="$(mktemp -d)"
trap 'rm -rf "$user_folder"' EXIT
export XDG_DATA_HOME="$user_folder"
unset SDL_VIDEODRIVER
rm -f "$picture"

xvfb-run -a -s "-screen 0 1366x768x24" bash -c '
  "$1" --data_path "$2" & game=$!
  sleep "$4"
  kill -0 "$game" || { echo "The program ended before its picture was taken"; exit 1; }
  import -window root "$3"
  kill "$game"
  wait "$game" || echo "The program ended with code $? when asked to close"
' start "$program" "$data" "$picture" "$wait_seconds"

# A blank or nearly blank window has a handful of colours; the menu has
# thousands.
colours="$(identify -format '%k' "$picture")"
echo "The main menu on the X server shows $colours colours: $picture"
[ "$colours" -ge 256 ]
