#!/usr/bin/env bash
# End-to-end checks of the Linux program where the machine fails it or misleads it: a memory
# status without MemAvailable or that cannot be read, timers that fail with different errors, a
# processor's counters that run ahead of the clock or back, the autostart entry of a program that
# may be removed, the window's icon name at a show; and scripts/run's word on how to end it. Each check of the program has an
# X server of its own, with openbox and trayer.
# usage: faults_e2e.sh --list | PROGRAM X_CLOSE_WINDOW CHECK
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"

prepare_check() {
  # Built beside the window closer.
  stand_in=$(dirname "$close_window")/session_stand_in
  # A program held in a modal box may not answer the signal at once.
  stop_grace=3
}

# openbox and trayer, and the program's texts on the accessibility bus (no tray watcher: the icon
# is trayer's).
start_desktop_with_texts() {
  start_desktop
  start_session_services no-watcher
}

texts() { "$stand_in" texts; }
shows_text() { texts | grep -qxF "$1"; }
shows_text_beginning() { texts | awk -v p="$1" 'index($0, p) == 1 {f = 1} END {exit !f}'; }

# The program's open error boxes: dialog windows of its process.
error_boxes() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG && echo "$id"
  done
  return 0
}
box_count() { error_boxes | wc -l; }
boxes_at_least() { (($(box_count) >= $1)); }
no_box() { (($(box_count) == 0)); }

# Shows the window with a left click on the tray icon.
show_window() {
  wait_for "the tray icon" tray_icon
  click_icon "$(tray_icon)"
  wait_for "the window shown by a left click" is_mapped "$window"
  xdotool windowactivate --sync "$window" 2>/dev/null || true
}

# "&AutoLaunch" in the window's "&Plus" menu, through its mnemonics.
pick_autolaunch() {
  xdotool key alt+p
  sleep 0.3
  xdotool key a
}

close_program() {
  "$close_window" "$window"
  expect_exit 0 "closed by its close button"
}

settings_file() { echo "$XDG_CONFIG_HOME/tavorix/registry.reg"; }
write_settings() {
  mkdir -p "$(dirname "$(settings_file)")"
  printf '%s\r\n' REGEDIT4 '' '[HKEY_LOCAL_MACHINE\Software\Corvane Software\Tavorix]' "$@" \
    >"$(settings_file)"
}

# The machine's /proc/meminfo without its MemAvailable line, and with MemFree, Buffers and Cached
# as given (MB).
meminfo_without_available() {
  awk -v free=$(($1 * 1024)) -v buffers=$(($2 * 1024)) -v cached=$(($3 * 1024)) '
    /^MemAvailable:/ {next}
    /^MemFree:/ {printf "MemFree:        %8d kB\n", free; next}
    /^Buffers:/ {printf "Buffers:        %8d kB\n", buffers; next}
    /^Cached:/ {printf "Cached:         %8d kB\n", cached; next}
    1' /proc/meminfo
}

check_meminfo_without_available() {
  # A kernel before MemAvailable: free memory is what such kernels' tools counted, and the program
  # runs as on any other machine, with no box.
  meminfo_without_available 100 20 80 >"$work/meminfo"
  start_desktop_with_texts
  start_program_seeing /proc/meminfo "$work/meminfo" --
  find_window
  wait_for "the tray icon" tray_icon
  wait_for "the memory line of free, buffers and cache" \
    shows_text_beginning "Free Physical Memory: 200 / "
  sleep 1.5
  no_box || fail "$(box_count) error boxes"
  close_program
}

