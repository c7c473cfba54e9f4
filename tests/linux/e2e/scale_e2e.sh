#!/usr/bin/env bash
# End-to-end checks of how the window draws: the spin fields' arrows after a click into each
# field, and the window at twice the scale. Each check runs under an X server of its own.
# usage: scale_e2e.sh --list | PROGRAM X_CLOSE_WINDOW CHECK
set -euo pipefail

source "$(dirname "$0")/e2e_common.sh"

# The window shown by a left click on the tray icon, on a screen of the size given.
show_from_tray() {
  start_x "${1:-1024x768}"
  start_window_manager
  start_tray_host
  start_in_tray
  click_icon "$icon" 1
  wait_for "the window shown by a left click" is_mapped "$window"
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
}

# The client area's window (W x H) below the menu bar, and its place on the screen.
client_area() {
  client=$(xwininfo -id "$window" -children | awk -v size=" $1+0+" 'index($0, size) {print $1; exit}')
  [[ -n $client ]] || fail "no client area of $1: $(xwininfo -id "$window" -children | tr '\n' ' ')"
  local info
  info=$(xwininfo -id "$client")
  client_x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  client_y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
}

# The screen's pixels of a rectangle (X Y W H), one line each.
pixels_of() { import -window root -crop "${3}x${4}+${1}+${2}" -depth 8 txt:- 2>/dev/null | tail -n +2; }

check_spin_arrows() {
  show_from_tray
  sleep 1.5 # the first status tick lays the labels out
  client_area 224x273
  # Each field's place and width in the client area (Panel1 at 3,0, Panel2 at 3,152). Its arrows
  # stand in its right 15 pixels inside its frame; the pixels read are theirs, one in from their
  # rounded corners, since the frame around them takes the focus colour.
  local field x y width before after n changed ink
  for field in 153,34,40 53,74,40 153,74,40 53,114,40 153,114,40 153,202,41; do
    IFS=, read -r x y width <<<"$field"
    before=$(pixels_of $((client_x + x + width - 16)) $((client_y + y + 3)) 13 16)
    # The arrows draw dark triangles on the button face (151 grey in Fusion, the arrows 90).
    ink=$(awk -F'[(),]' '$3 + $4 + $5 < 330 {n++} END {print n + 0}' <<<"$before")
    ((ink >= 6)) || fail "the arrows of the field at $x,$y show $ink dark pixels before the click"
    xdotool mousemove $((client_x + x + 6)) $((client_y + y + 11)) click 1
    # Over a second, the caret shown and hidden.
    for ((n = 0; n < 6; n++)); do
      sleep 0.2
      after=$(pixels_of $((client_x + x + width - 16)) $((client_y + y + 3)) 13 16)
      changed=$(diff <(echo "$before") <(echo "$after") | grep -c '^>' || true)
      ((changed == 0)) ||
        fail "$changed pixels of the arrows of the field at $x,$y changed after a click into it"
    done
  done
  kill -0 "$program_pid" || fail "the program ended"
}

check_scaled_twice() {
  # Qt scales the whole window; nothing of it may be cut by the window's own size.
  export QT_SCALE_FACTOR=2
  show_from_tray 2048x1536
  sleep 2.5 # two status and CPU ticks: every figure is shown
  client_area 448x546
  eval "$(xdotool getwindowgeometry --shell "$window")"
  ((WIDTH == 448 && HEIGHT > 546)) || fail "window is $WIDTH x $HEIGHT at scale 2"
  ((X + WIDTH <= 2048 && Y + HEIGHT <= 1536)) || fail "the window at $X,$Y runs off the screen"
  # Each child of the client area lies inside it.
  local child geometry w h cx cy
  while read -r child geometry; do
    IFS='x+' read -r w h cx cy <<<"$geometry"
    ((cx >= 0 && cy >= 0 && cx + w <= 448 && cy + h <= 546)) ||
      fail "a control at $geometry lies outside the client area"
  done < <(xwininfo -id "$client" -children | awk '/^ +0x/ {for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+$/) print $1, $i}')
  kill -0 "$program_pid" || fail "the program ended"
}

e2e_main "$@"
