#!/usr/bin/env bash
# A windowed player's game starts while the window manager is still
# starting: none says what frame it draws when the game lays its window
# out, and the window manager frames the window only once it is mapped. On
# a 1920 x 1080 display the game then lays the window out again in that
# frame, centred on the display; on a 1366 x 768 display, where the framed
# window does not fit, it goes full screen, as it starts there. The display
# once the window manager came is kept as a picture in the build folder.
# window-manager-comes-late.sh <program> <data folder> <picture> <screen WxH>
set -euo pipefail

program="$1" data="$2" picture="$3" screen="$4"
source "$(dirname "$0")/windowed-player-on-x-server.sh"
rm -f "$picture"
start_windowed_player "$program" "$data" "$screen"
started="$(placement)"
openbox </dev/null >/dev/null 2>&1 &
window_manager=$!
managed() { xprop -id "$window" WM_STATE | grep -q "window state"; }
wait_until "$answer_seconds" managed || { echo "The window manager never managed the window"; exit 1; }
if [ "$screen" = 1920x1080 ]; then
  wait_until "$answer_seconds" expect_centred 0 0 1920 1080 >/dev/null || true
  wait_for_window 1366x768
else
  wait_for_log "SwitchWindowMode(false)" || true
  wait_for_window "$screen"
fi
import -window root "$picture"
echo "The window started at x y width height $started; once the window manager came it stands at" \
  "$(placement) in a frame of $(frame) (left right top bottom): $picture"
if [ "$screen" = 1920x1080 ]; then
  expect_centred 0 0 1920 1080
  ! grep -q "SwitchWindowMode(false)" "$work/log" || { echo "The game went full screen"; exit 1; }
else
  [ "$(grep -c "SwitchWindowMode" "$work/log")" = 1 ] && grep -q "SwitchWindowMode(false)" "$work/log" ||
    { echo "The game did not go full screen, once"; exit 1; }
  [ "$(placement)" = "0 0 ${screen%x*} ${screen#*x}" ] || { echo "The game does not cover the display"; exit 1; }
fi
