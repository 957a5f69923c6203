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
for _ in $(seq 300); do grep -qs "The logos are on screen" "$work/log" && break; sleep 0.1; done
grep -q "The logos are on screen" "$work/log" || { echo "The program showed no logos"; exit 1; }

stop_x_server
for _ in $(seq 200); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game" 2>/dev/null; then
  echo "The program still runs 20 s after losing its display"
  exit 1
fi
game=""
grep "The connection to the display was lost" "$work/log"
