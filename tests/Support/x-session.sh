# Sourced by the scripts that play the real program on an X server of their
# own: start_x_server and start_window_manager start the server and the
# window manager, "$work" is a folder of the script's own, and the script
# keeps the program it starts in "$game". Everything started ends with the
# script, however it ends, before the folder goes: nothing is left running
# or holding the test runner's output, which the runner waits for.

source "$(dirname "${BASH_SOURCE[0]}")/x-server.sh"
source "$(dirname "${BASH_SOURCE[0]}")/window-manager.sh"
game=""
work="$(mktemp -d)"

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
