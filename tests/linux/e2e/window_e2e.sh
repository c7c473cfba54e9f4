#!/usr/bin/env bash
# End-to-end checks of the main window's reach and end: where it is shown, that it stays within
# the user's reach when there is no notification area, and that a termination signal ends the
# program whatever box or menu is open. Each check runs under an X server of its own.
# usage: window_e2e.sh --list | PROGRAM X_CLOSE_WINDOW CHECK
set -euo pipefail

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

# The box that says why the window stays, read, taken as a picture where one is named, and
# closed with Return.
close_no_tray_box() {
  wait_for "the box reading '$no_tray_text'" shows_text "$no_tray_text"
  [[ -z ${1:-} ]] || picture "$1"
  box=$(message_boxes)
  xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
  xdotool key Return
  wait_for "the box to close" bash -c "! xwininfo -id $box | grep -q IsViewable"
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
  close_no_tray_box no-tray-box
  type_alt h
  stays_shown "Hide"
  type_alt d
  stays_shown "Disable"
  type_alt d
  stays_shown "Disable again"
  ! a_box_is_open || fail "a second box: $(message_boxes)"
  start_tray_host
  wait_for "the icon docked in the tray host that came" tray_icon
  wait_for "the window hidden by Hide once the icon is docked" hidden_by_hide
  kill -0 "$program_pid" || fail "the program ended"
}

check_tray_host_gone() {
  # trayer goes while the window is hidden: the window comes back with the box that says why, and
  # a trayer started again docks the icon, so that Hide hides once more.
  start_x
  start_window_manager
  start_accessibility_bus
  start_tray_host
  local tray_pid=${started[-1]}
  start_in_tray
  is_unmapped "$window" || fail "the window is shown at the start ($(map_state "$window"))"
  # Past the program's first wait for a host (5 s), which a host gone sooner would end in the same
  # way: this is the host that docked the icon going later.
  sleep 6
  is_unmapped "$window" || fail "the window is shown with the icon docked ($(map_state "$window"))"
  kill "$tray_pid"
  wait_for "the window shown once trayer has gone" is_mapped "$window"
  close_no_tray_box
  type_alt h
  stays_shown "Hide with no tray host"
  start_tray_host
  wait_for "the icon docked in the trayer started again" tray_icon
  wait_for "the window hidden by Hide once the icon is docked again" hidden_by_hide
  ! a_box_is_open || fail "a second box: $(message_boxes)"
  kill -0 "$program_pid" || fail "the program ended"
}

# Hide typed until the window goes: the program notices within a second or two that a host docked
# the icon again, and until then Hide leaves the window shown.
hidden_by_hide() {
  local n
  type_alt h
  for ((n = 0; n < 5; n++)); do
    is_unmapped "$window" && return 0
    sleep 0.1
  done
  return 1
}

# A StatusNotifierItem host that docked the icon goes while the window is hidden, as the session
# stand-in's "$1 gone" has it go (the watcher's host, or the watcher itself): the window comes back
# with the box that says why, as when an XEmbed tray goes, and after "$1 back" Hide hides it again.
status_notifier_host_goes() {
  local what=$1 started_at left
  start_x
  start_window_manager
  start_session_services
  started_at=$SECONDS
  start_program
  find_window
  wait_for "the tray item on the stand-in's watcher" "$stand_in" tip
  "$stand_in" activate || fail "the tray item cannot be activated"
  wait_for "the window shown from the tray" is_mapped "$window"
  type_alt h
  wait_for "the window hidden by Hide with the icon docked" is_unmapped "$window"
  # Past the program's first wait for a host (5 s), which a host gone sooner would end in the same
  # way: this is the host that docked the icon going later. SECONDS counts whole seconds.
  left=$((started_at + 7 - SECONDS))
  ((left <= 0)) || sleep "$left"
  is_unmapped "$window" || fail "the window is shown with the icon docked ($(map_state "$window"))"
  "$stand_in" "$what" gone || fail "the stand-in's $what did not go"
  wait_for "the window shown once the $what has gone" is_mapped "$window"
  close_no_tray_box "$what-gone-box"
  type_alt h
  stays_shown "Hide with no tray host"
  "$stand_in" "$what" back || fail "the stand-in's $what did not come back"
  wait_for "the tray item on the watcher again" "$stand_in" tip
  wait_for "the window hidden by Hide once the $what is back" hidden_by_hide
  ! a_box_is_open || fail "a second box: $(message_boxes)"
  kill -0 "$program_pid" || fail "the program ended"
}