check_meminfo_unreadable() {
  # A memory status that cannot be read at the start: its box, the start completed, the stored
  # amount kept whole, and the icon once the box is answered.
  write_settings '"Optimize"=dword:000001f4'
  cat /proc/meminfo >"$work/meminfo"
  chmod 000 "$work/meminfo"
  start_desktop_with_texts
  # shellcheck disable=SC2046
  start_program_seeing /proc/meminfo "$work/meminfo" -- $(without_override)
  wait_for "the start-up error box" boxes_at_least 1
  wait_for "the box's text" shows_text "cannot read /proc/meminfo."
  # The status and regular ticks fail the same way behind it: their errors go to the diagnostic
  # output, and no second box of the same text comes.
  wait_for "the ticks' errors on the diagnostic output" \
    grep -qxF "cannot read /proc/meminfo." "$work/stderr"
  sleep 2.5
  (($(box_count) == 1)) || fail "$(box_count) boxes for one failing reading"
  # Readable from now on: the next reading succeeds and the boxes stop.
  chmod 644 "$work/meminfo"
  xdotool windowactivate --sync "$(error_boxes | head -n1)" key Return 2>/dev/null
  wait_for "the box to close" no_box
  wait_for "the tray icon after the box" tray_icon
  wait_for "the memory line" shows_text_beginning "Free Physical Memory: "
  find_window
  close_program
  grep -qF '"Optimize"=dword:000001f4' "$(settings_file)" ||
    fail "the stored amount of 500 did not survive: $(grep Optimize "$(settings_file)")"
}

check_two_tick_errors() {
  # The CPU tick fails every second from the start (no processor to sample), and then the status
  # tick too (no memory status): a box for each text, and no more while they are open.
  cat /proc/meminfo >"$work/meminfo"
  : >"$work/stat"
  start_desktop_with_texts
  start_program_seeing /proc/meminfo "$work/meminfo" /proc/stat "$work/stat" --
  find_window
  wait_for "the sampler's box" shows_text 'Unable to locate the "Processor" performance object.'
  wait_for "the memory line behind it" shows_text_beginning "Free Physical Memory: "
  : >"$work/meminfo"
  wait_for "a box for the memory reading too" shows_text "cannot read /proc/meminfo."
  sleep 2.5
  (($(box_count) == 2)) || fail "$(box_count) boxes for two errors"
}

# A /proc/stat of one processor whose figures (ticks) the test sets, written in place over the
# same number of bytes, since the program sees this very inode.
write_stat() {
  local line
  line=$(printf ' %012d 0 0 %012d 0 0 0 0 0 0' "$1" "$2")
  printf 'cpu %s\ncpu0%s\n' "$line" "$line" >"$work/stat.new"
  dd if="$work/stat.new" of="$work/stat" conv=notrunc status=none
}

# Every quarter of a second: idle time grows by a second (four times as fast as the clock); or,
# with "back", the user time grows by two seconds while the idle time goes back by one.
run_processor() {
  local user=100 idle=100000
  while :; do
    if [[ -e $work/back ]]; then
      user=$((user + 200)) idle=$((idle - 100))
    else
      idle=$((idle + 100))
    fi
    write_stat "$user" "$idle"
    sleep 0.25
  done
}

cpu_line() { texts | grep -E '^CPU usage: '; }
cpu_line_is() { [[ $(cpu_line) == "$1" ]]; }

