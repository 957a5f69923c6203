#!/usr/bin/env bash
# An X server of its own (Xvfb) at a screen size, for the scripts that play
# the real program on one as a player would. A server's own choice of a free
# display (-displayfd, or xvfb-run's) trips over displays whose sockets other
# sessions of a shared machine hold, so each display number is tried in turn
# until a server of this one says it listens there.
#   x-server.sh <width>x<height>
# prints the display (":N") and the server's process id once the server
# answers, and keeps the server for as long as it runs itself: ending it ends
# the server. A script that sources this file gets the same from
#   start_x_server <width>x<height>
# which exports DISPLAY, leaves in x_server the process to end and in
# x_server_process the server's own, whose cores a benchmark may count, or
# says that no server could be started and fails; stop_x_server ends the
# server and waits until it is gone. The display can take other sizes no
# larger than the server's: add_display_modes <WxH>... makes them known and
# set_display_mode <WxH> sets one, as xrandr does on a player's desktop.
#
# The server never resets: one that resets when its last client leaves,
# as a server does by default, drops a client still connecting then, and a
# window manager started while a script polls the display for it found
# the display gone.

start_x_server() {
  local answer
  answer="$(mktemp -u)"
  mkfifo "$answer"
  # Nothing of the server holds the caller's output open: a test runner
  # waits for that to close.
  "${BASH_SOURCE[0]}" "$1" >"$answer" 2>/dev/null </dev/null &
  x_server=$!
  DISPLAY="" x_server_process=""
  read -r DISPLAY x_server_process <"$answer" || true
  rm -f "$answer"
  if [ -z "$DISPLAY" ]; then
    echo "No X server could be started" >&2
    return 1
  fi
  export DISPLAY
}

stop_x_server() {
  [ -n "${x_server:-}" ] || return 0
  kill "$x_server" 2>/dev/null || true
  wait "$x_server" 2>/dev/null || true
  x_server=""
}

add_display_modes() {
  local mode width height
  for mode in "$@"; do
    width="${mode%x*}" height="${mode#*x}"
    # A refresh of 60 a second, which the game paces its frames by.
    xrandr --newmode "$mode" "$(awk -v w="$width" -v h="$height" 'BEGIN { print w * h * 60 / 1e6 }')" \
      "$width" "$width" "$width" "$width" "$height" "$height" "$height" "$height" >/dev/null 2>&1 || true
    xrandr --addmode screen "$mode" || return 1
  done
}

set_display_mode() { xrandr --output screen --mode "$1"; }

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -uo pipefail
  screen="$1"
  server=""
  trap '[ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null' EXIT
  trap 'exit 143' TERM INT HUP
  # A server started with SIGUSR1 ignored sends it to its parent once it
  # listens on its display: only then is the display ours. Another server
  # on the same display, started by a script beside this one, would answer
  # a connection while ours still fails to start.
  ready=0
  trap 'ready=1' USR1
  for number in $(seq 70 199); do
    [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
    (
      trap '' USR1
      exec Xvfb ":$number" -screen 0 "${screen}x24" -nolisten tcp -noreset >/dev/null 2>&1
    ) &
    server=$!
    # As long as a loaded machine may take to start a server.
    for _ in $(seq $((10 * ${LF_X_ANSWER_SECONDS:-60}))); do
      [ "$ready" = 1 ] && break
      kill -0 "$server" 2>/dev/null || break
      sleep 0.1
    done
    if [ "$ready" = 1 ] && kill -0 "$server" 2>/dev/null; then
      echo ":$number $server"
      # A server that reset all the same would say so again, which would
      # end the wait.
      trap '' USR1
      wait "$server"
      exit
    fi
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    server="" ready=0
  done
  echo "No X server could be started" >&2
  exit 1
fi
