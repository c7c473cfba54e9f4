#!/usr/bin/env bash
# End-to-end checks of the Linux program under real tray hosts: XFCE's panel on Xvfb by either
# protocol, and sway with waybar's tray on Wayland. Each check has its own display, session bus and
# folders, and stops them again.
# usage: desktops_e2e.sh --list | PROGRAM X_CLOSE_WINDOW CHECK [OUTPUT]
#   xfce-menu-screenshot takes the README's picture of the menu (OUTPUT: a .png).
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"

here=$(cd "$(dirname "$0")" && pwd)

prepare_check() {
  chmod 755 "$work"
  # No bus of the machine.
  export NO_AT_BRIDGE=1 DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/no-system-bus
  mkdir -m 700 "$work/config"
  unset DISPLAY DBUS_SESSION_BUS_ADDRESS XDG_SESSION_TYPE XDG_CURRENT_DESKTOP SESSION_MANAGER
}

# A session bus of the check's own, as the user given (or the caller) runs it.
start_bus() {
  local as=("$@")
  rm -f "$work/bus" "$work/bus.pid"
  "${as[@]}" dbus-daemon --session --fork --print-address=5 --print-pid=6 5>"$work/bus" \
    6>"$work/bus.pid"
  wait_for "the session bus" test -s "$work/bus.pid"
  started+=("$(cat "$work/bus.pid")")
  export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
}

