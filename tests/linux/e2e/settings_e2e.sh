#!/usr/bin/env bash
# End-to-end checks of the Linux program's settings, each under an X server of its own with a
# window manager and a tray host, in a configuration folder of its own.
# usage: settings_e2e.sh --list | PROGRAM X_CLOSE_WINDOW CHECK
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"

prepare_check() {
  # A program held in a modal box at its start may not answer the signal.
  stop_grace=3
  settings_folder=$XDG_CONFIG_HOME/tavorix
}

# Starts the program, as the user given or as the caller.
start_program_as() {
  local as=$1
  if [[ -n $as ]]; then
    start_program setpriv --reuid="$as" --regid="$(id -g "$as")" --clear-groups "$program"
  else
    start_program
  fi
}

# The top-left corner of a window's own area on the screen.
place() { xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {print x "," $4}'; }

click_at() {
  xdotool mousemove "$1" "$2" click 1
}

# Shows the window with a left click on the tray icon.
show_window() {
  wait_for "the tray icon" tray_icon
  click_icon "$(tray_icon)"
  wait_for "the window shown by a left click" is_mapped "$window"
  xdotool windowactivate --sync "$window" 2>/dev/null || true
}

# The screen place of a point of the client area (the native window below the menu bar).
client_point() {
  local client
  client=$(xwininfo -id "$window" -children | awk '/ 224x273\+0\+/ {print $1; exit}')
  [[ -n $client ]] || fail "no client area"
  local corner
  corner=$(place "$client")
  echo $((${corner%,*} + $1)) $((${corner#*,} + $2))
}

# "&AutoLaunch" in the window's "&Plus" menu, through its mnemonics.
pick_autolaunch() {
  xdotool key alt+p
  sleep 0.3
  xdotool key a
}

# The program's error box: a dialog window of its process.
error_box() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG && echo "$id" && return 0
  done
  return 1
}

# Presses OK in the error box, after a look at it for the log.
answer_error_box() {
  wait_for "$1" error_box
  local box
  box=$(error_box)
  echo "error box \"$(xdotool getwindowname "$box")\" ($1)"
  xdotool windowactivate --sync "$box" key Return 2>/dev/null
  wait_for "the error box to close" bash -c "! xwininfo -id $box | grep -q IsViewable"
}

close_program() {
  "$close_window" "$window"
  expect_exit 0 "closed by its close button"
}

# The registry file the program keeps its settings in.
settings_file() {
  local file
  for file in "$settings_folder/registry.reg" "$settings_folder/registry.hive"; do
    [[ -f $file ]] && echo "$file" && return 0
  done
  return 1
}

stored() {
  local file
  file=$(settings_file) || fail "no settings file in $settings_folder"
  grep -qix "\"$1\"=dword:$2" <(tr -d '\r' <"$file") ||
    fail "\"$1\" is not stored as dword:$2: $(grep -i "^\"$1\"" "$file" || echo absent)"
}

check_restart() {
  start_desktop
  start_program
  find_window
  show_window
  # RAM1 sits at 150, 34 on Panel1 (at 3, 0); "&Show CPU usage" at 8, 28 on Panel2 (at 3, 152).
  read -r x y < <(client_point $((153 + 15)) $((34 + 11)))
  click_at "$x" "$y"
  xdotool key ctrl+a type 42
  read -r x y < <(client_point $((11 + 20)) $((180 + 8)))
  click_at "$x" "$y"
  xdotool windowmove "$window" 131 97
  wait_for "the window to move" bash -c "$(declare -f place); [[ \$(place $window) == 131,97 ]]"
  moved=$(place "$window")
  close_program
  stored Optimize 0000002a
  stored CPUShow 00000000

  start_program
  find_window
  show_window
  [[ $(place "$window") == "$moved" ]] || fail "the window came back at $(place "$window"), not at $moved"
  close_program
  # What the second start loaded is what its close wrote.
  stored Optimize 0000002a
  stored CPUShow 00000000
}

check_bad_value() {
  start_desktop
  start_program
  find_window
  close_program
  file=$(settings_file) || fail "no settings file after a close"
  # "Optimize" as text of 4 bytes, and a good "Interval" after it.
  sed -i -e 's/^"Optimize"=.*/"Optimize"=hex(1):61,62,63,00/I' \
    -e 's/^"Interval"=.*/"Interval"=dword:00000009/I' "$file"
  start_program
  # Shown while the form is created, before its window exists.
  answer_error_box "the box of the wrongly typed \"Optimize\""
  wait_for "the tray icon after the error box" tray_icon
  find_window
  close_program
  stored Optimize 0000000a
  stored Interval 00000009
}

check_autolaunch() {
  # The program in a folder whose name the entry's Exec must quote: a space, a dollar sign, an
  # apostrophe and a percent sign.
  folder="$work/Mes programmes/\$HOME it's 100%"
  mkdir -p "$folder"
  cp "$program" "$folder/tavorix"
  program=$folder/tavorix
  entry=$XDG_CONFIG_HOME/autostart/tavorix.desktop
  exec_line="Exec=\"$work/Mes programmes/\\\\\$HOME it's 100%%/tavorix\""
  no_entry() { [[ ! -e $entry ]]; }
  entry_starts_program() { grep -qxF "$exec_line" "$entry"; }
  start_desktop
  start_program
  find_window
  [[ ! -e $entry ]] || fail "an autostart entry before the first pick"
  show_window
  pick_autolaunch
  wait_for "the autostart entry" test -f "$entry"
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
  entry_starts_program || fail "the entry's $(grep '^Exec=' "$entry"), not $exec_line"
  close_program
  ! grep -qi '^"Tavorix"=' "$(settings_file)" || fail "the Run value is in the settings file"

  # Marked from the entry at the next start, so the next pick removes it.
  start_program
  find_window
  show_window
  pick_autolaunch
  wait_for "the autostart entry to go" no_entry
  ! error_box || fail "an error box"
  close_program

  # An entry that the desktop disabled is no entry: the next pick enables it again.
  mkdir -p "$(dirname "$entry")"
  printf '[Desktop Entry]\nType=Application\nName=Tavorix\nExec=/old/tavorix\nHidden=true\n' \
    >"$entry"
  start_program
  find_window
  show_window
  pick_autolaunch
  wait_for "the entry enabled" entry_starts_program
  ! grep -q '^Hidden=' "$entry" || fail "the entry is still disabled: $(cat "$entry")"
  close_program
}

check_migration() {
  # The settings file of earlier versions: read at the first start, kept as registry.hive.old.
  mkdir -p "$settings_folder"
  printf '%s\n' 'Tavorix registry hive 1' '' \
    '[HKEY_LOCAL_MACHINE\Software\Corvane Software\Tavorix]' \
    '"Interval"=dword:00000009' '"Optimize"=dword:0000002a' >"$settings_folder/registry.hive"
  earlier=$(cat "$settings_folder/registry.hive")
  start_desktop
  start_program
  find_window
  close_program
  [[ ! -e $settings_folder/registry.hive ]] || fail "registry.hive is still there"
  [[ $(cat "$settings_folder/registry.hive.old") == "$earlier" ]] ||
    fail "registry.hive.old does not hold the earlier file"
  [[ $(head -n1 "$settings_folder/registry.reg") == REGEDIT4 ]] || fail "registry.reg is no REGEDIT4 file"
  stored Interval 00000009
  stored Optimize 0000002a
}

check_read_only() {
  start_desktop
  start_program
  find_window
  close_program
  file=$(settings_file) || fail "no settings file after a close"
  before=$(sha256sum <"$file")
  if (($(id -u) == 0)); then
    # Root writes whatever the permissions say: run as a user who may read but not write.
    chmod 755 "$work" "$XDG_CONFIG_HOME" "$settings_folder"
    chmod 644 "$file"
    chown nobody "$work/run"
    user=nobody
  else
    chmod 555 "$settings_folder"
    chmod 444 "$file"
    user=
  fi
  start_program_as "$user"
  find_window
  wait_for "the tray icon" tray_icon
  ! error_box || fail "an error box at the start"
  # A file that already holds every value as the close writes it is not written again: move the
  # window, so that the close has a change to write.
  show_window
  xdotool windowmove "$window" 131 97
  wait_for "the window to move" bash -c "$(declare -f place); [[ \$(place $window) == 131,97 ]]"
  "$close_window" "$window"
  answer_error_box "the save error"
  expect_exit 0 "closed with a settings file it may not write"
  [[ $(sha256sum <"$file") == "$before" ]] || fail "the settings file changed"
  chmod 755 "$settings_folder"
}

e2e_main "$@"
