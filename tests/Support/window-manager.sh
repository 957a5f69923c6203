# A window manager on the display of DISPLAY, for the scripts that play the
# program under one. After
#   start_window_manager <program>
# the manager runs, its process in window_manager, and handles windows: it
# has framed a window shown for the purpose, or the call says it never did
# and fails. A manager names its window on the root early in its start and
# reads its settings and theme after; a busy machine may take seconds over
# that, and a program started meanwhile asks for a frame no one answers.
# stop_window_manager ends it. Each wait ends as soon as what it waits on
# comes, or after answer_seconds (60 unless the caller set it).

start_window_manager() {
  local manager="$1" deadline=$((SECONDS + ${answer_seconds:-60})) tries=0
  # Nothing of the manager holds the caller's output open: a test runner
  # waits for that to close.
  "$manager" </dev/null >/dev/null 2>&1 &
  window_manager=$!
  # A window shown while the manager starts may be left unshown for good:
  # another is shown until one is framed.
  until frames_a_window "lf_window_manager_probe_$tries" "$deadline"; do
    tries=$((tries + 1))
    ((SECONDS < deadline)) && continue
    echo "The window manager $manager framed none of $tries windows in ${answer_seconds:-60} s"
    return 1
  done
}

# Whether the window manager frames a window of that name before the
# deadline, and within ten seconds of the window's being there: a busy
# machine may take seconds to start the window's own program.
frames_a_window() {
  local name="$1" deadline="$2" shown id="" framed=1 given
  xmessage -name "$name" " " </dev/null >/dev/null 2>&1 &
  shown=$!
  while [ -z "$id" ] && ((SECONDS < deadline)); do
    id="$(xdotool search --classname "$name" 2>/dev/null | head -1 || true)"
    [ -n "$id" ] || sleep 0.1
  done
  given=$((SECONDS + 10))
  while [ -n "$id" ] && ((SECONDS < given && SECONDS < deadline)); do
    if xprop -id "$id" WM_STATE 2>/dev/null | grep -q "window state"; then
      framed=0
      break
    fi
    sleep 0.1
  done
  kill -9 "$shown" 2>/dev/null || true
  wait "$shown" 2>/dev/null || true
  return "$framed"
}

stop_window_manager() {
  [ -n "${window_manager:-}" ] || return 0
  kill -9 "$window_manager" 2>/dev/null || true
  wait "$window_manager" 2>/dev/null || true
  window_manager=""
}