# Who runs the session: the caller, or on Wayland as root an unprivileged user.
as_user=()
bus() { "${as_user[@]}" env DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" busctl --user "$@"; }
watcher() {
  bus get-property org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.kde.StatusNotifierWatcher "$1"
}
host_registered() { [[ $(watcher IsStatusNotifierHostRegistered) == 'b true' ]]; }
# The bus name of the one registered item (":1.7" of ":1.7/StatusNotifierItem").
item_service() { watcher RegisteredStatusNotifierItems | grep -o '":[0-9.]*' | tr -d '"' | head -n1; }
item_property() { bus get-property "$item" /StatusNotifierItem org.kde.StatusNotifierItem "$1"; }
tip_is() { [[ $(tip_title) == "$1" ]]; }
tip_title() { item_property ToolTip | python3 -c 'import shlex,sys; print(shlex.split(sys.stdin.read())[3])'; }

# The dbusmenu id of the item with this label (mnemonics as "_"), from the exported layout.
menu_id() {
  bus --json=short call "$item" "$menu_path" com.canonical.dbusmenu GetLayout iias -- 0 -1 0 |
    python3 -c '
import json, sys
def walk(node):
    ident, props, children = node
    if props.get("label", {}).get("data") == sys.argv[1]:
        print(ident)
    for child in children:
        walk(child["data"])
walk(json.load(sys.stdin)["data"][1])' "$1" | grep .
}
# The exported menu, one line per item: its label, its mark (-, 0 or 1), whether it is enabled,
# and whether it carries a picture (a PNG image); a separator as "-".
menu_rows() {
  bus --json=short call "$item" "$menu_path" com.canonical.dbusmenu GetLayout iias -- 0 -1 0 |
    python3 -c '
import json, sys
def value(props, name, default):
    return props.get(name, {}).get("data", default)
for child in json.load(sys.stdin)["data"][1][2]:
    props = child["data"][1]
    if value(props, "type", "") == "separator":
        print("-")
        continue
    mark = value(props, "toggle-state", "-") if value(props, "toggle-type", "") else "-"
    picture = value(props, "icon-data", [])[:4] == [137, 80, 78, 71]
    print(value(props, "label", ""), mark, "on" if value(props, "enabled", True) else "off",
          "picture" if picture else "-", sep="|")'
}
# Waits for the exported menu to read these rows.
expect_menu() {
  local rows=$1 when=$2
  local deadline=$((SECONDS + 15))
  until [[ $(menu_rows) == "$rows" ]]; do
    ((SECONDS < deadline)) || fail "the exported menu $when reads
$(menu_rows)
and not
$rows"
    sleep 0.1
  done
}
# Chooses an item as a host does.
menu_click() {
  bus call "$item" "$menu_path" com.canonical.dbusmenu Event isvu "$(menu_id "$1")" clicked s "" 0
}

# XFCE's panel with its tray plugin alone, on the check's bus.
start_panel() {
  local channel=$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml
  mkdir -p "$channel"
  cp "$here/xfce4-panel.xml" "$channel/"
  xfce4-panel --disable-wm-check >"$work/panel.log" 2>&1 &
  panel_pid=$!
  started+=("$panel_pid")
  wait_for "the panel's tray host" host_registered
  wait_for "the panel's tray plugin" search_windows --classname '^wrapper-2.0$'
}

# The tray plugin's place in the panel: its one icon sits in the middle. The plugin's process
# also owns the icon's tool tip, a window no window manager frames.
tray_plugin() {
  local id info
  for id in $(search_windows --classname '^wrapper-2.0$'); do
    # A window may go between the search and the look (the tool tip, a closing pop-up).
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    grep -q 'Map State: IsViewable' <<<"$info" || continue
    grep -q 'Override Redirect State: no' <<<"$info" || continue
    echo "$id"
    return 0
  done
  return 1
}
plugin_picture() {
  eval "$(xdotool getwindowgeometry --shell "$(tray_plugin)")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" rgb:- | md5sum
}
# Whether the plugin shows something other than the picture taken with no icon.
icon_drawn() { [[ $(plugin_picture) != "$empty_plugin" ]]; }
click_plugin() {
  eval "$(xdotool getwindowgeometry --shell "$(tray_plugin)")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click "$1"
}

# A pop-up of the program at the mouse: a shown window that no window manager frames, its corner
# at the mouse or just below the panel when the mouse is on it (the icon is 22 px high).
program_popup() {
  local id info left top
  eval "$(xdotool getmouselocation --shell)"
  for id in $(search_windows --onlyvisible --pid "$program_pid"); do
    # A window may go between the search and the look (the tool tip, a closing pop-up).
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    grep -q 'Override Redirect State: yes' <<<"$info" || continue
    grep -q 'Map State: IsViewable' <<<"$info" || continue
    left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    ((left == X && top >= Y && top <= Y + 20)) && return 0
  done
  return 1
}

no_program_popup() { ! program_popup; }

# A box of the program, captioned with its title ("Tavorix" and the free memory).
question_box() { search_windows --onlyvisible --pid "$program_pid" --name '^Tavorix' | head -n1 | grep .; }
no_question_box() { ! question_box; }

# The window is shown and hidden again by two left clicks on the icon.
expect_left_clicks() {
  local window
  wait_for "the main window" main_window
  window=$(main_window)
  is_unmapped "$window" || fail "the window is shown at start"
  click_plugin 1
  wait_for "the window shown by a left click" is_mapped "$window"
  sleep 0.6 # two clicks closer than this are a double click
  click_plugin 1
  wait_for "the window hidden by a second left click" is_unmapped "$window"
  sleep 0.6
}

# The program's item registered with XFCE's panel, its menu exported and its icon drawn.
start_with_panel_item() {
  start_x_desktop
  start_bus
  start_panel
  empty_plugin=$(plugin_picture)
  start_program "$program"
  wait_for "the item's registration" item_service
  item=$(item_service)
  [[ $(item_property Title) == 's "Tavorix"' ]] || fail "title $(item_property Title)"
  menu_path=$(item_property Menu | awk '{print $2}' | tr -d '"')
  [[ $menu_path != /NO_DBUSMENU ]] || fail "the item exports no menu"
  wait_for "the icon drawn in the panel" icon_drawn
}

check_xfce_status_notifier() {
  start_with_panel_item
  expect_left_clicks

  # A right click opens the program's menu, read from the item, not the panel's own.
  dbus-monitor --session "type='method_call',interface='com.canonical.dbusmenu'" \
    >"$work/menu-calls" 2>/dev/null &
  started+=($!)
  sleep 0.3
  click_plugin 3
  wait_for "the panel to open the item's menu" grep -q "path=$menu_path; .*member=AboutToShow" \
    "$work/menu-calls"
  xdotool key Escape

  # The host gets the pop-up's items, and follows them as monitoring goes off and on again.
  local monitoring_on='_Maximize|-|on|-
_Enabled|1|on|-
_Restart Windows|-|on|-
-
_Optimize|-|on|picture
Optimize regularly|1|on|-
Optimize at alarm level|1|on|-
-
E_xit|-|on|picture'
  local monitoring_off='_Maximize|-|off|-
_Enabled|0|on|-
_Restart Windows|-|on|-
-
_Optimize|-|off|picture
Optimize regularly|1|off|-
Optimize at alarm level|1|off|-
-
E_xit|-|on|picture'
  expect_menu "$monitoring_on" "at start"
  menu_click _Enabled
  wait_for "the tip of a disabled monitor" tip_is "Tavorix Disabled"
  expect_menu "$monitoring_off" "with monitoring off"
  menu_click _Enabled
  expect_menu "$monitoring_on" "with monitoring on again"
  # A mark the handler takes away, and gives back.
  menu_click 'Optimize regularly'
  expect_menu "${monitoring_on/Optimize regularly|1/Optimize regularly|0}" \
    "with Optimize regularly chosen"
  menu_click 'Optimize regularly'
  expect_menu "$monitoring_on" "with Optimize regularly chosen again"

  # A host's ContextMenu call has its reply at once; the program's pop-up opens after it.
  xdotool mousemove 400 300
  bus --timeout=2 call "$item" /StatusNotifierItem org.kde.StatusNotifierItem ContextMenu ii 400 300 ||
    fail "ContextMenu had no reply while the pop-up opened"
  wait_for "the pop-up opened by ContextMenu" program_popup
  xdotool key Escape
  wait_for "the pop-up to close" no_program_popup

  # A choice whose handler opens a box: the host's call has its reply first, and the next calls
  # are answered while the box is open. The box's default button (No) leaves the machine be.
  bus --timeout=2 call "$item" "$menu_path" com.canonical.dbusmenu Event isvu \
    "$(menu_id '_Restart Windows')" clicked s "" 0 || fail "Event had no reply while the box opened"
  wait_for "the restart question" question_box
  bus --timeout=2 call "$item" "$menu_path" com.canonical.dbusmenu AboutToShow i 0 >/dev/null ||
    fail "the host's call had no reply while the box was open"
  xdotool windowactivate --sync "$(question_box)" key Return
  wait_for "the restart question to close" no_question_box
  kill -0 "$program_pid" || fail "the program ended"

  menu_click E_xit
  expect_exit 0 "Exit chosen through the panel"
}

check_xfce_xembed() {
  start_x_desktop
  start_bus
  start_panel
  empty_plugin=$(plugin_picture)
  # A bus address that leads nowhere: Qt docks the icon by XEmbed.
  DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus start_program "$program"
  wait_for "the icon docked in the panel" icon_drawn
  [[ -z $(watcher RegisteredStatusNotifierItems | grep -o ':[0-9]') ]] ||
    fail "an item registered on the bus"

  expect_left_clicks

  # The program's own pop-up, at the mouse; its mnemonics choose.
  ! program_popup || fail "a menu is open before the right click"
  click_plugin 3
  wait_for "the pop-up opened by a right click" program_popup
  xdotool key e
  wait_for "the pop-up to close" no_program_popup
  # Monitoring is off: a left click turns it on again and leaves the window hidden.
  local window
  window=$(main_window)
  click_plugin 1
  sleep 0.8
  is_unmapped "$window" || fail "a left click while monitoring is off showed the window"
  click_plugin 1
  wait_for "the window shown once monitoring is on" is_mapped "$window"

  sleep 0.6
  click_plugin 3
  wait_for "the pop-up opened by a right click" program_popup
  xdotool key x
  expect_exit 0 "Exit chosen from the pop-up"
}

# The window's place on the X display, "123,145".
place() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
    END {print x "," y}'
}
moved_to() {
  xdotool windowmove "$1" "$2" "$3"
  sleep 0.5
  [[ $(place "$1") == "$2,$3" ]]
}

