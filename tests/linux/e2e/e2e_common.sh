# shellcheck shell=bash
# What the end-to-end scripts share, sourced by each after `set -euo pipefail`:
#   begin_e2e NAME    a folder $work of the check's own (/tmp/NAME.XXXXXX) that is the program's
#                     HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR; the processes put in `started`
#                     are stopped, last first, and $work removed when the script ends; the
#                     system bus is $work/system-bus and the session bus none, never the machine's
#   fail, wait_for    a failure of $check (with the program's stderr), a poll of up to 15 s
#   start_program     the command given (the program, $program, by default) with its output in
#                     $work, its pid in program_pid; expect_exit its end with a status
#   start_x, start_window_manager, start_tray_host    Xvfb, openbox, trayer
#   map_state, is_mapped, is_unmapped, tray_icon, click_icon    windows and trayer's icon
# stop_grace: seconds a process may take to end on TERM before it is killed (empty: no limit).

stop_grace=

begin_e2e() {
  work=$(mktemp -d "/tmp/$1.XXXXXX")
  started=()
  trap cleanup EXIT
  # The program's settings go to a folder of the test, never to the user's.
  export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
  mkdir -m 700 "$work/run"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
  # No bus of the machine: the system bus is the test's own, served only by the checks that start
  # it; with no session bus the tray takes the XEmbed path.
  export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/system-bus"
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus
}

cleanup() {
  local pid i
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do
    pid=${started[i]}
    kill "$pid" 2>/dev/null || true
    if [[ -n $stop_grace ]]; then
      timeout "$stop_grace" tail --pid="$pid" -f /dev/null 2>/dev/null ||
        kill -KILL "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}

fail() {
  echo "FAIL ($check): $*" >&2
  [[ -s $work/stderr ]] && sed 's/^/  program: /' "$work/stderr" >&2
  exit 1
}

# Polls a command for up to 15 s.
wait_for() {
  local what=$1
  shift
  local deadline=$((SECONDS + 15))
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || fail "timed out waiting for $what"
    sleep 0.1
  done
}

start_program() {
  (($#)) || set -- "$program"
  "$@" >"$work/stdout" 2>"$work/stderr" &
  program_pid=$!
  started+=("$program_pid")
}

# Waits for the program to end and checks its status.
expect_exit() {
  local expected=$1 why=$2
  wait_for "the program to end ($why)" bash -c "! kill -0 $program_pid"
  local status=0
  wait "$program_pid" || status=$?
  ((status == expected)) || fail "$why: exit status $status, expected $expected"
}

start_x() {
  # Xvfb picks a free display itself and writes its number.
  # -noreset: a server that resets when its last client leaves refuses the next one meanwhile.
  Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset 5>"$work/display" 2>/dev/null &
  started+=($!)
  wait_for "Xvfb" test -s "$work/display"
  export DISPLAY=":$(cat "$work/display")"
}

start_window_manager() {
  openbox --sm-disable >/dev/null 2>&1 &
  started+=($!)
  wait_for "openbox" xprop -root _NET_SUPPORTING_WM_CHECK
}

start_tray_host() {
  trayer --edge top --align left --widthtype request --height 24 --SetDockType true >/dev/null 2>&1 &
  started+=($!)
  wait_for "trayer" xdotool search --classname '^panel$'
}

map_state() { xwininfo -id "$1" | awk '/Map State:/ {print $3}'; }
is_mapped() { [[ $(map_state "$1") == IsViewable ]]; }
is_unmapped() { [[ $(map_state "$1") == IsUnMapped ]]; }

# The tray icon: the program's window docked inside trayer.
tray_icon() {
  local host
  host=$(xdotool search --classname '^panel$' | head -n1)
  [[ -n $host ]] && xwininfo -id "$host" -tree | awk '/"tavorix"/ {print $1; exit}' | grep .
}

# A click in the middle of a window, with the button given (1 by default).
click_icon() {
  local icon=$1 button=${2:-1}
  eval "$(xdotool getwindowgeometry --shell "$icon")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click "$button"
}
