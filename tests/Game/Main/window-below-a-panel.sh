#!/usr/bin/env bash
# A warden who plays full screen on a 1920 x 1080 display with a window
# manager; a panel 100 high comes at the top of the display while the game
# runs. The window the options' switch then gives is centred on the free
# area below the panel, with the frame the window manager draws round it.
# Alt+Enter goes full screen again; a second panel, 350 high, comes at the
# bottom, and Alt+Enter is refused with the words the options' window
# switch says: the framed window would not fit between the panels. The
# window below the panel and the refusal are kept as pictures in the build
# folder.
# window-below-a-panel.sh <program> <data folder> <picture>
set -euo pipefail

program="$1" data="$2" picture="$3"
source "$(dirname "$0")/windowed-player-on-x-server.sh"
refused="${picture%.png}_refused.png"
rm -f "$picture" "$refused"
full_screen=1
start_windowed_player "$program" "$data" 1920x1080 openbox

# A window that keeps the desktop's edge free: its strut, as a panel has. It
# ends with the server.
add_panel() {
  local name="$1" geometry="$2" strut="$3" id
  xmessage -name "$name" -geometry "$geometry" " " </dev/null >/dev/null 2>&1 &
  # Shown, as the window manager shows a new window: it gives it the focus
  # as it does so, which a panel does not take from the game.
  id="$(timeout "$answer_seconds" xdotool search --sync --onlyvisible --classname "$name" | head -1)"
  xprop -id "$id" -f _NET_WM_STRUT_PARTIAL 32c -set _NET_WM_STRUT_PARTIAL "$strut"
  timeout "$answer_seconds" xdotool windowactivate --sync "$window"
}

# Until the work area says what the panels leave: left top width height.
work_area_is() { [ "$(xprop -root _NET_WORKAREA | sed 's/.* = //' | cut -d, -f1-4 | tr -d ' ')" = "$1" ]; }
wait_for_work_area() {
  wait_until "$answer_seconds" work_area_is "$1" && return 0
  echo "The window manager never left the work area $1"
  return 1
}

to_main_menu
add_panel lf_top_panel 1920x100+0+0 "0,0,100,0,0,0,0,0,0,1919,0,0"
wait_for_work_area 0,100,1920,980
open_options
click_until 657 494 1366x768
import -window root "$picture"
placed="$(expect_centred 0 100 1920 980 || true)"
echo "Below the panel, the window stands at x y width height $(placement) in a frame of $(frame)" \
  "(left right top bottom): $picture"

# Alt is held until the game has seen Enter: it asks whether Alt is down
# as it reads the Enter, which a busy game does late.
xdotool keydown alt key Return
wait_for_window 1920x1080
xdotool keyup alt
add_panel lf_bottom_panel 1920x350+0+730 "0,0,0,350,0,0,0,0,0,0,0,1919"
wait_for_work_area 0,100,1920,630
glance "$work/full_screen.miff"
xdotool keydown alt key Return
wait_for_log "Alt+Enter: the window would not fit"
xdotool keyup alt
wait_for_difference "$work/full_screen.miff" 200 || true
import -window root "$refused"
echo "Between the panels, Alt+Enter leaves the game at $(geometry): $refused"
[ -z "$placed" ] || { echo "$placed"; exit 1; }
[ "$(geometry)" = "1920x1080" ] || { echo "The game left full screen for a window that does not fit"; exit 1; }
[ "$(grep -c "SwitchWindowMode" "$work/log")" = 2 ] || { echo "The game switched its mode other than twice"; exit 1; }
differs_from "$work/full_screen.miff" 200 || { echo "Alt+Enter's refusal showed nothing"; exit 1; }