check_tray_host_gone_status_notifier() { status_notifier_host_goes host; }
check_tray_watcher_gone() { status_notifier_host_goes watcher; }

settings_file() { echo "$XDG_CONFIG_HOME/tavorix/registry.reg"; }

# The window's place (its inside, as the program stores it) and size on the screen.
place() { xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {print x "," $4}'; }
size() { xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {print w "x" $2}'; }

# Settings holding only the window's place.
store_place() {
  mkdir -p "$XDG_CONFIG_HOME/tavorix"
  printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Corvane Software\\Tavorix]\r\n"XPos"=dword:%08x\r\n"YPos"=dword:%08x\r\n' \
    "$1" "$2" >"$(settings_file)"
}
stored_place() {
  local x y
  x=$(tr -d '\r' <"$(settings_file)" | awk -F: '/^"XPos"=dword:/ {print $2}')
  y=$(tr -d '\r' <"$(settings_file)" | awk -F: '/^"YPos"=dword:/ {print $2}')
  echo "$((16#$x)),$((16#$y))"
}

# Starts the program under trayer with a stored place and shows the window from the icon.
show_at_stored_place() {
  store_place "$1" "$2"
  start_in_tray
  click_icon "$icon" 1
  wait_for "the window shown by a left click" is_mapped "$window"
  sleep 0.5 # the window manager's answer to the place
}

close_program() {
  "$close_window" "$window"
  expect_exit 0 "closed by its close button"
}

# The window's place after each of several shows from the tray icon, pressed by $1, and hides.
places_after_shows() {
  local press=$1 n
  for n in 1 2 3 4; do
    "$press"
    wait_for "the window shown ($n)" is_mapped "$window"
    sleep 0.8 # the window manager's answer to the place
    place "$window"
    "$press"
    wait_for "the window hidden ($n)" is_unmapped "$window"
    sleep 0.6 # two clicks closer than this are a double click
  done
}
click_tray_icon() { click_icon "$icon" 1; }

# Shown and hidden with the press given, the window is at 352,202 each time, and so stored.
expect_place_kept() {
  local places
  places=$(places_after_shows "$1" | sort -u)
  [[ $places == 352,202 ]] || fail "shown at: $(echo $places)"
  close_program
  [[ $(stored_place) == 352,202 ]] || fail "stored $(stored_place)"
}

check_place_kept_openbox() {
  # Shown and hidden again and again under openbox: the stored place, every time and at the close.
  start_desktop
  store_place 352 202
  start_in_tray
  expect_place_kept click_tray_icon
}

# GNOME Shell as the window manager, headless on the X server, with its AppIndicator extension
# as the tray; it needs a system bus with logind, here a mock of it.
start_gnome_shell() {
  start_x
  dbus-daemon --config-file="$(dirname "$0")/system_bus.conf" --nofork \
    --address="$DBUS_SYSTEM_BUS_ADDRESS" >/dev/null 2>&1 &
  started+=($!)
  wait_for "the system bus" test -S "$work/system-bus"
  /usr/bin/python3 -m dbusmock --system --template logind >/dev/null 2>&1 &
  started+=($!)
  wait_for "logind's mock" busctl --system status org.freedesktop.login1
  dbus-daemon --session --nofork --address="unix:path=$work/bus" >/dev/null 2>&1 &
  started+=($!)
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
  wait_for "the session bus" test -S "$work/bus"
  export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=x11
  gsettings set org.gnome.shell enabled-extensions "['ubuntu-appindicators@ubuntu.com']"
  gsettings set org.gnome.desktop.interface enable-animations false
  gnome-shell --x11 --sm-disable >"$work/gnome-shell" 2>&1 &
  started+=($!)
  wait_for "GNOME Shell's tray watcher" busctl --user status org.kde.StatusNotifierWatcher
  sleep 1
  xdotool key Escape # out of the overview it starts in
}

# The program's item as the shell's watcher lists it ("bus name@path").
tray_item() {
  busctl --user get-property org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems | grep -o ':[0-9.]*' | grep .
}
activate_item() {
  busctl --user call "$item" /StatusNotifierItem org.kde.StatusNotifierItem Activate ii 0 0
}

check_place_kept_gnome_shell() {
  # Under GNOME Shell the window crept up by the title bar's height at each hide, and the crept
  # place was stored: it now comes back where it was stored, every time and at the close.
  start_gnome_shell
  store_place 352 202
  start_program
  find_window
  wait_for "the tray item" tray_item
  item=$(tray_item)
  expect_place_kept activate_item
}

check_place_off_screen() {
  # Stored on a larger screen: a corner of the window on this 1024 x 768 one. It comes wholly
  # onto the screen when shown, and that place is stored at the close.
  start_desktop
  show_at_stored_place 1003 747
  picture place-off-screen
  local at x y w h
  at=$(place "$window")
  IFS=, read -r x y <<<"$at"
  IFS=x read -r w h < <(size "$window")
  ((x >= 0 && y >= 0 && x + w <= 1024 && y + h <= 768)) ||
    fail "the window is at $at, ${w}x$h, not wholly on the 1024 x 768 screen"
  close_program
  [[ $(stored_place) == "$at" ]] || fail "stored $(stored_place), shown at $at"
}

check_place_half_on_screen() {
  # Half of the window or more on the screen: shown, hidden and shown again exactly where stored.
  start_desktop
  show_at_stored_place 900 300
  [[ $(place "$window") == 900,300 ]] || fail "shown at $(place "$window"), stored 900,300"
  click_icon "$icon" 1
  wait_for "the window hidden" is_unmapped "$window"
  sleep 0.6
  click_icon "$icon" 1
  wait_for "the window shown again" is_mapped "$window"
  sleep 0.5
  [[ $(place "$window") == 900,300 ]] || fail "shown again at $(place "$window")"
  close_program
  [[ $(stored_place) == 900,300 ]] || fail "stored $(stored_place)"
}

check_signal_start_up_box() {
  # A stored value that cannot be read holds the start in its error box; each signal ends the
  # program at once, and nothing is written over the settings that were not loaded. No window
  # manager: a box mapped while one is still starting up may never be shown.
  start_x
  mkdir -p "$XDG_CONFIG_HOME/tavorix"
  printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Corvane Software\\Tavorix]\r\n"Optimize"="abc"\r\n"Interval"=dword:00000009\r\n' \
    >"$(settings_file)"
  cp "$(settings_file)" "$work/stored"
  local signal
  for signal in TERM INT HUP; do
    start_program
    wait_for "the start-up error box" a_box_is_open
    kill -s "$signal" "$program_pid"
    expect_exit 0 "SIG$signal with the start-up error box open"
    cmp -s "$(settings_file)" "$work/stored" ||
      fail "SIG$signal: the settings were written: $(tr -d '\r' <"$(settings_file)")"
  done
}