# Whether a window of the program is shown inside the tray plugin: its icon, docked by XEmbed.
icon_docked() {
  local plugin id info left top
  plugin=$(tray_plugin) || return 1
  eval "$(xdotool getwindowgeometry --shell "$plugin")"
  for id in $(search_windows --onlyvisible --pid "$program_pid"); do
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    ((left >= X && left < X + WIDTH && top >= Y && top < Y + HEIGHT)) && return 0
  done
  return 1
}

# Started before the panel, with no tray host on the bus yet: Qt takes XEmbed, the icon docks
# when the panel comes, and the menu is the program's own pop-up.
check_xfce_late_panel() {
  start_x_desktop
  start_bus
  start_program "$program"
  wait_for "the main window" main_window
  sleep 1 # the program has asked for its tray icon by now
  start_panel
  wait_for "the icon docked in the panel that came later" icon_docked
  [[ -z $(watcher RegisteredStatusNotifierItems | grep -o ':[0-9]') ]] ||
    fail "an item registered on the bus"
  click_plugin 3
  wait_for "the pop-up opened by a right click" program_popup
  xdotool key x
  expect_exit 0 "Exit chosen from the pop-up"
}

# The stored window place, as the settings file holds it.
stored_place() {
  local file
  for file in "$XDG_CONFIG_HOME"/tavorix/*; do
    [[ -f $file ]] && grep -E '^"(XPos|YPos)"=' "$file"
  done | sort
  return 0
}

# Sway runs as an unprivileged user (it refuses root), made here when the check runs as root.
wayland_user() {
  session_owner=$(id -un)
  (($(id -u) == 0)) || return 0
  session_owner=tavorix-e2e
  id -u "$session_owner" >/dev/null 2>&1 ||
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
      "$session_owner" ||
    id -u "$session_owner" >/dev/null 2>&1 || fail "cannot make the user $session_owner"
  as_user=(runuser -u "$session_owner" --)
}

# A command run as the session's user with the session's environment only, in session_command:
# started in the background as it stands, its pid is the one to stop.
in_session() {
  session_command=("${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$HOME"
    XDG_CONFIG_HOME="$XDG_CONFIG_HOME" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR"
    DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" NO_AT_BRIDGE=1 "$@")
}

# The program's windows that sway lists: "tavorix visible" for each.
sway_windows() {
  in_session swaymsg -s "$sway_socket" -t get_tree -r
  "${session_command[@]}" |
    python3 -c '
import json, sys
def walk(node):
    if node.get("app_id") is not None:
        print(node["app_id"], "visible" if node.get("visible") else "hidden")
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}
window_listed() { [[ $(sway_windows) == "tavorix visible" ]]; }
no_window_listed() { [[ -z $(sway_windows) ]]; }

# A headless sway session, with waybar as its bar (with-bar) or with no bar (no-bar).
start_sway() {
  wayland_user
  install -m 755 "$program" "$work/tavorix"
  mkdir -p "$work/config/sway" "$work/config/waybar"
  if [[ $1 == with-bar ]]; then
    cp "$here/sway.config" "$work/config/sway/config"
  else
    grep '^output ' "$here/sway.config" >"$work/config/sway/config"
  fi
  cp "$here/waybar.config" "$work/config/waybar/config"
  chown -R "$session_owner:" "$work"
  start_bus "${as_user[@]}"
  in_session WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    WLR_HEADLESS_OUTPUTS=1 sway
  "${session_command[@]}" >"$work/sway.log" 2>&1 &
  started+=($!)
  # Sway opens its display before its IPC socket.
  wait_for "sway" bash -c "ls '$XDG_RUNTIME_DIR'/sway-ipc.*.sock"
  sway_socket=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock | head -n1)
  wayland_display=$(cd "$XDG_RUNTIME_DIR" && ls wayland-* | grep -v lock | head -n1)
}

# Waybar started by hand, as after a crash of the bar or a bar started late.
start_waybar() {
  in_session WAYLAND_DISPLAY="$wayland_display" waybar
  "${session_command[@]}" >>"$work/waybar.log" 2>&1 &
  waybar_pid=$!
  started+=("$waybar_pid")
  wait_for "waybar's tray host" host_registered
}

# Started as a desktop starts it: no platform chosen, no X display.
start_wayland_program() {
  in_session WAYLAND_DISPLAY="$wayland_display" "$work/tavorix"
  start_program "${session_command[@]}"
}
program_on_bus() { bus list --no-pager --no-legend | awk '$3 == "tavorix"' | grep -q .; }

# A Wayland session whose compositor Qt cannot use (here: none at the address given): the program
# comes up on X11 instead.
check_wayland_unavailable() {
  start_x_desktop
  DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus WAYLAND_DISPLAY=wayland-absent \
    start_program "$program"
  wait_for "the main window on X11" main_window
  kill -TERM "$program_pid"
  expect_exit 0 "the session on X11 ended"
}

# Started before any tray host, as a program started with the session can be: its item comes
# with the bar's host, menu and all, and again when the bar is restarted.
check_wayland_late_host() {
  start_sway no-bar
  start_wayland_program
  wait_for "the program on the session bus" program_on_bus
  sleep 1 # the program has asked for its tray icon by now
  start_waybar
  wait_for "the item's registration with the host that came later" item_service
  item=$(item_service)
  menu_path=$(item_property Menu | awk '{print $2}' | tr -d '"')
  [[ $menu_path != /NO_DBUSMENU ]] || fail "the item exports no menu"
  bus call "$item" /StatusNotifierItem org.kde.StatusNotifierItem Activate ii 0 0
  wait_for "the window mapped by Activate" window_listed

  kill "$waybar_pid"
  wait_for "waybar to end" bash -c "! kill -0 $waybar_pid"
  start_waybar
  wait_for "the item's registration with the restarted bar" item_service
  item=$(item_service)
  menu_click E_xit
  expect_exit 0 "Exit chosen through the restarted bar's menu"
}

check_wayland() {
  # First a session on X11 stores a place the Wayland session is to keep.
  start_x_desktop
  DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus start_program "$program"
  wait_for "the main window on X11" main_window
  # Shown for want of a tray after a while: a hidden window keeps the place it was given.
  wait_for "the window shown with no tray" is_mapped "$(main_window)"
  # Moved again until the program's own placing at start is over and the move stays.
  wait_for "the window to stay where it was moved" moved_to "$(main_window)" 123 145
  kill -TERM "$program_pid"
  expect_exit 0 "the X11 session ended"
  local stored
  stored=$(stored_place)
  grep -qx '"XPos"=dword:0000007b' <<<"$stored" || fail "the X11 session stored: $stored"
  unset DISPLAY

  start_sway with-bar
  wait_for "waybar's tray host" host_registered

  start_wayland_program
  wait_for "the item's registration" item_service
  item=$(item_service)
  [[ $(item_property Title) == 's "Tavorix"' ]] || fail "title $(item_property Title)"
  no_window_listed || fail "a window is listed at start: $(sway_windows)"
  bus call "$item" /StatusNotifierItem org.kde.StatusNotifierItem Activate ii 0 0
  wait_for "the window mapped by Activate" window_listed
  bus call "$item" /StatusNotifierItem org.kde.StatusNotifierItem Activate ii 0 0
  wait_for "the window unmapped by a second Activate" no_window_listed
  bus call "$item" /StatusNotifierItem org.kde.StatusNotifierItem Activate ii 0 0
  wait_for "the window mapped again" window_listed

  menu_path=$(item_property Menu | awk '{print $2}' | tr -d '"')
  menu_click E_xit
  expect_exit 0 "Exit chosen through waybar's menu"
  [[ $(stored_place) == "$stored" ]] || fail "the Wayland session stored $(stored_place)"
}

picture_xfce_menu_screenshot() {
  start_with_panel_item
  click_plugin 3
  # The mouse leaves the icon, and its tool tip goes.
  xdotool mousemove 250 235
  sleep 1.5
  import -window root -crop 260x240+0+0 "$output"
}

e2e_main "$@"
