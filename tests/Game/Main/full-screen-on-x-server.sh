#!/usr/bin/env bash
# A player on a 1920 x 1080 display plays in a window and turns full screen
# on in the options: the window then covers the whole display, with or
# without a window manager, and the frame is drawn for the window it is in.
# Unmapped and mapped again, the full screen is drawn again within a second,
# not left black until the player clicks it. Turned off again, the window is
# back at its size. The full screen is kept as a picture in the build folder,
# and beside it the one taken after it was mapped again.
# full-screen-on-x-server.sh <program> <data folder> <picture> [window manager]
set -euo pipefail

program="$1" data="$2" picture="$3" manager="${4:-}"
server="" game="" wm=""
work="$(mktemp -d)"
trap '[ -n "$game" ] && kill -9 "$game" 2>/dev/null; [ -n "$wm" ] && kill "$wm" 2>/dev/null;
      [ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/user"
unset SDL_VIDEODRIVER
rm -f "$picture"

# A warden who chose to play in a window.
mkdir -p "$XDG_DATA_HOME/Orvane/Lanternfall2"
echo '<Profiles currentProfile="p"><Profile name="p" version="4"><fs v="0"/></Profile></Profiles>' \
  >"$XDG_DATA_HOME/Orvane/Lanternfall2/profiles.xml"

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
if [ -n "$manager" ]; then
  "$manager" >/dev/null 2>&1 &
  wm=$!
  sleep 1
fi

"$program" --data_path "$data" >"$work/log" 2>&1 &
game=$!
for _ in $(seq 300); do grep -qs "The logos are on screen" "$work/log" && break; sleep 0.1; done
grep -q "The logos are on screen" "$work/log" || { echo "The program showed no logos"; exit 1; }
window="$(xdotool search --sync --pid "$game" | tail -1)"

geometry() { xdotool getwindowgeometry --shell "$window" | sed -n 's/^\(WIDTH\|HEIGHT\)=//p' | paste -sd x; }

# A click on a point of the 1024 x 768 design area, which the game shows
# centred in its window at the window's height.
click() {
  local size width height
  size="$(geometry)"
  width="${size%x*}" height="${size#*x}"
  xdotool mousemove --window "$window" \
    "$(awk -v w="$width" -v h="$height" -v x="$1" 'BEGIN { s = h / 768; printf "%d", (w - 1024 * s) / 2 + x * s }')" \
    "$(awk -v h="$height" -v y="$2" 'BEGIN { printf "%d", y * h / 768 }')" click 1
  sleep 0.5
}

# Past the two logos to the main menu, its options and their full screen,
# and back to the window.
click 512 300
click 512 300
sleep 1.5
before="$(geometry)"
click 812 512
sleep 1
click 657 576
sleep 2
after="$(geometry)"
import -window root "$picture"
mapped="${picture%.png}_mapped_again.png"
timeout 10 xdotool windowunmap --sync "$window"
sleep 0.5
timeout 10 xdotool windowmap --sync "$window"
sleep 1
import -window root "$mapped"
click 657 494
sleep 2
back="$(geometry)"
echo "The window was $before, is $after after full screen was chosen and $back after it was turned off: $picture"
[ "$before" != "1920x1080" ] || { echo "The game did not start in a window"; exit 1; }
[ "$after" = "1920x1080" ]
brightness="$(convert "$mapped" -colorspace Gray -format '%[fx:mean]' info:)"
echo "A second after it was mapped again, the screen's mean brightness is $brightness: $mapped"
awk -v b="$brightness" 'BEGIN { exit !(b > 0.05) }' || { echo "The full screen stayed black when mapped again"; exit 1; }
grep -q "SwitchWindowMode(false)" "$work/log" || { echo "The game never switched to full screen"; exit 1; }
[ "$back" = "$before" ] || { echo "The window did not come back to its size"; exit 1; }
grep -q "SwitchWindowMode(true)" "$work/log" || { echo "The game never switched back to a window"; exit 1; }
