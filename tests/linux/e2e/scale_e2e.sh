#!/usr/bin/env bash
# End-to-end checks of how the window draws: the spin fields' arrows after a click into each
# field, the window at each scale of a table (its controls, read through the accessibility bus,
# inside the client area and placed as at scale 1), and the tray icon's sizes as a
# StatusNotifierItem host reads them and as a tall XEmbed tray shows it. Each check runs under an
# X server of its own. screenshot-scaled takes the README's picture of the window at scale 2
# (OUTPUT: a .png); a scale's check given OUTPUT leaves there the screen at that scale.
# usage: scale_e2e.sh --list | PROGRAM X_CLOSE_WINDOW CHECK [OUTPUT]
set -euo pipefail

source "$(dirname "$0")/e2e_common.sh"

# The window shown by a left click on the tray icon, on a screen of the size given.
show_from_tray() {
  start_x "${1:-1024x768}"
  start_window_manager
  start_tray_host
  show_window
}

# The program started in the tray, its window shown by a left click on the icon.
show_window() {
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

# Every figure of the window shown: the memory line and the CPU usage, read from the walk.
figures_shown() {
  read_tree controls >"$work/walk" &&
    grep -qE '	Free Physical Memory: [0-9,]+ / [0-9,]+ Mo	' "$work/walk" &&
    grep -qE '	CPU usage: [0-9]+%	' "$work/walk"
}

# The controls of the client area (W x H pixels, found by client_area) as the accessibility bus
# places them, one a line: path, role, name, x y w h in the screen's pixels from the client area's
# corner. Qt gives the places in its own units, which a scale factor makes larger than pixels:
# the unit is what the client area's width in pixels holds of its width on the bus, and the
# client area must then lie where its X window does.
controls_in_pixels() {
  wait_for "every figure of the window shown" figures_shown
  awk -F'\t' -v OFS='\t' -v size="$1" -v cx="$client_x" -v cy="$client_y" '
    function near(a, b) { return a - b <= 1 && b - a <= 1 }
    NR == 1 {
      split(size, s, "x")
      unit = s[1] / $6; left = $4; top = $5
      if (!near($4 * unit, cx) || !near($5 * unit, cy) || !near($7 * unit, s[2])) {
        print "the client area is on the bus at " $4 "," $5 " " $6 "x" $7 " in units of " unit \
          " px, on the screen at " cx "," cy " " size > "/dev/stderr"
        exit 1
      }
      next
    }
    { print $1, $2, $3, ($4 - left) * unit, ($5 - top) * unit, $6 * unit, $7 * unit }' "$work/walk"
}

# The window at the scale that SETTING gives (NAME=VALUE, an environment variable of Qt's, or
# RESOURCE:VALUE, an X resource merged on the check's own server), SCALE: its client area is the
# layout's 224 x 273 times the scale, each side rounded to the nearest pixel as Qt rounds a
# window's size in pixels (half up: 341.25 gives 341, 409.5 gives 410), the window on the screen,
# and each control read through the accessibility bus inside the client area, at SCALE times its
# place at scale 1, overlapping no control it did not overlap there.
window_at_scale() {
  local setting=$1 scale=$2 width height
  width=$(awk -v s="$scale" 'BEGIN {print int(224 * s + 0.5)}')
  height=$(awk -v s="$scale" 'BEGIN {print int(273 * s + 0.5)}')
  # Qt scales the whole window; nothing of it may be cut by the window's own size or the screen's.
  start_x 2048x1536
  start_window_manager
  start_tray_host
  start_accessibility_bus
  # The walk at scale 1 first, on the server as it starts, whatever scale the caller's
  # environment asks for.
  unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_SCALE_FACTOR_ROUNDING_POLICY QT_FONT_DPI \
    QT_ENABLE_HIGHDPI_SCALING QT_USE_PHYSICAL_DPI
  show_window
  client_area 224x273
  controls_in_pixels 224x273 >"$work/scale-1" || fail "the walk at scale 1 is not on the screen"
  kill "$program_pid"
  expect_exit 0 "ended by TERM at scale 1"
  if [[ $setting == *=* ]]; then
    export "${setting?}"
  else
    xrdb -merge <<<"$setting" || fail "xrdb could not merge $setting"
  fi
  show_window
  client_area "${width}x$height"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  ((WIDTH == width && HEIGHT > height)) || fail "window is $WIDTH x $HEIGHT with $setting"
  ((X >= 0 && Y >= 0 && X + WIDTH <= 2048 && Y + HEIGHT <= 1536)) ||
    fail "the window at $X,$Y runs off the screen with $setting"
  controls_in_pixels "${width}x$height" >"$work/scaled" ||
    fail "the walk with $setting is not on the screen"
  if [[ -n $output ]]; then import -window root "$output"; fi
  local verdict
  verdict=$(awk -F'\t' -v s="$scale" -v width="$width" -v height="$height" '
    # Whether the boxes of a and b share more than slack pixels each way.
    function meet(x, y, w, h, a, b, slack) {
      return x[a] + slack < x[b] + w[b] && x[b] + slack < x[a] + w[a] &&
        y[a] + slack < y[b] + h[b] && y[b] + slack < y[a] + h[a]
    }
    # Two pixels either way at every scale: the bus gives whole units, exact times the unit, and
    # where a Qt gives pixels instead each edge is rounded by half a pixel, so that a place from
    # the corner of the client area or a size is off by one at most, however large the scale.
    function off(a, b) { return a - b > 2 || b - a > 2 }
    FILENAME ~ /scale-1$/ { role1[$1] = $2; text1[$1] = $3; x1[$1] = $4; y1[$1] = $5; w1[$1] = $6; h1[$1] = $7; next }
    { n++; path[n] = $1; role[$1] = $2; text[$1] = $3; x[$1] = $4; y[$1] = $5; w[$1] = $6; h[$1] = $7 }
    END {
      for (p in role1) listed++
      if (listed != n) print "the walk shows " n " controls scaled and " listed " at scale 1"
      for (i = 1; i <= n; i++) {
        p = path[i]
        what = role[p] " \"" text[p] "\" (" p ")"
        at = x[p] "," y[p] " " w[p] "x" h[p]
        if (x[p] < 0 || y[p] < 0 || x[p] + w[p] > width || y[p] + h[p] > height)
          print what " at " at " runs out of the " width "x" height " client area"
        if (!(p in role1)) { print what " is not in the walk at scale 1"; continue }
        if (role1[p] != role[p]) { print what " is a " role1[p] " at scale 1"; continue }
        # A text that changed between the walks (a figure) may change its width.
        if (off(x[p], s * x1[p]) || off(y[p], s * y1[p]) || off(h[p], s * h1[p]) ||
            (text1[p] == text[p] && off(w[p], s * w1[p])))
          print what " is at " at ", at scale 1 at " x1[p] "," y1[p] " " w1[p] "x" h1[p]
      }
      for (i = 1; i <= n; i++)
        for (j = i + 1; j <= n; j++) {
          p = path[i]; q = path[j]
          if (meet(x, y, w, h, p, q, 2) && (p in role1) && (q in role1) &&
              !meet(x1, y1, w1, h1, p, q, 0))
            print role[p] " \"" text[p] "\" and " role[q] " \"" text[q] "\" overlap scaled only"
        }
    }' "$work/scale-1" "$work/scaled")
  [[ -z $verdict ]] || fail "with $setting (scale $scale):"$'\n'"$verdict"
  kill -0 "$program_pid" || fail "the program ended"
}

# The scales of the window checked, one case a line: how the scale is set, and the scale. Xft.dpi
# is the desktop's font resolution, which Qt 6 takes for the screen's scale (192 / 96).
check_scaled_125_percent() { window_at_scale QT_SCALE_FACTOR=1.25 1.25; }
check_scaled_150_percent() { window_at_scale QT_SCALE_FACTOR=1.5 1.5; }
check_scaled_twice() { window_at_scale QT_SCALE_FACTOR=2 2; }
check_screen_scaled_twice() { window_at_scale QT_SCREEN_SCALE_FACTORS=2 2; }
check_xft_dpi_192() { window_at_scale Xft.dpi:192 2; }

# The README's picture of the window at twice the scale, its frame included.
picture_screenshot_scaled() {
  export QT_SCALE_FACTOR=2
  show_from_tray 2048x1536
  sleep 2.5 # two status and CPU ticks: every figure is shown
  local info left right top bottom x y width height
  info=$(xwininfo -id "$window")
  x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
  width=$(awk '/Width:/ {print $2}' <<<"$info")
  height=$(awk '/Height:/ {print $2}' <<<"$info")
  # The window manager's frame around it.
  IFS=', ' read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | cut -d= -f2)
  import -window root -crop \
    "$((left + width + right))x$((top + height + bottom))+$((x - left))+$((y - top))" "$output"
}

# The quit picture of the shown pop-up menu held against the program's own drawing at the side,
# laid over the menu's colour beside it: what differs by more than blending rounds, as a verdict
# on stdout, false then. The picture on the screen is the lowest run of rows holding its red (the
# last item's, below the dial of "&Optimize"), and the drawing is placed by its own red.
quit_picture_matches() {
  local side=$1 id
  id=$(popup_window) || {
    echo "no menu is shown"
    return 1
  }
  eval "$(xdotool getwindowgeometry --shell "$id")"
  "$(dirname "$close_window")/quit_picture" "$side" >"$work/quit-drawn"
  pixels_of "$X" "$Y" "$WIDTH" "$HEIGHT" >"$work/menu-pixels"
  awk -v side="$side" -F'[(),: ]+' '
    function red(r, g, b) { return r >= 192 && g < 80 && b < 80 }
    FILENAME ~ /quit-drawn$/ { split($0, v, " "); dr[n] = v[1]; dg[n] = v[2]; db[n] = v[3]; da[n] = v[4]; n++; next }
    { sr[$1, $2] = $3; sg[$1, $2] = $4; sb[$1, $2] = $5; if ($1 + 1 > w) w = $1 + 1; if ($2 + 1 > h) h = $2 + 1 }
    END {
      if (n != side * side) { print "the drawing has " n " pixels"; exit 1 }
      top = -1
      for (y = h - 1; y >= 0; y--) {
        found = 0
        for (x = 0; x < w; x++) {
          if (!red(sr[x, y], sg[x, y], sb[x, y])) continue
          found = 1
          if (left == "" || x < left) left = x
        }
        if (found) { top = y; if (bottom == "") bottom = y } else if (top >= 0) break
      }
      if (top < 0) { print "the menu shows no red picture"; exit 1 }
      # Beside the circle at its widest, left of its smoothed edge: the menu itself.
      bx = left - 3; by = int((top + bottom) / 2)
      br = sr[bx, by]; bg = sg[bx, by]; bb = sb[bx, by]
      dl = side; dt = side
      for (p = 0; p < n; p++) {
        cr[p] = int((dr[p] * da[p] + br * (255 - da[p])) / 255 + 0.5)
        cg[p] = int((dg[p] * da[p] + bg * (255 - da[p])) / 255 + 0.5)
        cb[p] = int((db[p] * da[p] + bb * (255 - da[p])) / 255 + 0.5)
        if (!red(cr[p], cg[p], cb[p])) continue
        if (p % side < dl) dl = p % side
        if (int(p / side) < dt) dt = int(p / side)
      }
      ox = left - dl; oy = top - dt
      for (p = 0; p < n; p++) {
        x = ox + p % side; y = oy + int(p / side)
        if (!((x, y) in sr)) { print "the picture runs off the menu"; exit 1 }
        d = sr[x, y] - cr[p]; if (d < 0) d = -d; if (d > worst) worst = d
        d = sg[x, y] - cg[p]; if (d < 0) d = -d; if (d > worst) worst = d
        d = sb[x, y] - cb[p]; if (d < 0) d = -d; if (d > worst) worst = d
        if (worst > 12 && off == 0) off = x - ox "," y - oy
      }
      if (worst > 12) { print "differs from the drawing at " side " px by up to " worst " (first at " off ")"; exit 1 }
    }' "$work/quit-drawn" "$work/menu-pixels"
}

check_menu_pictures_scaled() {
  # Qt takes a menu's pictures at the style's small-icon size times the pixel ratio: 32 px here.
  export QT_SCALE_FACTOR=2
  start_x 2048x1536
  start_window_manager
  start_tray_host
  start_in_tray
  open_popup
  local n verdict
  for ((n = 0; n < 50; n++)); do
    verdict=$(quit_picture_matches 32) && break
    sleep 0.1
  done
  [[ -z $verdict ]] || fail "the menu's quit picture $verdict"
  if [[ -n $output ]]; then
    eval "$(xdotool getwindowgeometry --shell "$(popup_window)")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$output"
  fi
  kill -0 "$program_pid" || fail "the program ended"
}

# A square picture (one colour a line, row by row, on stdin) of the side given, judged drawn at its
# size: what differs from its corner's colour spans half its side or more each way (a smaller
# picture is not centred in it), and a picture stepped up from one of 16 px is made of equal 3 x 3
# blocks (at 48 px), so some block must hold two colours.
drawn_at_size() {
  awk -v side="$1" '
    { colour[NR - 1] = $1; seen[$1] = 1 }
    END {
      if (NR != side * side) { print "has " NR " pixels, not " side " x " side; exit 1 }
      for (c in seen) colours++
      if (colours < 2) { print "is one colour"; exit 1 }
      left = side; top = side; right = -1; bottom = -1
      for (p = 0; p < NR; p++) {
        if (colour[p] == colour[0]) continue
        x = p % side; y = int(p / side)
        if (x < left) left = x
        if (x > right) right = x
        if (y < top) top = y
        if (y > bottom) bottom = y
      }
      if (2 * (right - left + 1) < side || 2 * (bottom - top + 1) < side) {
        print "spans only " right - left + 1 " x " bottom - top + 1 " of its pixels"; exit 1
      }
      for (by = 0; by + 3 <= side; by += 3)
        for (bx = 0; bx + 3 <= side; bx += 3) {
          first = colour[by * side + bx]
          for (y = by; y < by + 3; y++)
            for (x = bx; x < bx + 3; x++)
              if (colour[y * side + x] != first) mixed++
        }
      if (mixed == 0) { print "is made of 3 x 3 blocks: a 16 px picture stepped up"; exit 1 }
    }'
}

# The status notifier item's IconPixmap, one picture a file in $work/pixmaps/SIDE (a colour a
# line), the sides in the order given on stdout.
read_icon_pixmaps() {
  rm -rf "$work/pixmaps"
  mkdir -p "$work/pixmaps"
  busctl --user get-property "$item" /StatusNotifierItem org.kde.StatusNotifierItem IconPixmap |
    awk -v into="$work/pixmaps" '
      { for (i = 1; i <= NF; i++) field[++n] = $i }
      END {
        at = 3 # past the signature and the count
        for (k = 0; k < field[2]; k++) {
          w = field[at]; h = field[at + 1]; bytes = field[at + 2]; at += 3
          print w "x" h
          file = into "/" w
          for (p = 0; p < bytes; p += 4) {
            printf "%02x%02x%02x%02x\n", field[at + p], field[at + p + 1], field[at + p + 2], field[at + p + 3] > file
          }
          close(file)
          at += bytes
        }
      }'
}

tray_item() {
  busctl --user get-property org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems | grep -o ':[0-9.]*' | grep .
}

check_tray_sizes_status_notifier() {
  stand_in=$(dirname "$close_window")/session_stand_in
  start_x
  start_session_services
  start_program
  find_window
  wait_for "the tray item" tray_item
  item=$(tray_item)
  sleep 1.5 # a status tick: the free memory's figure shows
  local sizes side verdict
  sizes=$(read_icon_pixmaps | sort -t x -n | tr '\n' ' ')
  [[ $sizes == "16x16 22x22 24x24 32x32 48x48 64x64 " ]] ||
    fail "the item offers the sizes $sizes"
  for side in 16 22 24 32 48 64; do
    verdict=$(drawn_at_size "$side" <"$work/pixmaps/$side") ||
      fail "the item's $side px picture $verdict"
  done
  kill -0 "$program_pid" || fail "the program ended"
}

# XFCE's panel, 52 px tall, with its tray plugin alone drawing icons of 48 px, on a bus of its own.
start_tall_panel() {
  local channel=$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml
  mkdir -p "$channel"
  sed -e 's/name="size" type="uint" value="30"/name="size" type="uint" value="52"/' \
    -e 's|<property name="plugin-1" type="string" value="systray"/>|<property name="plugin-1" type="string" value="systray"><property name="icon-size" type="int" value="48"/><property name="square-icons" type="bool" value="true"/></property>|' \
    "$(dirname "$0")/xfce4-panel.xml" >"$channel/xfce4-panel.xml"
  dbus-daemon --session --nofork --address="unix:path=$work/bus" >/dev/null 2>&1 &
  started+=($!)
  wait_for "the session bus" test -S "$work/bus"
  DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus" xfce4-panel --disable-wm-check >"$work/panel.log" 2>&1 &
  started+=($!)
  wait_for "the panel's tray plugin" search_windows --classname '^wrapper-2.0$'
}

# The program's window docked in the panel: a shown window of its own near the screen's top.
docked_icon() {
  local id info top
  for id in $(search_windows --onlyvisible --pid "$program_pid"); do
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    ((top < 52)) && echo "$id" && return 0
  done
  return 1
}

check_tray_tall_xembed() {
  # A tray of 48 px icons shows the picture drawn at 48, not the 16 px one stepped up.
  start_x_desktop
  start_tall_panel
  # A bus address that leads nowhere: Qt docks the icon by XEmbed.
  DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus start_program "$program"
  wait_for "the icon docked in the panel" docked_icon
  icon=$(docked_icon)
  sleep 1.5 # a status tick: the free memory's figure shows
  eval "$(xdotool getwindowgeometry --shell "$icon")"
  ((WIDTH == 48 && HEIGHT == 48)) || fail "the tray icon is $WIDTH x $HEIGHT in a tray of 48"
  local verdict
  verdict=$(import -window root -crop "48x48+${X}+${Y}" -depth 8 txt:- 2>/dev/null | tail -n +2 |
    awk '{print $3}' | drawn_at_size 48) || fail "the tray's 48 px picture $verdict"
  if [[ -n $output ]]; then import -window root -crop "120x52+0+0" "$output/tray-48.png"; fi
  kill -0 "$program_pid" || fail "the program ended"
}

e2e_main "$@"
