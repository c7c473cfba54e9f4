#!/usr/bin/env bash
# End-to-end checks of the command line and of the one copy per session.
# usage: cli_e2e.sh --list | PROGRAM X_CLOSE_WINDOW CHECK
set -euo pipefail

source "$(dirname "$0")/e2e_common.sh"

# The settings file in the check's own folder.
prepare_check() { settings=$XDG_CONFIG_HOME/tavorix/registry.reg; }
memory_line='^Free Physical Memory: [0-9,]+ / [0-9,]+ Mo$'
cpu_line='^CPU usage: ([0-9]+%|n/a)$'

# A run from a script, over ssh or from cron: no display, no session bus at all.
headless=(env -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY)
run_headless() {
  local status=0
  "${headless[@]}" "$program" "$@" >"$work/stdout" 2>"$work/stderr" || status=$?
  echo "$status"
}

# A run from a terminal of the desktop: its display and bus, with a time-out should it stay.
run_in_session() {
  local status=0
  timeout 20 "$program" "$@" >"$work/stdout" 2>"$work/stderr" || status=$?
  echo "$status"
}

expect_lines() {
  local file=$1
  shift
  local count
  count=$(wc -l <"$file")
  ((count == $#)) || fail "$file holds $count lines, expected $#: $(cat "$file")"
  local n=1 pattern
  for pattern in "$@"; do
    sed -n "${n}p" "$file" | grep -qE "$pattern" || fail "line $n of $file: '$(sed -n "${n}p" "$file")'"
    ((n++))
  done
}

store_settings() {
  mkdir -p "$(dirname "$settings")"
  printf '%s\r\n' REGEDIT4 '' '[HKEY_LOCAL_MACHINE\Software\Corvane Software\Tavorix]' "$@" \
    >"$settings"
}

window_shown() {
  local window
  window=$(main_window)
  [[ -n $window ]] && is_mapped "$window"
}
# In front as "&Maximize" leaves it: the window manager's active window.
window_active() {
  local window
  window=$(main_window)
  [[ -n $window && $(xdotool getactivewindow 2>/dev/null) == "$window" ]]
}
# The window manager's stacking order, bottom first, as decimal ids.
stacking() {
  xprop -root _NET_CLIENT_LIST_STACKING | grep -oE '0x[0-9a-f]+' | while read -r id; do
    echo $((id))
  done
}
# The first window given stacks above the second.
stacks_above() {
  stacking | awk -v top="$1" -v below="$2" '
    $1 == below {b = NR} $1 == top {t = NR} END {exit !(t && b && t > b)}'
}
icon_count() {
  local host
  host=$(xdotool search --classname '^panel$' | head -n1)
  xwininfo -id "$host" -tree | grep -c '"tavorix"' || true
}
# Copies of the program started in this check (other checks may run the same program meanwhile).
program_count() {
  local pid count=0
  for pid in $(pgrep -x -f "$program"); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "XDG_RUNTIME_DIR=$work/run" &&
      ((count += 1))
  done
  echo "$count"
}

start_session_bus() {
  dbus-daemon --session --nofork --address="unix:path=$work/bus" >/dev/null 2>&1 &
  started+=($!)
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
  wait_for "the session bus" test -S "$work/bus"
}

# The first copy, up with its icon and its window hidden.
start_first() {
  start_program
  first_pid=$program_pid
  wait_for "the tray icon" tray_icon
  icon=$(tray_icon)
  ! window_shown || fail "the window shows at start"
}

# A later start with no option: it must end at once with 0, leaving the first alone in the tray
# with its window shown.
start_again() {
  local status=0
  timeout 20 "$program" >"$work/second.out" 2>"$work/second.err" || status=$?
  ((status == 0)) || fail "the second start ended with $status: $(cat "$work/second.err")"
  [[ ! -s $work/second.err ]] || fail "the second start said: $(cat "$work/second.err")"
  wait_for "the first copy's window shown" window_shown
  wait_for "the first copy's window active" window_active
  kill -0 "$first_pid" || fail "the first copy ended"
  (($(icon_count) == 1)) || fail "$(icon_count) icons in the tray"
  (($(program_count) == 1)) || fail "$(program_count) copies running"
}

check_status_headless() {
  status=$(run_headless --status)
  ((status == 0)) || fail "--status ended with $status: $(cat "$work/stderr")"
  expect_lines "$work/stdout" "$memory_line" '^CPU usage: [0-9]+%$'
  [[ ! -s $work/stderr ]] || fail "--status said: $(cat "$work/stderr")"
  [[ ! -e $XDG_CONFIG_HOME ]] || fail "--status made $(find "$XDG_CONFIG_HOME")"
}

check_optimize_headless() {
  status=$(run_headless --optimize=100)
  ((status == 0)) || fail "--optimize=100 ended with $status: $(cat "$work/stderr")"
  expect_lines "$work/stdout" '^Optimized 100 Mo in [0-9]+\.[0-9]{3} s$'
  [[ ! -e $XDG_CONFIG_HOME ]] || fail "--optimize made $(find "$XDG_CONFIG_HOME")"
  # The stored amount (20), the file left as it was.
  store_settings '"Optimize"=dword:00000014'
  before=$(sha256sum "$settings")
  status=$(run_headless --optimize)
  ((status == 0)) || fail "--optimize ended with $status: $(cat "$work/stderr")"
  expect_lines "$work/stdout" '^Optimized 20 Mo in [0-9]+\.[0-9]{3} s$'
  [[ $(sha256sum "$settings") == "$before" ]] || fail "--optimize changed the settings file"
  [[ $(ls "$(dirname "$settings")") == registry.reg ]] || fail "files beside the settings"
  # A line not understood: one line naming --help, and 2.
  status=$(run_headless --bogus)
  ((status == 2)) || fail "--bogus ended with $status"
  expect_lines "$work/stderr" '^tavorix: unknown option --bogus; see --help$'
}

check_status_meminfo_unreadable() {
  # No memory status to read: its line still prints, with no figure, beside the CPU line, and the
  # reason goes to the error stream.
  cat /proc/meminfo >"$work/meminfo"
  chmod 000 "$work/meminfo"
  # shellcheck disable=SC2046
  start_program_seeing /proc/meminfo "$work/meminfo" -- "${headless[@]}" $(without_override) \
    --status
  expect_exit 1 "--status with an unreadable /proc/meminfo"
  expect_lines "$work/stdout" '^Free Physical Memory: n/a$' '^CPU usage: [0-9]+%$'
  expect_lines "$work/stderr" '^tavorix: cannot read /proc/meminfo\.$'
}

# The running copy's window stays hidden for a while after something that could have shown it.
stays_hidden() {
  local n
  for ((n = 0; n < 10; n++)); do
    ! window_shown || fail "$1: the running copy's window was shown"
    sleep 0.1
  done
}

check_options_beside_running_copy() {
  # The session's copy runs, its window hidden, and the options are started in the same session
  # (the same runtime folder, so the same lock): each does its work and ends as it does alone,
  # without a hand-over, from a script with no display as from a terminal of the desktop.
  start_desktop
  start_first
  local runner
  for runner in run_headless run_in_session; do
    status=$($runner --optimize=100)
    ((status == 0)) || fail "$runner --optimize=100 ended with $status: $(cat "$work/stderr")"
    expect_lines "$work/stdout" '^Optimized 100 Mo in [0-9]+\.[0-9]{3} s$'
    [[ ! -s $work/stderr ]] || fail "$runner --optimize=100 said: $(cat "$work/stderr")"
    stays_hidden "$runner --optimize=100"
    status=$($runner --status)
    ((status == 0)) || fail "$runner --status ended with $status: $(cat "$work/stderr")"
    expect_lines "$work/stdout" "$memory_line" '^CPU usage: [0-9]+%$'
    [[ ! -s $work/stderr ]] || fail "$runner --status said: $(cat "$work/stderr")"
    stays_hidden "$runner --status"
    status=$($runner --bogus)
    ((status == 2)) || fail "$runner --bogus ended with $status"
    expect_lines "$work/stderr" '^tavorix: unknown option --bogus; see --help$'
    stays_hidden "$runner --bogus"
  done
  kill -0 "$first_pid" || fail "the running copy ended"
  (($(icon_count) == 1)) || fail "$(icon_count) icons in the tray"
  (($(program_count) == 1)) || fail "$(program_count) copies running"
}

check_optimize_address_limit() {
  status=0
  (ulimit -v 400000 && exec "$program" --optimize=1000) >"$work/stdout" 2>"$work/stderr" ||
    status=$?
  ((status == 1)) || fail "a pass beyond the address space ended with $status"
  [[ ! -s $work/stdout ]] || fail "a failed pass printed $(cat "$work/stdout")"
  expect_lines "$work/stderr" '^tavorix: Mémoire insuffisante\.$'
}

check_optimize_damaged_settings() {
  mkdir -p "$(dirname "$settings")"
  printf 'not a registry file\n' >"$settings"
  before=$(sha256sum "$settings")
  status=$(run_headless --optimize)
  ((status == 0)) || fail "--optimize ended with $status: $(cat "$work/stderr")"
  expect_lines "$work/stdout" '^Optimized 10 Mo in [0-9]+\.[0-9]{3} s$'
  expect_lines "$work/stderr" "^tavorix: the registry file $settings is damaged .*; it is left as it is\. The default amount of 10 is used\.$"
  [[ $(sha256sum "$settings") == "$before" ]] || fail "the damaged file was changed"
  [[ $(ls "$(dirname "$settings")") == registry.reg ]] || fail "the damaged file was moved"
  # --status reads no settings and needs none.
  status=$(run_headless --status)
  ((status == 0)) || fail "--status ended with $status"
  expect_lines "$work/stdout" "$memory_line" "$cpu_line"
}

# Every option of Qt's application objects documented for Qt 6, each with a value where it takes
# one, written with the dash given. --display names the display in $desktop, while DISPLAY is
# another server's: the program's icon on the desktop shows that Qt read the option as written.
qt_options() {
  local dash=$1
  printf '%s\n' "${dash}platform" xcb "${dash}platformpluginpath" "$work/no-plugins" \
    "${dash}platformtheme" none "${dash}plugin" none "${dash}qwindowgeometry" 448x546+0+0 \
    "${dash}qwindowicon" none "${dash}qwindowtitle" Tavorix "${dash}reverse" \
    "${dash}session" tavorix-check "${dash}display" "$desktop" "${dash}geometry" 448x546+0+0 \
    "${dash}style" fusion "${dash}style=fusion" "${dash}stylesheet" /dev/null \
    "${dash}stylesheet=/dev/null" "${dash}widgetcount" "${dash}qmljsdebugger" port:0 \
    "${dash}qmljsdebugger=port:0"
}

check_qt_options_either_spelling() {
  start_desktop
  desktop=$DISPLAY
  Xvfb -displayfd 5 -screen 0 640x480x24 -nolisten tcp -noreset 5>"$work/other-display" \
    2>/dev/null &
  started+=($!)
  wait_for "a second X server" test -s "$work/other-display"
  local dash options
  for dash in - --; do
    mapfile -t options < <(qt_options "$dash")
    start_program env DISPLAY=":$(cat "$work/other-display")" "$program" "${options[@]}"
    wait_for "the icon of the program started with Qt's $dash options" tray_icon
    kill -TERM "$program_pid"
    expect_exit 0 "started with Qt's $dash options, then sent TERM"
  done
  # A value joined to an option Qt reads as the next word would be left unread by Qt: refused
  # before any display is opened.
  status=$(run_headless --platform=xcb)
  ((status == 2)) || fail "--platform=xcb ended with $status"
  expect_lines "$work/stderr" "^tavorix: --platform takes no value after '='; see --help\$"
}

check_qt_choices_without_display() {
  # The display check looks where Qt will: with DISPLAY unset, a display named on the command
  # line is the one opened, and a platform that needs no display starts without one.
  start_desktop
  desktop=$DISPLAY
  local dash
  for dash in - --; do
    start_program env -u DISPLAY "$program" "${dash}display" "$desktop"
    wait_for "the icon of the program started with ${dash}display and no DISPLAY" tray_icon
    kill -TERM "$program_pid"
    expect_exit 0 "started with ${dash}display, then sent TERM"
    # Offscreen there is no notification area, which the program says once it has waited for one.
    start_program env -u DISPLAY "$program" "${dash}platform" offscreen
    wait_for "the program started with ${dash}platform offscreen to find no tray" \
      grep -qF 'tavorix: no notification area' "$work/stderr"
    kill -TERM "$program_pid"
    expect_exit 0 "started with ${dash}platform offscreen, then sent TERM"
  done
}

check_second_start() {
  start_desktop
  start_first
  start_again
  # Once more with the window already shown but behind another that has the focus: it comes in
  # front again, still one copy.
  xmessage -name cover -geometry 600x400+0+0 "in front of the program" &
  started+=($!)
  wait_for "the covering window" search_windows --classname '^cover$'
  cover=$(search_windows --classname '^cover$' | head -n1)
  xdotool windowactivate --sync "$cover" >/dev/null 2>&1
  wait_for "the covering window active" bash -c "[[ \$(xdotool getactivewindow) == $cover ]]"
  stacks_above "$cover" "$(main_window)" || fail "the covering window is not above the program's"
  start_again
  wait_for "the program's window above the cover" stacks_above "$(main_window)" "$cover"
}

check_second_start_bus() {
  start_session_bus
  start_desktop
  start_first
  start_again
}

check_second_start_monitoring_off() {
  start_desktop
  start_first
  # "&Enabled" in the tray's menu switches monitoring off; "&Maximize" alone would then leave
  # the window hidden, so a shown window means the hand-over switched monitoring on first.
  choose_from_menu e
  start_again
}

check_killed_first() {
  start_desktop
  start_first
  kill -KILL "$first_pid"
  wait "$first_pid" 2>/dev/null || true
  wait_for "the killed copy's icon to go" bash -c "! $(declare -f tray_icon); ! tray_icon"
  start_program
  wait_for "the new copy's tray icon" tray_icon
  sleep 1
  kill -0 "$program_pid" || fail "the start after a killed copy ended: $(cat "$work/stderr")"
  (($(icon_count) == 1)) || fail "$(icon_count) icons in the tray"
}

# A start made while the session's copy ends must become the session's copy itself: its icon
# up, it still running and the only copy, and not ended with 1 for want of an answer.
expect_taken_over() {
  local why=$1 deadline=$((SECONDS + 15)) status=0
  until tray_icon >/dev/null 2>&1 && (($(program_count) == 1)); do
    if ! kill -0 "$program_pid" 2>/dev/null; then
      wait "$program_pid" || status=$?
      fail "$why: the start ended with $status instead of running"
    fi
    ((SECONDS < deadline)) || fail "$why: no icon of the new start's"
    sleep 0.1
  done
  kill -0 "$program_pid" || fail "$why: the start ended"
}

# The start has sent its hand-over and waits for the answer: the one socket it has before its
# platform is made.
waits_for_answer() { find "/proc/$1/fd" -lname 'socket:*' 2>/dev/null | grep -q .; }

check_start_while_first_ends() {
  start_desktop
  start_first
  # TERM while the X server is stopped: the first copy leaves its loop and closes its form, and
  # the removal of its tray icon waits for the server, the lock still held. A start made then
  # finds the lock held and hands over to a copy that will never answer.
  kill -STOP "$x_server"
  kill -TERM "$first_pid"
  start_program
  local deadline=$((SECONDS + 15))
  until waits_for_answer "$program_pid"; do
    if ((SECONDS >= deadline)) || ! kill -0 "$program_pid" 2>/dev/null; then
      kill -CONT "$x_server"
      fail "the start made while the first ends sent no hand-over"
    fi
    sleep 0.1
  done
  if flock -n "$XDG_RUNTIME_DIR/tavorix.lock" true; then
    kill -CONT "$x_server"
    fail "the first copy let go of the lock while the server was stopped"
  fi
  kill -CONT "$x_server"
  timeout 20 tail --pid="$first_pid" -f /dev/null || fail "the first copy did not end"
  expect_taken_over "started while the first copy ended on TERM"
  # The same from the tray menu's "E&xit", a start made at once as a user does: the window is
  # short then, and a round hits it only now and then.
  local round
  for round in 1 2 3; do
    first_pid=$program_pid
    icon=$(tray_icon)
    open_popup
    xdotool key x
    start_program
    timeout 20 tail --pid="$first_pid" -f /dev/null || fail "round $round: the first did not end"
    expect_taken_over "started at once after E&xit, round $round"
  done
}

# A stand-in for a copy on its way out, holding the lock and refusing hand-overs.
ending_copy() {
  : >"$work/holder"
  python3 "$(dirname "${BASH_SOURCE[0]}")/ending_copy.py" "$XDG_RUNTIME_DIR" "$1" >>"$work/holder" &
  holder_pid=$!
  started+=("$holder_pid")
  wait_for "the stand-in to hold the lock" grep -qx holding "$work/holder"
}
refusals() { grep -cx refused "$work/holder" || true; }

check_start_while_holder_ends() {
  start_desktop
  # The holder refuses three hand-overs, then goes as a copy does: its socket first, the lock
  # after. Each step must send the start on to the next, down to the lock.
  ending_copy 3
  start_program
  local deadline=$((SECONDS + 20)) status=0
  while kill -0 "$holder_pid" 2>/dev/null; do
    if ! kill -0 "$program_pid" 2>/dev/null; then
      wait "$program_pid" || status=$?
      fail "the start ended with $status after $(refusals) refused hand-overs"
    fi
    ((SECONDS < deadline)) || fail "the stand-in never let go, $(refusals) hand-overs refused"
    sleep 0.1
  done
  expect_taken_over "started while a holder refused and then ended"
  kill -TERM "$program_pid"
  expect_exit 0 "the copy that took over, sent TERM"
  # A holder that refuses for good: the start says why and ends with 1, after asking again.
  ending_copy 0
  start_program
  expect_exit 1 "started beside a holder that refuses for good"
  expect_lines "$work/stderr" '^tavorix: the running copy does not answer$'
  (($(refusals) > 1)) || fail "the start handed over $(refusals) times only"
  [[ ! -s $work/stdout ]] || fail "the start printed $(cat "$work/stdout")"
}

e2e_main "$@"
