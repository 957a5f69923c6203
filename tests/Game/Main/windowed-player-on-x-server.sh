# Sourced by the scripts that play the real program on an X server of its
# own as a warden who chose to play in a window, or full screen when the
# script sets full_screen=1 first. After
#   start_windowed_player <program> <data folder> <screen WxH> [window manager]
# the server runs at that size (the display at that size of a server as
# large as largest_screen, when the script sets it first, whose other sizes
# it may set later), with the window manager when one is named, ready
# before the program starts, the program shows its logos, its log is
# "$work/log" and "$window" is its window; geometry, placement, frame and
# click read and drive that window, to_main_menu, open_options and
# click_until wait for a game that answers late (a sanitised build on a busy
# machine), wait_for_window waits for the window to settle, wait_for_change
# for the display to show something new, and expect_centred checks where the
# window stands. Everything started ends with the script.

source "$(dirname "${BASH_SOURCE[0]}")/../../Support/x-session.sh"
full_screen=0
largest_screen=""

start_windowed_player() {
  local program="$1" data="$2" screen="$3" manager="${4:-}"
  export XDG_DATA_HOME="$work/user"
  unset SDL_VIDEODRIVER
  mkdir -p "$XDG_DATA_HOME/Orvane/Lanternfall2"
  echo "<Profiles currentProfile=\"p\"><Profile name=\"p\" version=\"4\"><fs v=\"$full_screen\"/></Profile></Profiles>" \
    >"$XDG_DATA_HOME/Orvane/Lanternfall2/profiles.xml"

  if [ -n "$largest_screen" ]; then
    start_x_server "$largest_screen"
    add_display_modes "$screen"
    set_display_mode "$screen"
  else
    start_x_server "$screen"
  fi
  if [ -n "$manager" ]; then start_window_manager "$manager"; fi

  "$program" --data_path "$data" </dev/null >"$work/log" 2>&1 &
  game=$!
  wait_until "$answer_seconds" grep -qs "The logos are on screen" "$work/log" ||
    { echo "The program showed no logos"; exit 1; }
  window="$(timeout "$answer_seconds" xdotool search --sync --pid "$game" | tail -1)" ||
    { echo "The program's window was not found"; exit 1; }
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
}

# Whether the window with its frame stands wholly within the area given as
# left top width height, centred there to a pixel; says where it stands
# when it does not.
expect_centred() {
  local left="$1" top="$2" width="$3" height="$4" x y w h fl fr ft fb
  read -r x y w h <<<"$(placement)"
  read -r fl fr ft fb <<<"$(frame)"
  local outer_left=$((x - fl)) outer_top=$((y - ft)) outer_right=$((x + w + fr)) outer_bottom=$((y + h + fb))
  local across=$((outer_left - left - (left + width - outer_right)))
  local down=$((outer_top - top - (top + height - outer_bottom)))
  if ((outer_left < left || outer_top < top || outer_right > left + width || outer_bottom > top + height)); then
    echo "The framed window $outer_left,$outer_top to $outer_right,$outer_bottom reaches beyond" \
      "$left,$top to $((left + width)),$((top + height))"
    return 1
  fi
  ((across >= -1 && across <= 1 && down >= -1 && down <= 1)) && return 0
  echo "The framed window $outer_left,$outer_top to $outer_right,$outer_bottom is not centred in" \
    "$left,$top to $((left + width)),$((top + height))"
  return 1
}

# Until the client area has that width x height and stands still, for at
# most that many seconds (answer_seconds unless given).
wait_for_window() {
  local last="" now="" deadline=$((SECONDS + ${2:-$answer_seconds}))
  while ((SECONDS < deadline)); do
    now="$(placement)"
    [ "$(geometry)" = "$1" ] && [ "$now" = "$last" ] && return 0
    last="$now"
    sleep 0.1
  done
  echo "The window is $(geometry) at $now, not $1"
  return 1
}

# Whether the client area stands at x y width height; unframed when asked.
stands_at() { [ "$(placement)" = "$1" ] && { [ "${2:-}" != unframed ] || [ "$(frame)" = "0 0 0 0" ]; }; }