check_signal_restart_question() {
  # The restart question open from the window's menu bar: the signal answers it No and ends the
  # program as Exit does, the settings saved.
  start_x
  start_window_manager
  start_tray_host
  start_program
  find_window
  wait_for "the tray icon" tray_icon
  click_icon "$(tray_icon)" 1
  wait_for "the window shown by a left click" is_mapped "$window"
  type_alt p
  sleep 0.3
  xdotool key r
  wait_for "the restart question" a_box_is_open
  picture restart-question
  ! grep -q '^"Optimize"' "$(settings_file)" 2>/dev/null || fail "settings stored before the end"
  kill -s TERM "$program_pid"
  expect_exit 0 "SIGTERM with the restart question open"
  grep -q '^"Optimize"=dword:0000000a' <(tr -d '\r' <"$(settings_file)") ||
    fail "the settings were not saved: $(cat "$(settings_file)" 2>/dev/null || echo 'no file')"
}

check_signal_tray_menu() {
  # The program's own pop-up menu open from the icon in trayer (an XEmbed tray, which draws no
  # menu of its own), running a loop of its own: the program ends as Exit does, the settings saved.
  start_desktop
  start_in_tray
  open_popup
  ! grep -q '^"Optimize"' "$(settings_file)" 2>/dev/null || fail "settings stored before the end"
  kill -s TERM "$program_pid"
  expect_exit 0 "SIGTERM with the tray's menu open"
  grep -q '^"Optimize"=dword:0000000a' <(tr -d '\r' <"$(settings_file)") ||
    fail "the settings were not saved: $(cat "$(settings_file)" 2>/dev/null || echo 'no file')"
}

# A picture of the screen, kept where TAVORIX_E2E_PICTURES says (none by default).
picture() {
  [[ -z ${TAVORIX_E2E_PICTURES:-} ]] || import -window root "$TAVORIX_E2E_PICTURES/$1.png"
}

prepare_check() { stand_in=$(dirname "$close_window")/session_stand_in; }

e2e_main "$@"
