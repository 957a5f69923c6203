#!/usr/bin/env bash
# A player on a 1920 x 1080 display plays in a window and turns full screen
# on in the options. The window starts centred on the display, wholly on it
# with the frame the window manager draws round it. Full screen, the window
# then covers the whole display, with or without a window manager, and the
# frame is drawn for the window it is in. Unmapped and mapped again, the full
# screen is drawn again, not left black until the player clicks it. Turned
# off again, the window is back at its place and size. The window, the full
# screen and the full screen mapped again are kept as pictures in the build
# folder.
# full-screen-on-x-server.sh <program> <data folder> <picture> [window manager]
set -euo pipefail

program="$1" data="$2" picture="$3" manager="${4:-}"
source "$(dirname "$0")/windowed-player-on-x-server.sh"
windowed="${picture%.png}_windowed.png"
mapped="${picture%.png}_mapped_again.png"
rm -f "$picture" "$windowed" "$mapped"
start_windowed_player "$program" "$data" 1920x1080 "$manager"

# Past the two logos to the main menu, its options and their full screen,
# and back to the window. A busy machine may keep the game, or the window
# manager, from answering for seconds: each answer is waited for.
to_main_menu
wait_for_window 1366x768
before="$(placement)"
read -r x y width height <<<"$before"
read -r left right top bottom <<<"$(frame)"
placed="$(expect_centred 0 0 1920 1080 || true)"
import -window root "$windowed"
open_options
click_until 657 576 1920x1080 || true
after="$(geometry)"
import -window root "$picture"
# The game hears the window go before it hears it come back: the X server
# tells its clients in order.
timeout "$answer_seconds" xdotool windowunmap --sync "$window"
timeout "$answer_seconds" xdotool windowmap --sync "$window"
# Drawn again without a click.
brightness=0
drawn_again() {
  import -window root "$mapped"
  brightness="$(convert "$mapped" -colorspace Gray -format '%[fx:mean]' info:)"
  awk -v b="$brightness" 'BEGIN { exit !(b > 0.05) }'
}
wait_until "$answer_seconds" drawn_again || true
click_until 657 494 "$width"x"$height" || true
wait_until "$answer_seconds" stands_at "$before" || true
back="$(placement)"
echo "The window stood at x y width height $before in a frame of $left $right $top $bottom (left right top" \
  "bottom): $windowed"
echo "It is $after after full screen was chosen and at $back after it was turned off: $picture"
[ "$width"x"$height" = "1366x768" ] || { echo "The game did not start in a window"; exit 1; }
[ -z "$placed" ] || { echo "$placed"; exit 1; }
[ "$after" = "1920x1080" ]
echo "Once it was mapped again, the screen's mean brightness came to $brightness: $mapped"
awk -v b="$brightness" 'BEGIN { exit !(b > 0.05) }' || { echo "The full screen stayed black when mapped again"; exit 1; }
grep -q "SwitchWindowMode(false)" "$work/log" || { echo "The game never switched to full screen"; exit 1; }
[ "$back" = "$before" ] || { echo "The window did not come back to its place and size"; exit 1; }
grep -q "SwitchWindowMode(true)" "$work/log" || { echo "The game never switched back to a window"; exit 1; }
