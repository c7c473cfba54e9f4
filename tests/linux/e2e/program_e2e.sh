#!/usr/bin/env bash
# End-to-end checks of the Linux program, each under an X server of its own that it stops again.
# usage: program_e2e.sh --list | PROGRAM X_CLOSE_WINDOW CHECK [OUTPUT]
#   maximize-item, restart-item and exhaustion take a picture of what they check when given
#   OUTPUT; screenshot takes the README's picture of the window (OUTPUT: a .png).
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"

system_bus_config=$(dirname "$0")/system_bus.conf

prepare_check() {
  # Built beside the window closer.
  stand_in=$(dirname "$close_window")/session_stand_in
  logind_stand_in=$(dirname "$close_window")/logind_stand_in
  settings_folder=$XDG_CONFIG_HOME/tavorix
}

# The test's system bus, with the logind stand-in answering restarts as $1 says (grant, no, deny)
# and writing each call it gets to $work/logind.
start_system_bus() {
  dbus-daemon --config-file="$system_bus_config" --nofork --address="$DBUS_SYSTEM_BUS_ADDRESS" \
    >/dev/null 2>&1 &
  started+=($!)
  wait_for "the system bus" test -S "$work/system-bus"
}
start_logind() {
  "$logind_stand_in" "$work/logind" "$1" 2>"$work/logind-stand-in" &
  logind_pid=$!
  started+=("$logind_pid")
  wait_for "the logind stand-in" busctl --system status org.freedesktop.login1
}
stop_logind() {
  kill "$logind_pid"
  wait "$logind_pid" 2>/dev/null || true
  wait_for "logind to leave the bus" bash -c '! busctl --system status org.freedesktop.login1'
}
logind_calls() { cat "$work/logind" 2>/dev/null || true; }

# The program's message boxes: dialogs captioned with the application title ("Tavorix = 180 Mo").
# The tray icon's own window bears the title too, but is no dialog.
message_box() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$program_pid" --name '^Tavorix( |$)'); do
    if xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG; then
      echo "$id"
      return 0
    fi
  done
  return 1
}
wait_for_box() {
  wait_for "$1" message_box
  box=$(message_box)
  xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
}
box_gone() { ! message_box; }
message_box_count() {
  local id count=0
  for id in $(xdotool search --onlyvisible --pid "$program_pid" --name '^Tavorix( |$)'); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG && ((++count))
  done
  echo "$count"
}
shows_text() { "$stand_in" texts | grep -qxF "$1"; }
shows_text_beginning() {
  "$stand_in" texts | awk -v p="$1" 'index($0, p) == 1 {f = 1} END {exit !f}'
}

# A picture of the screen's top left, where the tray and the window are.
picture() { [[ -z $output ]] || import -window root -crop 640x480+0+0 "$output"; }

# The window as the window manager holds it: minimised windows carry _NET_WM_STATE_HIDDEN.
is_minimised() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
is_restored() { is_mapped "$window" && ! is_minimised; }
is_active() { [[ $(xdotool getactivewindow 2>/dev/null) == "$window" ]]; }

# The settings as the close writes them: RAM1's value among them ("Optimize", 10 at a first start).
settings_written() {
  tr -d '\r' <"$settings_folder/registry.reg" 2>/dev/null | grep -qix '"Optimize"=dword:0000000a'
}

# The window's texts, the title and the tray tip, as a screen reader and a tray host see them.
memory_line() { "$stand_in" texts | grep -E '^Free Physical Memory: [0-9,]+ / [0-9,]+ Mo$'; }
cpu_line() { "$stand_in" texts | grep -E '^CPU usage: -?[0-9]+%$'; }
cpu_figure() { cpu_line | sed -E 's/^CPU usage: (-?[0-9]+)%$/\1/'; }
title() { xprop -id "$window" _NET_WM_ICON_NAME | sed -n 's/^[^"]*"\(.*\)"$/\1/p'; }
is_status_title() { [[ $(title) =~ ^Tavorix\ =\ [0-9]+\ Mo$ ]]; }
tip() { "$stand_in" tip; }
is_tip() { [[ $(tip) == "$1" ]]; }
available_mb() { awk '/^MemAvailable:/ {print int($2 / 1024)}' /proc/meminfo; }

