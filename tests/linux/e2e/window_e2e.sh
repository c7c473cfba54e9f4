#!/usr/bin/env bash
# End-to-end checks of the main window's reach: where it is shown, and that it stays within the
# user's reach when there is no notification area. Each check runs under an X server of its own.
# usage: window_e2e.sh --list
#        window_e2e.sh PROGRAM X_CLOSE_WINDOW CHECK
set -euo pipefail

caption='CorvaneSoft - Tavorix 1.0'
no_tray_text='No notification area was found: Tavorix stays in its window. Closing the window ends Tavorix.'

source "$(dirname "$0")/e2e_common.sh"

# A session bus of the test's own with the accessibility bus alone on it: the window's texts can
# be read, and with no tray watcher the icon is the X11 one.
start_accessibility_bus() {
  dbus-daemon --session --nofork --address="unix:path=$work/bus" >/dev/null 2>&1 &
  started+=($!)
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
  wait_for "the session bus" test -S "$work/bus"
  "$stand_in" serve no-watcher 2>"$work/stand-in" &
  started+=($!)
  wait_for "the accessibility bus" busctl --user status org.a11y.Bus
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

main_window() { xdotool search --name "^${caption}\$" | head -n1; }
find_window() {
  wait_for "the main window" main_window
  window=$(main_window)
}

# The program's message boxes: dialogs captioned with the application title.
message_boxes() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$program_pid" --name '^Tavorix( |$)'); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG && echo "$id"
  done
  return 0
}
a_box_is_open() { [[ -n $(message_boxes) ]]; }
shows_text() { "$stand_in" texts | grep -qxF "$1"; }
is_iconic() { xprop -id "$window" WM_STATE | grep -q Iconic; }

# Alt and a key in the main window, as the user types them.
type_alt() {
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  xdotool key --window "$window" "alt+$1"
}

# The window stays on the screen for a while after something that could have put it away.
stays_shown() {
  local n
  for ((n = 0; n < 10; n++)); do
    is_mapped "$window" || fail "$1: the window went ($(map_state "$window"))"
    ! is_iconic || fail "$1: the window was minimised"
    sleep 0.1
  done
}

check_no_tray_window() {
  # openbox alone: no notification area and no task bar, so that only the window reaches the
  # program. It says so once, and neither Hide nor switching monitoring off puts the window away
  # until a tray host docks the icon.
  start_x
  start_window_manager
  start_accessibility_bus
  start_program
  find_window
  wait_for "the window shown with no tray host" is_mapped "$window"
  wait_for "the box saying why the window stays" a_box_is_open
  wait_for "the box reading '$no_tray_text'" shows_text "$no_tray_text"
  picture no-tray-box
  box=$(message_boxes)
  xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
  xdotool key Return
  wait_for "the box to close" bash -c "! xwininfo -id $box | grep -q IsViewable"
  type_alt h
  stays_shown "Hide"
  type_alt d
  stays_shown "Disable"
  type_alt d
  stays_shown "Disable again"
  ! a_box_is_open || fail "a second box: $(message_boxes)"
  start_tray_host
  wait_for "the icon docked in the tray host that came" tray_icon
  # The program notices within a second or two that the icon is docked.
  sleep 2.5
  type_alt h
  wait_for "the window hidden by Hide once the icon is docked" is_unmapped "$window"
  kill -0 "$program_pid" || fail "the program ended"
}

# A picture of the screen, kept where TAVORIX_E2E_PICTURES says (none by default).
picture() {
  [[ -z ${TAVORIX_E2E_PICTURES:-} ]] || import -window root "$TAVORIX_E2E_PICTURES/$1.png"
}

checks() { declare -F | awk '/ check_/ {sub(/^check_/, "", $3); gsub(/_/, "-", $3); print $3}'; }

if [[ ${1:-} == --list ]]; then
  checks
  exit 0
fi
program=$1
close_window=$2
check=$3
stand_in=$(dirname "$close_window")/session_stand_in
checks | grep -qxF "$check" || {
  echo "window_e2e.sh: no check $check" >&2
  exit 2
}
begin_e2e tavorix-window-e2e
"check_${check//-/_}"
