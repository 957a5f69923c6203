#!/usr/bin/env bash
# The real program loses its X server while it runs, as when the player's
# session ends: it ends soon, saying why, instead of hanging.
# display-lost.sh <program> <data folder>
set -euo pipefail

program="$1" data="$2"
source "$(dirname "$0")/../../Support/x-session.sh"
export XDG_DATA_HOME="$work/user"
unset SDL_VIDEODRIVER

start_x_server 1366x768
"$program" --data_path "$data" </dev/null >"$work/log" 2>&1 &
game=$!
wait_until "$answer_seconds" grep -qs "The logos are on screen" "$work/log" ||
  { echo "The program showed no logos"; exit 1; }

stop_x_server
ended() { ! kill -0 "$game" 2>/dev/null; }
if ! wait_until "$answer_seconds" ended; then
  echo "The program still runs $answer_seconds s after losing its display"
  exit 1
fi
game=""
grep "The connection to the display was lost" "$work/log"
