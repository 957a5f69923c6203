# Sourced by the scripts that play the real program on an X server of its
# own as a warden who chose to play in a window. After
#   start_windowed_player <program> <data folder> <screen WxH> [window manager]
# the server runs at that size, with the window manager when one is named,
# the program shows its logos, its log is "$work/log" and "$window" is its
# window; geometry, placement, frame and click read and drive that window.
# Everything started ends with the script.

source "$(dirname "${BASH_SOURCE[0]}")/../../Support/x-server.sh"
server="" game="" wm=""
work="$(mktemp -d)"
trap '[ -n "$game" ] && kill -9 "$game" 2>/dev/null; [ -n "$wm" ] && kill "$wm" 2>/dev/null;
      [ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT

start_windowed_player() {
  local program="$1" data="$2" screen="$3" manager="${4:-}"
  export XDG_DATA_HOME="$work/user"
  unset SDL_VIDEODRIVER
  mkdir -p "$XDG_DATA_HOME/Orvane/Lanternfall2"
  echo '<Profiles currentProfile="p"><Profile name="p" version="4"><fs v="0"/></Profile></Profiles>' \
    >"$XDG_DATA_HOME/Orvane/Lanternfall2/profiles.xml"

  start_x_server "$screen"
  server=$x_server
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
}

# The client area's width x height.
geometry() { xdotool getwindowgeometry --shell "$window" | sed -n 's/^\(WIDTH\|HEIGHT\)=//p' | paste -sd x; }

# The client area's x y width height on the screen. xdotool counts the
# frame twice into the place of a window a window manager has framed.
placement() {
  xwininfo -id "$window" | sed -n 's/^ *\(Absolute upper-left [XY]\|Width\|Height\): *//p' | paste -sd " "
}

# The frame the window manager drew round the window: left right top bottom;
# none without a window manager.
frame() {
  xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d , | grep . || echo "0 0 0 0"
}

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
