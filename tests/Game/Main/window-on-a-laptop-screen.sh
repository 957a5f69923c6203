#!/usr/bin/env bash
# A player who chose to play in a window, on a 1366 x 768 display that the
# game's 1366 x 768 client area just fills. With a window manager, whose
# frame the window would need beyond the display, the game starts full
# screen, covering the display, and the options' window switch only says
# that the window does not fit. Without one a window has no frame and is
# just its client area: the game starts in a window covering the display,
# and the options' full-screen switch switches. The options after the click
# are kept as a picture in the build folder.
# window-on-a-laptop-screen.sh <program> <data folder> <picture> [window manager]
set -euo pipefail

program="$1" data="$2" picture="$3" manager="${4:-}"
source "$(dirname "$0")/windowed-player-on-x-server.sh"
rm -f "$picture"
start_windowed_player "$program" "$data" 1366x768 "$manager"

started="$(placement)"
to_main_menu
open_options
import -window root "$work/options.png"
glance "$work/options.miff"
# The window switch answers with words over the options; the full-screen
# switch in the log. A click that came before the options answered is lost.
deadline=$((SECONDS + answer_seconds))
while ((SECONDS < deadline)); do
  if [ -n "$manager" ]; then
    click 657 494
    wait_for_change "$work/options.miff" 10 "$retry_seconds" >/dev/null && break
  else
    click 657 576
    wait_until "$retry_seconds" grep -q "SwitchWindowMode(false)" "$work/log" && break
  fi
done
wait_for_window 1366x768 || true
import -window root "$picture"
now="$(placement)"
changed="$(pixels_changed "$work/options.png" "$picture")"
echo "The window started at x y width height $started and stands at $now; the click changed $changed pixels: $picture"
[ "$started" = "0 0 1366 768" ] || { echo "The window does not cover the display"; exit 1; }
[ "$now" = "$started" ] || { echo "The window moved"; exit 1; }
if [ -n "$manager" ]; then
  ! grep -q "SwitchWindowMode" "$work/log" || { echo "The game switched its mode"; exit 1; }
  ((changed > 20000)) || { echo "The window switch showed nothing"; exit 1; }
else
  grep -q "SwitchWindowMode(false)" "$work/log" || { echo "The game did not start in a window"; exit 1; }
fi
