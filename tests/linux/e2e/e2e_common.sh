# shellcheck shell=bash
# How an end-to-end script is written, so that CMake registers each of its checks by itself:
#   - the script sources this file after `set -euo pipefail`, defines its helpers and one function
#     per check, `check_<name>` (the check's name with `_` for `-`), and ends with `e2e_main "$@"`;
#     a helper's name never starts with `check_`;
#   - `SCRIPT --list` prints the check names, one a line; `SCRIPT PROGRAM X_CLOSE_WINDOW CHECK
#     [OUTPUT]` runs one check in a folder and on displays of its own, and prints "PASS (CHECK)";
#   - `picture_<name>` functions take pictures for the README into OUTPUT: run by name, not listed;
#   - a script that needs more before each check than begin_e2e gives defines `prepare_check`;
#   - tests/linux/CMakeLists.txt registers a new script in one line: tavorix_e2e_checks(SCRIPT
#     PREFIX) makes the test PREFIX<check> of each listed check.
#
# What the checks share:
#   e2e_main ARGS     --list, or the variables program, close_window, check and output set from
#                     the arguments, begin_e2e, prepare_check where defined, and the check
#   begin_e2e NAME    a folder $work of the check's own (/tmp/NAME.XXXXXX) that is the program's
#                     HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR; the processes put in `started`
#                     are stopped, last first, and $work removed when the script ends, or when it
#                     is killed outright (as at its time-out); the system bus is
#                     $work/system-bus and the session bus none, never the machine's
#   fail, wait_for    a failure of $check (with the program's stderr), a poll of up to 15 s
#   start_program     the command given (the program, $program, by default) with its output in
#                     $work, its pid in program_pid; expect_exit its end with a status
#   start_program_seeing    start_program where /proc files are files of the test's (a bind
#                     mount in a mount namespace of the program's own); without_override the
#                     program without the rights that read a file of mode 000
#   start_x, start_window_manager, start_tray_host    Xvfb (its pid in x_server), openbox,
#                     trayer; start_x_desktop the first two, start_desktop all three
#   main_window, find_window    the main window, found by its caption, into $window
#   start_in_tray     the program started, its window found and its icon docked in trayer ($icon)
#   start_session_services    a session bus of the check's own with the session stand-in on it
#   start_accessibility_bus   a session bus of the check's own with the real accessibility bus
#                     and registry on it, read by read_tree (a11y_reader.py, its commands there;
#                     the command itself in the array reader, for bash -c)
#   map_state, is_mapped, is_unmapped, tray_icon, click_icon    windows and trayer's icon
#   popup_window, visible_popup    the program's pop-up menu shown at the pointer, and whether
#                     there is one; open_popup opens it by a right click on trayer's icon,
#                     choose_from_menu KEY picks an item of it by its mnemonic and sees it close
# stop_grace: seconds a process may take to end on TERM before it is killed (empty: no limit).

stop_grace=

# The program's main window bears this caption.
caption='CorvaneSoft - Tavorix 1.0'