# Reads the CPU line for three seconds: each reading must lie in 0..100.
cpu_line_stays_in_range() {
  local end=$((SECONDS + 3)) line figure
  while ((SECONDS < end)); do
    line=$(cpu_line)
    figure=${line#CPU usage: }
    figure=${figure%\%}
    if [[ ! $figure =~ ^[0-9]+$ ]] || ((figure > 100)); then fail "the CPU line reads '$line'"; fi
    sleep 0.2
  done
}

check_cpu_line_in_range() {
  # Idle time measured against the processor's own time, never the wall clock: 0% for a processor
  # that only idles however its counters run, and a figure beyond 100% shows as 100%.
  write_stat 100 100000
  start_desktop_with_texts
  run_processor &
  started+=($!)
  start_program_seeing /proc/stat "$work/stat" --
  find_window
  wait_for "the CPU line of an idle processor" cpu_line_is "CPU usage: 0%"
  cpu_line_stays_in_range
  touch "$work/back"
  wait_for "the CPU line of a counter that went back" cpu_line_is "CPU usage: 100%"
  cpu_line_stays_in_range
}

check_autolaunch_tryexec() {
  # The entry names the program for TryExec too, so that a desktop skips it once the program is
  # removed; an entry written before, without TryExec, still counts as set.
  local folder="$work/Mes programmes/\$HOME it's 100%"
  mkdir -p "$folder"
  cp "$program" "$folder/tavorix"
  program=$folder/tavorix
  local entry=$XDG_CONFIG_HOME/autostart/tavorix.desktop
  start_desktop_with_texts
  start_program
  find_window
  show_window
  pick_autolaunch
  wait_for "the autostart entry" test -f "$entry"
  grep -qxF "TryExec=$program" "$entry" || fail "no TryExec=$program in: $(cat "$entry")"
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
  close_program

  grep -v '^TryExec=' "$entry" >"$work/entry" && cp "$work/entry" "$entry"
  start_program
  find_window
  show_window
  pick_autolaunch
  wait_for "the entry without TryExec to be removed" bash -c "[[ ! -e '$entry' ]]"
  close_program
}

# A /proc/meminfo of the test's own: the machine's but for its MemAvailable figure (MB), written in
# place over the same number of bytes, since the program sees this very inode.
write_meminfo() {
  [[ -f $work/meminfo.machine ]] || cat /proc/meminfo >"$work/meminfo.machine"
  awk -v kib=$(($1 * 1024)) '/^MemAvailable:/ {printf "MemAvailable: %12d kB\n", kib; next} 1' \
    "$work/meminfo.machine" >"$work/meminfo.new"
  dd if="$work/meminfo.new" of="$work/meminfo" conv=notrunc status=none
}

icon_name() { xprop -id "$window" _NET_WM_ICON_NAME | sed -n 's/^[^"]*"\(.*\)"$/\1/p'; }
icon_name_is() { [[ $(icon_name) == "$1" ]]; }

check_icon_name_at_show() {
  # The window's icon name, which a task bar shows, is the title's from the moment the window is
  # shown, and follows it while it is; so it is after a hide and a show again.
  write_meminfo 300
  start_desktop_with_texts
  start_program_seeing /proc/meminfo "$work/meminfo" --
  find_window
  wait_for "the title of the test's figure" shows_text_beginning "Free Physical Memory: 300 / "
  show_window
  wait_for "the icon name at the first show" icon_name_is "Tavorix = 300 Mo"
  write_meminfo 310
  wait_for "the icon name to follow" icon_name_is "Tavorix = 310 Mo"
  # "&Hide", as the user would.
  xdotool key alt+h
  wait_for "the window hidden" is_unmapped "$window"
  write_meminfo 320
  wait_for "the memory line of the hidden window" shows_text_beginning "Free Physical Memory: 320 / "
  show_window
  wait_for "the icon name at the next show" icon_name_is "Tavorix = 320 Mo"
}

check_run_script() {
  # scripts/run, in a copy of the tree whose build and program are stand-ins: one line says where
  # the program runs and how to end it, then the program runs in the script's place.
  local tree=$work/tree
  mkdir -p "$tree/scripts" "$tree/build/linux" "$work/bin"
  cp "$(dirname "$0")/../../../scripts/run" "$(dirname "$0")/../../../scripts/packages.sh" \
    "$tree/scripts/"
  printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
  printf '#!/bin/sh\necho "the program, as $$"\n' >"$tree/build/linux/tavorix"
  chmod +x "$work/bin/cmake" "$tree/build/linux/tavorix"
  PATH=$work/bin:$PATH "$tree/scripts/run" >"$work/run.out" 2>"$work/stderr" & local run=$!
  local status=0
  wait "$run" || status=$?
  ((status == 0)) || fail "scripts/run ended with $status"
  mapfile -t said <"$work/run.out"
  ((${#said[@]} == 2)) || fail "scripts/run said: $(cat "$work/run.out")"
  [[ ${said[0]} == *"running in the tray"* && ${said[0]} == *Exit* && ${said[0]} == *Ctrl+C* ]] ||
    fail "the first line reads '${said[0]}'"
  [[ ${said[1]} == "the program, as $run" ]] || fail "the program did not run in its place: ${said[1]}"
}

e2e_main "$@"
