#!/usr/bin/env bash
# A warden who plays full screen starts the game with the desktop, before
# its window manager: the game covers the display with no one to ask for
# full screen. Then openbox comes and frames the window as an ordinary one,
# its caption on top and its bottom off the display. The game asks it for
# full screen: the client area covers the display again with no frame, and
# the keyboard reaches the game. Alt+Enter then gives a window where the
# framed window fits (1920 x 1080), and where it does not (1366 x 768,
# 1024 x 768) says so with the words of the options' window switch. The
# full screen under the window manager and the answer to Alt+Enter are kept
# as pictures in the build folder.
# full-screen-before-window-manager.sh <program> <data folder> <picture> <screen WxH>
set -euo pipefail

program="$1" data="$2" picture="$3" screen="$4"
source "$(dirname "$0")/windowed-player-on-x-server.sh"
answered="${picture%.png}_alt_enter.png"
rm -f "$picture" "$answered"
full_screen=1
start_windowed_player "$program" "$data" "$screen"
to_main_menu
wait_for_placement "0 0 ${screen%x*} ${screen#*x}"

start_window_manager openbox
managed() { xprop -id "$window" WM_STATE | grep -q "window state"; }
wait_until "$answer_seconds" managed || { echo "The window manager never managed the window"; exit 1; }
wait_for_log "full screen is asked of it"
wait_for_placement "0 0 ${screen%x*} ${screen#*x}"
import -window root "$picture"
echo "Under the window manager that came, the window stands at $(placement) in a frame of $(frame)" \
  "(left right top bottom), its state $(xprop -id "$window" _NET_WM_STATE | sed 's/.* = //'): $picture"
xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN ||
  { echo "The window manager does not hold the window full screen"; exit 1; }

# Alt is held until the game has seen Enter: it asks whether Alt is down as
# it reads the Enter, which a busy game does late.
glance "$work/full_screen.miff"
xdotool keydown alt key Return
if [ "$screen" = 1920x1080 ]; then
  wait_for_window 1366x768
  xdotool keyup alt
  import -window root "$answered"
  echo "Alt+Enter gave a window at $(placement) in a frame of $(frame): $answered"
  expect_centred 0 0 1920 1080
else
  wait_for_log "Alt+Enter: the window would not fit"
  xdotool keyup alt
  wait_for_difference "$work/full_screen.miff" 200
  import -window root "$answered"
  echo "Alt+Enter was refused with words over the menu, the window still at $(placement): $answered"
  stands_at "0 0 ${screen%x*} ${screen#*x}" unframed || { echo "The refusal moved the window"; exit 1; }
fi