e2e_main() {
  if [[ ${1:-} == --list ]]; then
    declare -F | awk '$3 ~ /^check_/ {sub(/^check_/, "", $3); gsub(/_/, "-", $3); print $3}'
    exit 0
  fi
  (($# >= 3)) || {
    echo "usage: $(basename "$0") --list | PROGRAM X_CLOSE_WINDOW CHECK [OUTPUT]" >&2
    exit 2
  }
  program=$1 close_window=$2 check=$3 output=${4:-}
  local run
  for run in "check_${check//-/_}" "picture_${check//-/_}" ""; do
    declare -F "$run" >/dev/null && break
  done
  [[ -n $run ]] || {
    echo "unknown check: $check" >&2
    exit 2
  }
  begin_e2e "tavorix-$(basename "$0" _e2e.sh)-$check"
  if declare -F prepare_check >/dev/null; then prepare_check; fi
  "$run"
  echo "PASS ($check)"
}

begin_e2e() {
  work=$(mktemp -d "/tmp/$1.XXXXXX")
  started=()
  trap cleanup EXIT
  # A signal ends the script through its exit, so that the processes stop and $work goes. A
  # script killed outright runs no trap: a reaper of its own, outside its process tree, does it.
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
  (setsid bash -c "$(declare -f reap_after); reap_after \"\$@\"" reaper "$$" "$work" \
    </dev/null >/dev/null 2>&1 &)
  # The program's settings go to a folder of the test, never to the user's.
  export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
  mkdir -m 700 "$work/run"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
  # No bus of the machine: the system bus is the test's own, served only by the checks that start
  # it; with no session bus the tray takes the XEmbed path.
  export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/system-bus"
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus
}

# Once the script SCRIPT_PID has ended: when its work folder WORK is still there, its trap did
# not run, so every process whose environment names WORK (all the check started: each has it as
# HOME or below) is stopped, and WORK removed.
reap_after() {
  local script=$1 work=$2 signal environ pid found vars
  tail --pid="$script" -f /dev/null
  [[ -d $work ]] || return 0
  for signal in TERM KILL; do
    found=0
    for environ in /proc/[0-9]*/environ; do
      pid=${environ#/proc/}
      pid=${pid%/environ}
      ((pid != BASHPID)) || continue
      mapfile -d "" vars 2>/dev/null <"$environ" || continue
      [[ ${vars[*]} == *"$work"* ]] || continue
      kill -s "$signal" "$pid" 2>/dev/null && found=1
    done
    ((found)) || break
    sleep 2
  done
  rm -rf "$work"
}

cleanup() {
  local status=$? pid i limit=${stop_grace:-20}
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do
    pid=${started[i]}
    kill "$pid" 2>/dev/null || true
    if ! timeout "$limit" tail --pid="$pid" -f /dev/null 2>/dev/null; then
      # Within a grace of the check's own, a slow end is expected; past the general limit it is a
      # fault (a log-out would be held up by it), shown with where the process stood.
      if [[ -z $stop_grace ]]; then
        echo "FAIL ($check): $(process_line "$pid") still running ${limit} s after TERM" >&2
        process_stacks "$pid" >&2
        status=1
      fi
      kill -KILL "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
  done
  stop_strays
  rm -rf "$work"
  exit "$status"
}

process_line() { echo "process $1 ($(tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null))"; }

# Every thread's stack of process PID, where gdb is there to read them.
process_stacks() {
  command -v gdb >/dev/null || return 0
  gdb -p "$1" -batch -ex 'thread apply all bt' 2>/dev/null | grep -E '^(Thread|#)'
}

# A process the check's processes started and left behind (a helper of the window manager's,
# say) holds the check's output open, so that the test runner waits for it to its time-out
# although the check is over: each is named and stopped.
stop_strays() {
  local environ pid vars
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    # Only builtins here, so that the search finds no process of its own.
    mapfile -d "" vars 2>/dev/null <"$environ" || continue
    [[ ${vars[*]} == *"HOME=$work"* ]] || continue
    echo "($check) stopping a process left behind: $(process_line "$pid")" >&2
    kill -KILL "$pid" 2>/dev/null || true
  done
}

fail() {
  echo "FAIL ($check): $*" >&2
  [[ -s $work/stderr ]] && sed 's/^/  program: /' "$work/stderr" >&2
  exit 1
}

# shellcheck source=../wait_for.sh
source "$(dirname "${BASH_SOURCE[0]}")/../wait_for.sh"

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

# The program in a mount namespace of its own where each /proc file named is a file of the test's:
# /proc/FILE SOURCE pairs, then "--" and the command (the program by default). As root, or as the
# root of a user namespace of its own where the machine allows those.
start_program_seeing() {
  local as_root=()
  ((EUID == 0)) || as_root=(--map-root-user)
  local args=("$@")
  [[ ${args[-1]} != -- ]] || args+=("$program")
  # shellcheck disable=SC2016
  start_program unshare "${as_root[@]}" --mount --propagation private -- sh -c '
    while [ "$1" != -- ]; do mount --bind "$2" "$1" || exit 1; shift 2; done
    shift
    exec "$@"' bind "${args[@]}"
}

# The program without the rights that pass over a file's mode, so that a file of mode 000 is as
# unreadable to it as to any user.
without_override() {
  echo setpriv --bounding-set=-dac_override,-dac_read_search -- "$program"
}

# Xvfb, its screen of the size given (1024x768 by default).
start_x() {
  # Xvfb picks a free display itself and writes its number.
  # -noreset: a server that resets when its last client leaves refuses the next one meanwhile.
  Xvfb -displayfd 5 -screen 0 "${1:-1024x768}x24" -nolisten tcp -noreset 5>"$work/display" \
    2>/dev/null &
  x_server=$!
  started+=($!)
  wait_for "Xvfb" test -s "$work/display"
  export DISPLAY=":$(cat "$work/display")"
}

start_window_manager() {
  openbox --sm-disable >/dev/null 2>&1 &
  started+=($!)
  wait_for "openbox" xprop -root _NET_SUPPORTING_WM_CHECK
}

start_x_desktop() {
  start_x
  start_window_manager
}

# A display with openbox and trayer.
start_desktop() {
  start_x_desktop
  start_tray_host
}

start_tray_host() {
  trayer --edge top --align left --widthtype request --height 24 --SetDockType true >/dev/null 2>&1 &
  started+=($!)
  wait_for "trayer" xdotool search --classname '^panel$'
}

# xdotool search, run again when a window that goes while it looks (a tool tip) breaks it off.
search_windows() {
  local found i
  for i in 1 2 3; do
    found=$(xdotool search "$@" 2>/dev/null) && break
  done
  [[ -n ${found:-} ]] && echo "$found"
}

main_window() { search_windows --name "^${caption}\$" | head -n1; }

find_window() {
  wait_for "the main window" main_window
  window=$(main_window)
  [[ -n $window ]] || fail "no window named '$caption'"
}

# The program started (with the arguments of start_program) under trayer, its window found and
# its icon docked, in $icon.
start_in_tray() {
  start_program "$@"
  find_window
  wait_for "the tray icon" tray_icon
  icon=$(tray_icon)
}

# A session bus of the test's own, with the session stand-in's ($stand_in) tray watcher and
# accessibility bus on it; with "no-watcher", the accessibility bus alone, so that the tray icon
# is the X11 one.
start_session_services() {
  dbus-daemon --session --nofork --address="unix:path=$work/bus" >/dev/null 2>&1 &
  started+=($!)
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
  wait_for "the session bus" test -S "$work/bus"
  "$stand_in" serve "$@" 2>"$work/stand-in" &
  started+=($!)
  wait_for "the stand-in" busctl --user status org.a11y.Bus
  # Qt exports the widgets on the accessibility bus only while something may read them.
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# A session bus of the check's own with the accessibility bus on it, and the program exporting its
# widgets there (the tray stays an XEmbed one: no watcher runs).
start_accessibility_bus() {
  dbus-daemon --session --fork --address="unix:path=$work/bus" --print-pid=5 5>"$work/bus.pid"
  wait_for "the session bus" test -s "$work/bus.pid"
  started+=("$(cat "$work/bus.pid")")
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/bus
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  started+=($!)
  wait_for "the accessibility bus" busctl --user status org.a11y.Bus
  /usr/libexec/at-spi2-registryd >/dev/null 2>&1 &
  started+=($!)
  export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  unset NO_AT_BRIDGE
}

# The system's python3, which has python3-gi and the AT-SPI bindings.
reader=(/usr/bin/python3 "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/a11y_reader.py")
read_tree() { "${reader[@]}" "$@"; }

map_state() { xwininfo -id "$1" | awk '/Map State:/ {print $3}'; }
is_mapped() { [[ $(map_state "$1") == IsViewable ]]; }
is_unmapped() { [[ $(map_state "$1") == IsUnMapped ]]; }

# The tray icon: the program's window docked inside trayer.
tray_icon() {
  local host
  host=$(xdotool search --classname '^panel$' | head -n1)
  [[ -n $host ]] && xwininfo -id "$host" -tree | awk '/"tavorix"/ {print $1; exit}' | grep .
}

# The menu: a shown window that no window manager frames, with its corner at the mouse (a tip
# would sit below it), or a pixel from it where a scaled screen rounds the place; popup_window
# prints its id.
popup_window() {
  local id info
  eval "$(xdotool getmouselocation --shell)"
  for id in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
    info=$(xwininfo -id "$id")
    grep -q 'Override Redirect State: yes' <<<"$info" || continue
    grep -q 'Map State: IsViewable' <<<"$info" || continue
    awk -v x="$X" -v y="$Y" '
      /Absolute upper-left X:/ { dx = $4 - x }
      /Absolute upper-left Y:/ { dy = $4 - y }
      END { exit !(dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) }' <<<"$info" || continue
    echo "$id"
    return 0
  done
  return 1
}
visible_popup() { popup_window >/dev/null; }

# The tray's pop-up menu opened by a right click on the icon. A click that opens nothing within
# 3 s (a busy machine, an icon just docked) is made again, as a user would.
open_popup() {
  local tries n
  for ((tries = 0; tries < 4; tries++)); do
    click_icon "$icon" 3
    for ((n = 0; n < 30; n++)); do
      visible_popup && return 0
      sleep 0.1
    done
  done
  fail "no menu opened by a right click"
}

# An item of the tray's pop-up menu, chosen with its mnemonic key as a user does.
choose_from_menu() {
  local key=$1
  open_popup
  xdotool key "$key"
  wait_for "the menu to close" \
    bash -c "$(declare -f popup_window visible_popup); program_pid=$program_pid; ! visible_popup"
}

# A click in the middle of a window, with the button given (1 by default).
click_icon() {
  local icon=$1 button=${2:-1}
  eval "$(xdotool getwindowgeometry --shell "$icon")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click "$button"
}