# Until the client area stands at x y width height, unframed.
wait_for_placement() {
  wait_until "$answer_seconds" stands_at "$1" unframed && return 0
  echo "The window stands at $(placement) in a frame of $(frame), not at $1 unframed"
  return 1
}

# Until the game's log says so.
wait_for_log() {
  wait_until "$answer_seconds" grep -q "$1" "$work/log" && return 0
  echo "The game never said: $1"
  return 1
}

# Past the logos to the main menu: a click skips a logo once the game has
# shown it, and one that came before is lost.
to_main_menu() {
  local deadline=$((SECONDS + answer_seconds))
  while ((SECONDS < deadline)); do
    grep -q "The main menu is on screen" "$work/log" && return 0
    click 512 300
    # The next click comes once the game had time to show the next logo.
    sleep 0.5
  done
  echo "The main menu never came"
  return 1
}

# Pixels that differ between two pictures of the display.
pixels_changed() { { compare -metric AE "$1" "$2" null: 2>&1 || true; } | awk '{ printf "%d", $1 }'; }

# A small picture of the window's client area, an eighth of it each way:
# enough to see that the game's picture changed, and quick to take and to
# compare.
glance() {
  local x y width height
  read -r x y width height <<<"$(placement)"
  import -window root -crop "${width}x${height}+${x}+${y}" +repage -resize 12.5% "$1"
}

# Until the display differs from the glance in more than that many
# thousandths of its pixels and then stands still but for the menus' own
# small motions, for at most that many seconds (answer_seconds unless given).
wait_for_change() {
  local before="$1" thousandths="$2" now="$work/now.miff" last="$work/last.miff" pixels changed=0 moving=0
  local deadline=$((SECONDS + ${3:-$answer_seconds}))
  pixels="$(identify -format '%[fx:w*h]' "$before")"
  rm -f "$last"
  while ((SECONDS < deadline)); do
    glance "$now"
    changed="$(pixels_changed "$before" "$now")"
    if ((changed * 1000 > pixels * thousandths)); then
      [ -e "$last" ] && moving="$(pixels_changed "$last" "$now")" && ((moving * 1000 < pixels * 2)) && return 0
      cp "$now" "$last"
    fi
    sleep 0.1
  done
  echo "The display changed in $changed of $pixels pixels glanced at, still moving in $moving, not in more than" \
    "$thousandths thousandths"
  return 1
}

# Until the display differs from the glance in more than that many
# thousandths of its pixels, moving or not: the main menu's mist moves.
differs_from() {
  glance "$work/now.miff"
  local pixels changed
  pixels="$(identify -format '%[fx:w*h]' "$1")"
  changed="$(pixels_changed "$1" "$work/now.miff")"
  ((changed * 1000 > pixels * $2))
}
wait_for_difference() {
  wait_until "$answer_seconds" differs_from "$1" "$2" && return 0
  echo "The display never changed in more than $2 thousandths of its pixels"
  return 1
}

# A click that came before the screen answering it was ready is lost: it is
# given again after retry_seconds, until answer_seconds have gone by.
retry_seconds=15

# The main menu's options, clicked until they cover the menu, as the game
# dims what lies behind them.
open_options() {
  local deadline=$((SECONDS + answer_seconds))
  glance "$work/menu.miff"
  while ((SECONDS < deadline)); do
    click 812 512
    wait_for_change "$work/menu.miff" 500 "$retry_seconds" >/dev/null && return 0
  done
  echo "The options never opened"
  return 1
}

# Clicks the point until the client area has that width x height and
# stands still. A click that lands on a switch already on does nothing.
click_until() {
  local x="$1" y="$2" size="$3" deadline=$((SECONDS + answer_seconds))
  while ((SECONDS < deadline)); do
    click "$x" "$y"
    wait_for_window "$size" "$retry_seconds" >/dev/null && return 0
  done
  echo "The window is $(geometry) at $(placement), not $size, after $answer_seconds s of clicks"
  return 1
}
