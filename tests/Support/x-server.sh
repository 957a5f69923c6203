#!/usr/bin/env bash
# An X server of its own (Xvfb) at a screen size, for the scripts that play
# the real program on one as a player would. A server's own choice of a free
# display (-displayfd, or xvfb-run's) trips over displays whose sockets other
# sessions of a shared machine hold, so each display number is tried in turn
# until a server of this one answers there.
#   x-server.sh <width>x<height>
# prints the display (":N") and the server's process id once the server
# answers, and keeps the server for as long as it runs itself: ending it ends
# the server. A script that sources this file gets the same from
#   start_x_server <width>x<height>
# which exports DISPLAY, leaves in x_server the process to end and in
# x_server_process the server's own, whose cores a benchmark may count.

start_x_server() {
  local answer
  answer="$(mktemp -u)"
  mkfifo "$answer"
  "${BASH_SOURCE[0]}" "$1" >"$answer" &
  x_server=$!
  DISPLAY="" x_server_process=""
  read -r DISPLAY x_server_process <"$answer" || true
  rm -f "$answer"
  [ -n "$DISPLAY" ] && export DISPLAY
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -uo pipefail
  screen="$1"
  server=""
  trap '[ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null' EXIT
  trap 'exit 143' TERM INT HUP
  for number in $(seq 70 199); do
    # A display another server holds would answer in place of ours, whose
    # own start fails.
    [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
    Xvfb ":$number" -screen 0 "${screen}x24" -nolisten tcp 2>/dev/null &
    server=$!
    for _ in $(seq 100); do
      kill -0 "$server" 2>/dev/null || break
      if xdpyinfo -display ":$number" >/dev/null 2>&1; then
        echo ":$number $server"
        wait "$server"
        exit
      fi
      sleep 0.1
    done
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    server=""
  done
  echo "No X server could be started" >&2
  exit 1
fi
