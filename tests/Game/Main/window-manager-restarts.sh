#!/usr/bin/env bash
# A windowed player's window manager ends without a word and starts again
# while the game runs. The X server leaves the window where its client area
# stood, and the new window manager frames it there, which moves the window
# by the frame's width and its caption's height: that is no place the player
# chose. The game lays the window out again in the new frame where it stood:
# centred on the display while the player never moved it, and where the
# player dragged it by its caption once they did, which Alt+Enter twice then
# brings it back to, not lower. A drag just after a new frame is the
# player's own. The display under the first new window manager is kept as a
# picture in the build folder.
# window-manager-restarts.sh <program> <data folder> <picture>
set -euo pipefail

program="$1" data="$2" picture="$3"
source "$(dirname "$0")/windowed-player-on-x-server.sh"
rm -f "$picture"
start_windowed_player "$program" "$data" 1920x1080 openbox
to_main_menu
wait_for_window 1366x768
centred="$(placement)"

unframed() { xwininfo -tree -id "$window" | grep -q "Parent window id: .*(the root window)"; }
# The client area's place in its parent.
relative_place() { xwininfo -id "$window" | sed -n 's/^ *Relative upper-left [XY]: *//p' | paste -sd " "; }
# A window manager has framed the window and moved its client area into
# the frame's place for it.
framed() { ! unframed && [ "$(relative_place)" = "$(frame | awk '{ print $1, $3 }')" ]; }

# The X server takes the window back from the frame of the window manager
# that ended; the new one puts it in a frame of its own, and then the game
# moves it. Says where it stands once it stands still.
restart_window_manager() {
  local place="$1"
  stop_window_manager
  wait_until "$answer_seconds" unframed || { echo "The X server never took the window back"; exit 1; }
  openbox </dev/null >/dev/null 2>&1 &
  window_manager=$!
  wait_until "$answer_seconds" framed || { echo "The new window manager never framed the window"; exit 1; }
  wait_until "$answer_seconds" stands_at "$place" || true
  wait_for_window 1366x768
  [ -e "$picture" ] || import -window root "$picture"
  echo "The window stood at x y width height $place; under the new window manager at $(placement) in a frame" \
    "of $(frame) (left right top bottom)"
  [ "$(placement)" = "$place" ] || { echo "The game kept the new frame's place for the window's own"; exit 1; }
}

# Alt+Enter to full screen and back, the keyboard given to the game's window
# first: a new window manager gives it to none.
alt_enter_twice() {
  local place="$1"
  timeout "$answer_seconds" xdotool windowactivate --sync "$window"
  xdotool keydown alt key Return
  wait_for_window 1920x1080
  xdotool keyup alt
  xdotool keydown alt key Return
  wait_for_window 1366x768
  xdotool keyup alt
  [ "$(placement)" = "$place" ] ||
    { echo "Alt+Enter twice took the window from $place to $(placement)"; exit 1; }
}

restart_window_manager "$centred"
expect_centred 0 0 1920 1080

# The player drags the window by its caption, well away from the display's
# edges, which the window manager's frame resists. The window manager starts
# the move once the pointer has gone a few pixels and follows it from then
# on: the pointer goes to and fro beside its goal until the window follows.
read -r x y _ _ <<<"$centred"
dragged="$((x - 150)) $((y - 90)) 1366 768"
to_x=$((x + 150)) to_y=$((y - 100))
follows() { xdotool mousemove $((to_x + 1)) "$to_y" mousemove "$to_x" "$to_y" && stands_at "$dragged"; }
xdotool mousemove $((x + 300)) $((y - 10)) mousedown 1
wait_until "$answer_seconds" follows || { echo "The drag left the window at $(placement)"; exit 1; }
xdotool mouseup 1
wait_for_window 1366x768
alt_enter_twice "$dragged"
restart_window_manager "$dragged"
alt_enter_twice "$dragged"
echo "The window came back to where the player dragged it: $dragged"