# The memory line whatever the figures' separator; and digits grouped by threes with one.
grouped_memory_line() { "$stand_in" texts | grep -E '^Free Physical Memory: [0-9].* / [0-9].* Mo$'; }
grouped() {
  local digits=$1 separator=$2 text=""
  while ((${#digits} > 3)); do
    text="$separator${digits: -3}$text"
    digits=${digits:0:${#digits}-3}
  done
  echo "$digits$text"
}

# The free figure against MemAvailable in the second it was taken: the figures of the last
# second, read every 0.1 s, bracket it. Tried a few times, as other programs move it meanwhile.
expect_free_figure() {
  local attempt n line free available low high
  for attempt in 1 2 3 4 5; do
    low=$(available_mb)
    high=$low
    for ((n = 0; n < 12; n++)); do
      sleep 0.1
      available=$(available_mb)
      ((available < low)) && low=$available
      ((available > high)) && high=$available
    done
    line=$(memory_line)
    free=${line#Free Physical Memory: }
    free=${free%% /*}
    free=${free//,/}
    ((free >= low - 64 && free <= high + 64)) && return 0
  done
  fail "the free figure $free MB is not within 64 MB of MemAvailable, $low to $high MB ($line)"
}

# The program's resident size (VmRSS) or its peak (VmHWM) in MB: a pass of so many MB raises the
# peak by about as much.
status_mb() { awk -v field="$1:" '$1 == field {print int($2 / 1024)}' "/proc/$program_pid/status"; }
peak_at_least() { (($(status_mb VmHWM) >= $1)); }
resident_below() { (($(status_mb VmRSS) < $1)); }

# A /proc/meminfo of the test's own: the machine's of the first call, but for its MemAvailable
# figure (MB).
write_meminfo() {
  [[ -f $work/meminfo.machine ]] || cat /proc/meminfo >"$work/meminfo.machine"
  awk -v kib=$(($1 * 1024)) '/^MemAvailable:/ {printf "MemAvailable: %12d kB\n", kib; next} 1' \
    "$work/meminfo.machine" >"$work/meminfo.new"
  # In place, as the program sees this file through a bind mount of this very inode; over the
  # same number of bytes and without truncating, so that no read finds it empty or cut short.
  dd if="$work/meminfo.new" of="$work/meminfo" conv=notrunc status=none
}

# Pixels of a screen rectangle (X Y W H) whose colour is mostly red, or mostly blue.
count_pixels() {
  local colour=$1
  shift
  import -window root -crop "${3}x${4}+${1}+${2}" -depth 8 txt:- 2>/dev/null |
    awk -v colour="$colour" -F'[(),]' 'NR > 1 {
      r = $3 + 0; g = $4 + 0; b = $5 + 0
      if (colour == "red" && r > 160 && g < 90 && b < 90) n++
      if (colour == "blue" && b > 160 && r < 90 && g < 90) n++
    } END { print n + 0 }'
}

check_no_display() {
  status=0
  env -u DISPLAY timeout 20 "$program" >"$work/stdout" 2>"$work/stderr" || status=$?
  ((status == 1)) || fail "exit status $status without a display, expected 1"
  [[ $(wc -l <"$work/stderr") -eq 1 ]] || fail "expected one line on stderr"
  grep -q '^tavorix: ' "$work/stderr" || fail "the line does not start with 'tavorix: '"
  [[ ! -s $work/stdout ]] || fail "unexpected output on stdout"
}

check_hidden_window() {
  start_x
  start_program
  find_window
  is_unmapped "$window" || fail "the window is shown at start ($(map_state "$window"))"
  # With no notification area the program shows the window itself after a while: it is sized
  # to its contents when first shown, so the size the user sees is the one checked.
  wait_for "the window shown with no tray host" is_mapped "$window"
  # The client area is a native window of its own, below the menu bar.
  xwininfo -id "$window" -children | grep -Eq ' 224x273\+0\+[0-9]+ ' ||
    fail "no client area of 224 x 273: $(xwininfo -id "$window" -children | tr '\n' ' ')"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  ((WIDTH == 224 && HEIGHT > 273)) || fail "window is $WIDTH x $HEIGHT"
  kill -0 "$program_pid" || fail "the program ended"
}

check_close_button() {
  start_x_desktop
  start_program
  find_window
  "$close_window" "$window"
  expect_exit 0 "closed by its close button"
}

check_signals() {
  start_x
  for signal in TERM INT HUP; do
    start_program
    find_window
    kill -s "$signal" "$program_pid"
    expect_exit 0 "SIG$signal"
    wait_for "the window to go" bash -c "! xdotool search --name '^${caption}\$'"
  done
}

# The window shown by a left click on the tray icon.
show_from_tray() {
  start_desktop
  start_in_tray
  click_icon "$icon" 1
  wait_for "the window shown by a left click" is_mapped "$window"
}

picture_screenshot() {
  show_from_tray
  sleep 2.5 # two status ticks and two CPU ticks: the first CPU reading has no earlier sample
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # The frame too: from the tray to the bottom of the window.
  import -window root -crop "$((X + WIDTH + 20))x$((Y + HEIGHT + 10))+0+0" "$output"
}

check_tray() {
  show_from_tray
  sleep 0.6 # two clicks closer than this are a double click
  click_icon "$icon" 1
  wait_for "the window hidden by a second left click" is_unmapped "$window"
  sleep 0.6
  ! visible_popup || fail "a menu is open before the right click"
  click_icon "$icon" 3
  wait_for "the menu opened by a right click" visible_popup
  xdotool key Escape
  wait_for "the menu to close" \
  bash -c "$(declare -f popup_window visible_popup); program_pid=$program_pid; ! visible_popup"
  kill -0 "$program_pid" || fail "the program ended"
}

# The program's menus open at the mouse, each an unframed window of its own.
popup_count() {
  local id info count=0
  eval "$(xdotool getmouselocation --shell)"
  for id in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    grep -q 'Override Redirect State: yes' <<<"$info" || continue
    grep -q 'Map State: IsViewable' <<<"$info" || continue
    awk -v x="$X" -v y="$Y" '
      /Absolute upper-left X:/ { dx = $4 - x }
      /Absolute upper-left Y:/ { dy = $4 - y }
      END { exit !(dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) }' <<<"$info" && ((++count))
  done
  echo "$count"
}

check_tray_watcher_without_host() {
  # A watcher on the bus with no host registered (the panel not come yet, or gone): the icon
  # docks by XEmbed, and a right click opens the program's own pop-up alone. Were the watcher
  # taken for a host that draws menus, Qt would pop the icon's menu up as well, over ours.
  start_desktop
  start_session_services no-host
  start_in_tray
  open_popup
  local n
  for ((n = 0; n < 15; n++)); do
    (($(popup_count) == 1)) || fail "$(popup_count) menus open for one right click"
    sleep 0.1
  done
  xdotool key x # "E&xit"
  expect_exit 0 "\"E&xit\" from the program's own pop-up"
}

check_no_tray_host() {
  # A desktop with no notification area: the window comes up by itself, the icon docks later.
  unset DBUS_SESSION_BUS_ADDRESS
  start_x_desktop
  started_at=$SECONDS
  start_program
  find_window
  is_unmapped "$window" || fail "the window is shown at once ($(map_state "$window"))"
  line='tavorix: no notification area to show the icon in; showing the window'
  wait_for "the line on stderr" grep -qxF "$line" "$work/stderr"
  wait_for "the window shown with no tray host" is_mapped "$window"
  ((SECONDS - started_at >= 4)) || fail "shown after $((SECONDS - started_at)) s, before the wait"
  (($(grep -c '^tavorix: ' "$work/stderr") == 1)) || fail "expected one line of the program on stderr"
  # The box that says why the window stays, modal: the icon takes clicks once it is answered.
  wait_for_box "the box saying why the window stays"
  xdotool key Return
  wait_for "the box to close" box_gone
  start_tray_host
  wait_for "the icon docked in the tray host that came" tray_icon
  icon=$(tray_icon)
  click_icon "$icon" 1
  wait_for "the window hidden by a left click" is_unmapped "$window"
  sleep 0.6 # two clicks closer than this are a double click
  click_icon "$icon" 1
  wait_for "the window shown by a second left click" is_mapped "$window"
  kill -0 "$program_pid" || fail "the program ended"
}

check_exhaustion() {
  # An address space too small for the amount: the pass is refused with one box, and the
  # program goes on as before.
  start_desktop
  start_session_services no-watcher
  start_in_tray prlimit --as=$((1024 * 1024 * 1024)) -- "$program"
  click_icon "$icon" 1
  wait_for "the window shown by a left click" is_mapped "$window"
  client=$(xwininfo -id "$window" -children | awk '/ 224x273\+0\+/ {print $1; exit}')
  xdotool mousemove --window "$client" 170 45 click 1 # RAM1
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 4000
  for attempt in 1 2; do
    xdotool mousemove --window "$client" 108 46 click 1 # Optimize
    wait_for_box "the out-of-memory box ($attempt)"
    wait_for "the box reading 'Mémoire insuffisante.'" shows_text "Mémoire insuffisante."
    ((attempt == 2)) || picture
    (($(message_box_count) == 1)) || fail "$(message_box_count) boxes for one refused pass"
    [[ $(xdotool getwindowname "$window") == "$caption" ]] ||
      fail "the caption reads '$(xdotool getwindowname "$window")' with the box shown"
    xdotool key Return
    wait_for "the box to close" box_gone
  done
  # The second click got its box: the button was back. The status ticks go on.
  wait_for "a status tick after the pass" is_status_title
  click_icon "$icon" 1
  wait_for "the window hidden by a left click on the icon" is_unmapped "$window"
  kill -0 "$program_pid" || fail "the program ended"
}

check_monitor() {
  start_x_desktop
  start_session_services
  start_program
  find_window
  wait_for "the memory line" memory_line
  expect_free_figure
  [[ $(title) =~ ^Tavorix\ =\ [0-9]+\ Mo$ ]] || fail "the title reads '$(title)'"
  [[ $(tip) =~ ^Tavorix\ =\ [0-9]+\ Mo$ ]] || fail "the tip reads '$(tip)'"
  wait_for "the CPU line" cpu_line
  sleep 1.2 # the first reading has no earlier sample to measure from
  idle=$(cpu_figure)
  ((idle >= 0 && idle <= 100)) || fail "the CPU line reads $idle %"

  # One busy loop per processor, below everyone else's work on a shared machine.
  for ((n = 0; n < $(nproc); n++)); do
    nice -n 19 sh -c 'while :; do :; done' &
    started+=($!)
  done
  busy=$idle
  deadline=$((SECONDS + 8))
  until ((busy > idle || busy >= 99)); do
    ((SECONDS < deadline)) || fail "the CPU line stays at $busy % with every processor busy"
    sleep 0.3
    busy=$(cpu_figure)
  done
  ((busy <= 100)) || fail "the CPU line reads $busy %"
  for ((n = 0; n < $(nproc); n++)); do
    kill "${started[-1]}"
    wait "${started[-1]}" 2>/dev/null || true
    unset 'started[-1]'
  done

  # An alarm level above any free figure: the window shown from the tray, the level typed in.
  "$stand_in" activate || fail "the tray item cannot be activated"
  wait_for "the window shown from the tray" is_mapped "$window"
  client=$(xwininfo -id "$window" -children | awk '/ 224x273\+0\+/ {print $1; exit}')
  xdotool mousemove --window "$client" 173 125 click 1 # RAM3
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 9999999
  wait_for "the tip after an alarm pass" is_tip "Optimizing..."
  # A pass every second keeps it so: without one the next tick writes the free figure.
  for ((n = 0; n < 12; n++)); do
    [[ $(tip) == "Optimizing..." ]] || fail "the tip reads '$(tip)' between alarm passes"
    sleep 0.25
  done
  kill -0 "$program_pid" || fail "the program ended"
}

check_regular_pass() {
  # The regular check against a free figure of the test's choosing: while free memory stays
  # above the amount to free, no pass; once it is below, a pass of that amount every interval.
  mkdir -p "$settings_folder"
  # 200 MB every second, the alarm off, and no CPU check that could hold the regular one back.
  printf '%s\r\n' REGEDIT4 '' '[HKEY_LOCAL_MACHINE\Software\Corvane Software\Tavorix]' \
    '"AutoOptimize"=dword:000000c8' '"Interval"=dword:00000001' \
    '"ExecuteAtAlarmLevel"=dword:00000000' '"CPUShow"=dword:00000000' \
    >"$settings_folder/registry.reg"
  write_meminfo 400
  start_x
  start_session_services
  start_program_seeing /proc/meminfo "$work/meminfo" --
  find_window
  wait_for "the memory line of the test's meminfo" \
    shows_text_beginning "Free Physical Memory: 400 / "
  before=$(status_mb VmHWM)
  sleep 3.5
  ! peak_at_least $((before + 100)) ||
    fail "a pass ran with 400 MB free: peak $before MB, then $(status_mb VmHWM) MB"
  write_meminfo 100
  wait_for "the memory line at 100 MB" shows_text_beginning "Free Physical Memory: 100 / "
  wait_for "a regular pass of 200 MB" peak_at_least $((before + 180))
  # A pass gives back what it took. Passes come every second, so a reading may fall inside one:
  # the memory must be seen back between two.
  wait_for "the memory of the passes given back (under $((before + 100)) MB resident)" \
    resident_below $((before + 100))
  kill -0 "$program_pid" || fail "the program ended"
}

check_grouping() {
  # The memory line under the numbers' locale of the session: both figures grouped by threes
  # with the separator Qt gives for it, the total the MemTotal figure in MB.
  start_x
  start_session_services
  total=$(awk '/^MemTotal:/ {printf "%.0f", $2 / 1024}' /proc/meminfo)
  for numbers in "fr_FR.UTF-8 $(printf '\u202f')" "de_DE.UTF-8 ." \
    "de_CH.UTF-8 $(printf '\u2019')" "en_US.UTF-8 ,"; do
    read -r locale separator <<<"$numbers"
    env -u LC_ALL LANG=C.UTF-8 LC_NUMERIC="$locale" "$program" >"$work/stdout" 2>"$work/stderr" &
    program_pid=$!
    started+=("$program_pid")
    wait_for "the memory line ($locale)" grouped_memory_line
    line=$(grouped_memory_line)
    figures=${line#Free Physical Memory: }
    figures=${figures% Mo}
    free=${figures% / *}
    [[ $free == $(grouped "${free//[^0-9]/}" "$separator") ]] ||
      fail "$locale: the free figure reads '$free'"
    [[ ${figures#* / } == $(grouped "$total" "$separator") ]] ||
      fail "$locale: the total reads '${figures#* / }', MemTotal is $total MB"
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    unset 'started[-1]'
  done
}

check_link_label() {
  # A stand-in for the desktop's opener, first on the path: it writes down what it was given.
  mkdir "$work/bin"
  printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s/opened"\n' "$work" >"$work/bin/xdg-open"
  chmod +x "$work/bin/xdg-open"
  export PATH="$work/bin:$PATH"
  start_desktop
  start_in_tray
  click_icon "$icon" 1
  wait_for "the window shown" is_mapped "$window"
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  wait_for "the window to be active" bash -c "[[ \$(xdotool getactivewindow) == $window ]]"
  # LabelURL1 sits at 50,240 in the client area, 133 x 13.
  client=$(xwininfo -id "$window" -children | awk '/ 224x273\+0\+/ {print $1; exit}')
  [[ -n $client ]] || fail "no client area"
  info=$(xwininfo -id "$client")
  label_x=$(($(awk '/Absolute upper-left X:/ {print $4}' <<<"$info") + 50))
  label_y=$(($(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info") + 240))
  wait_for "the link drawn in blue" bash -c "$(declare -f count_pixels); \
    (( \$(count_pixels blue $label_x $label_y 133 13) > 20 ))"
  xdotool mousemove $((label_x + 30)) $((label_y + 6))
  wait_for "the link turning red under the pointer" bash -c "$(declare -f count_pixels); \
    (( \$(count_pixels red $label_x $label_y 133 13) > 20 ))"
  xdotool mousemove 5 700
  wait_for "the link turning blue again" bash -c "$(declare -f count_pixels); \
    (( \$(count_pixels red $label_x $label_y 133 13) == 0 ))"
  xdotool mousemove $((label_x + 30)) $((label_y + 6)) click 1
  wait_for "the link handed to xdg-open" test -s "$work/opened"
  [[ $(cat "$work/opened") == 'http://www.corvane.example/' ]] ||
    fail "xdg-open was given: $(cat "$work/opened")"
  kill -0 "$program_pid" || fail "the program ended"
}

check_exit_item() {
  start_desktop
  start_in_tray
  ! settings_written || fail "settings are written before the close"
  choose_from_menu x # "E&xit", with the window hidden
  expect_exit 0 "\"E&xit\" from the tray's menu"
  settings_written ||
    fail "no settings written at the close: $(cat "$settings_folder/registry.reg" 2>&1)"
}

check_maximize_item() {
  start_desktop
  start_in_tray
  choose_from_menu m # "&Maximize"
  wait_for "the window shown by \"&Maximize\"" is_restored
  wait_for "the shown window to be active" is_active
  # Several times over: a window shown with its minimised state left on it still comes back
  # restored in some rounds, as openbox's withdrawal of the hidden window and the program's new
  # map fall out; one round alone let such a fault pass in many runs (nine in ten on a busy
  # machine).
  local round
  for round in 1 2 3 4 5; do
    xdotool windowminimize "$window"
    wait_for "the window minimised ($round)" is_minimised
    sleep 0.6
    choose_from_menu m
    wait_for "the minimised window back, restored ($round)" is_restored
    wait_for "the restored window to be active ($round)" is_active
  done
  sleep 1.2 # a status tick, for the picture
  picture
  kill -0 "$program_pid" || fail "the program ended"
}

check_restart_item() {
  start_desktop
  start_session_services no-watcher
  start_system_bus
  start_logind grant
  start_in_tray
  choose_from_menu r # "&Restart Windows"
  wait_for_box "the question box"
  wait_for "the question" shows_text "Restart the computer now?"
  picture
  xdotool key Return # No, the default
  wait_for "the question box to close" box_gone
  sleep 1
  [[ -z $(logind_calls) ]] || fail "No asked the system: $(logind_calls)"
  kill -0 "$program_pid" || fail "the program ended after No"
  # The menu bar's "&Plus", "&Restart Windows" this time, through its mnemonics.
  click_icon "$icon" 1
  wait_for "the window shown" is_mapped "$window"
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  wait_for "the window to be active" is_active
  xdotool key alt+p
  sleep 0.3
  xdotool key r
  wait_for_box "the question box, again"
  xdotool key alt+y
  wait_for "the restart asked of logind" grep -q '^Reboot' "$work/logind"
  sleep 1
  [[ $(logind_calls) == $'CanReboot\nReboot true interactive' ]] ||
    fail "logind was asked: $(logind_calls | tr '\n' ';')"
  box_gone || fail "a box is shown after a granted restart"
}

check_restart_refused() {
  start_desktop
  start_session_services no-watcher
  start_system_bus
  start_in_tray
  # Each answer of logind's: what it was asked, and the text the error box shows for it.
  for refusal in 'no|CanReboot|cannot restart: the system refuses (no)' \
    'deny|CanReboot;Reboot true interactive|cannot restart: restarting is not allowed in this test.'
  do
    IFS='|' read -r answer asked text <<<"$refusal"
    start_logind "$answer"
    choose_from_menu r
    wait_for_box "the question box"
    xdotool key alt+y
    wait_for "the error box reading '$text'" shows_text "$text"
    [[ $(logind_calls | paste -sd';') == "$asked" ]] ||
      fail "logind answering $answer was asked: $(logind_calls | paste -sd';')"
    wait_for_box "the error box"
    xdotool key Return
    wait_for "the error box to close" box_gone
    kill -0 "$program_pid" || fail "the program ended after a refusal"
    stop_logind
    rm -f "$work/logind"
    sleep 0.6
  done
  # No logind on the bus at all.
  choose_from_menu r
  wait_for_box "the question box"
  xdotool key alt+y
  wait_for "the error box of a missing logind" \
    shows_text_beginning "cannot restart: logind does not answer ("
  kill -0 "$program_pid" || fail "the program ended after a refusal"
}

check_restart_pending() {
  # logind leaves the Reboot unanswered for longer than a call's usual time-out (25 s), as while
  # the user takes their time over a password prompt.
  start_desktop
  start_session_services no-watcher
  start_system_bus
  start_logind hold
  start_in_tray
  choose_from_menu r
  wait_for_box "the question box"
  xdotool key alt+y
  wait_for "the restart asked of logind" grep -q '^Reboot' "$work/logind"
  # The program goes on meanwhile: its menu opens and shows the window.
  choose_from_menu m
  wait_for "the window shown by \"&Maximize\"" is_restored
  sleep 28
  box_gone ||
    fail "a box came while logind was still asking: $("$stand_in" texts | grep '^cannot' || true)"
  # The answer, when it comes, is the bus's: logind went without replying.
  stop_logind
  wait_for "the error box once logind has gone" shows_text_beginning "cannot restart: "
  kill -0 "$program_pid" || fail "the program ended"
}

check_restart_no_bus() {
  # Nothing serves the test's system bus.
  start_desktop
  start_session_services no-watcher
  start_in_tray
  choose_from_menu r
  wait_for_box "the question box"
  xdotool key alt+y
  wait_for "the error box of a missing system bus" \
    shows_text_beginning "cannot restart: no system bus ("
  wait_for_box "the error box"
  xdotool key Return
  wait_for "the error box to close" box_gone
  kill -0 "$program_pid" || fail "the program ended after a refusal"
}

e2e_main "$@"
