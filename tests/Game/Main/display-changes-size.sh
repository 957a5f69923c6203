#!/usr/bin/env bash
# A player's display changes its resolution while the game runs (xrandr, a
# laptop docked or undocked): 1920 x 1080, then 1366 x 768, 1024 x 768 and
# 2560 x 1440. At every size the game lays its screens out again for the
# display: full screen covers it, a window stands centred on it with its
# frame, and where the framed window no longer fits the game goes full
# screen until it fits again. At every size the main menu's moon is round
# within 2 % (the picture keeps the display's shape), nothing of the window
# stands off the display, and a click on the menu's Options opens the
# options. The display at each size is kept as a picture in the build
# folder.
# display-changes-size.sh <program> <data folder> <picture> <window|full> [window manager]
set -euo pipefail

program="$1" data="$2" picture="$3" mode="$4" manager="${5:-}"
source "$(dirname "$0")/windowed-player-on-x-server.sh"
[ "$mode" = full ] && full_screen=1
largest_screen=2560x1440
start_windowed_player "$program" "$data" 1920x1080 "$manager"
add_display_modes 1366x768 1024x768
to_main_menu

# The window manager's frame, known once it framed the window.
framed_height=$((768 + $(frame | awk '{ print $3 + $4 }')))
framed_width=$((1366 + $(frame | awk '{ print $1 + $2 }')))

# Where the window stands at a display size: full screen, or a window
# centred with its frame where the framed window fits.
expect_laid_out() {
  local width="${1%x*}" height="${1#*x}"
  if [ "$mode" = window ] && ((framed_width <= width && framed_height <= height)); then
    wait_for_window 1366x768 && expect_centred 0 0 "$width" "$height"
  else
    wait_for_placement "0 0 $width $height"
  fi
}

# The moon's height to its width in the client area's picture.
moon_shape() {
  local x y width height
  read -r x y width height <<<"$(placement)"
  convert "$1" -crop "${width}x${height}+${x}+${y}" +repage "$work/client.png"
  "$(dirname "$0")/moon-shape.py" "$work/client.png" 2>/dev/null || echo "no moon"
}

# Whether the display shows the moon round within 2 %: once the window is
# laid out, the game draws its next frame for the size it has now.
round_moon_shown() {
  import -window root "$shot"
  shape="$(moon_shape "$shot")"
  awk -v s="$shape" 'BEGIN { exit !(s >= 0.98 && s <= 1.02) }'
}

failures=0
for size in 1920x1080 1366x768 1024x768 2560x1440; do
  shot="${picture%.png}_$size.png"
  if [ "$size" != 1920x1080 ]; then
    set_display_mode "$size"
    wait_for_log "The display is $size now"
  fi
  placed="$(expect_laid_out "$size" || true)"
  focus="$([ "$(xdotool getwindowfocus)" = "$window" ] && echo it || echo another)"
  round_moon_shown="yes"
  wait_until "$answer_seconds" round_moon_shown || round_moon_shown="no"
  open_options >/dev/null && opened=yes || opened=no
  echo "At $size the window (the keyboard's: $focus) stands at $(placement) in a frame of $(frame); the" \
    "moon's height to its width is $shape; a click on Options opened them: $opened: $shot"
  if [ -n "$placed" ]; then
    echo "$placed"
    failures=$((failures + 1))
  fi
  [ "$round_moon_shown" = yes ] || { echo "The moon is not round"; failures=$((failures + 1)); }
  [ "$opened" = yes ] || { echo "The click on Options did not open them"; failures=$((failures + 1)); }
  # The options' OK closes them.
  glance "$work/options.miff"
  click 512 665
  wait_for_difference "$work/options.miff" 300 >/dev/null || { echo "The options did not close"; exit 1; }
done
((failures == 0))
