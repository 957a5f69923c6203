# Sourced by the scripts that play the real program on an X server of their
# own: start_x_server and start_window_manager start the server and the
# window manager, "$work" is a folder of the script's own, and the script
# keeps the program it starts in "$game". Everything started ends with the
# script, however it ends, before the folder goes: nothing is left running
# or holding the test runner's output, which the runner waits for.
#
# Every wait polls for what it waits on and ends as soon as that comes; it
# gives up only after answer_seconds, how long the X server, the window
# manager or the game may take over one answer on a machine loaded to five
# times its cores (LF_X_ANSWER_SECONDS sets another).

source "$(dirname "${BASH_SOURCE[0]}")/x-server.sh"
source "$(dirname "${BASH_SOURCE[0]}")/window-manager.sh"
game=""
work="$(mktemp -d)"
answer_seconds="${LF_X_ANSWER_SECONDS:-60}"

# Runs the command until it succeeds, for at most that many seconds; fails
# when it never did.
wait_until() {
  local seconds="$1" deadline
  shift
  deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

end_x_session() {
  set +e
  if [ -n "$game" ]; then
    kill -9 "$game" 2>/dev/null
    wait "$game" 2>/dev/null
  fi
  stop_window_manager
  stop_x_server
  rm -rf "$work"
}
trap end_x_session EXIT
