#!/usr/bin/env bash
# End-to-end checks of what a screen reader reads of the Linux program through AT-SPI, of the
# focus marks a keyboard user sees, and of the window's contrast under light and dark desktop
# themes. Each check has its own display, session bus and accessibility bus.
# usage: a11y_e2e.sh --list | PROGRAM X_CLOSE_WINDOW CHECK
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/e2e_common.sh"

prepare_check() {
  mkdir -m 700 "$work/config"
}

# The program on a display with a window manager and trayer, its window shown by a click on the
# icon and found on the accessibility bus.
start_shown() {
  start_desktop
  start_accessibility_bus
  start_in_tray
  click_icon "$icon" 1
  wait_for "the window on the accessibility bus" read_tree places "push button"
  wait_for "the memory line" read_tree total
  # Nothing hovered: the links at rest.
  xdotool mousemove 1000 700
}

# The amount fields end at the machine's total as the window shows it.
check_fields() {
  start_shown
  local total
  total=$(read_tree total)
  local expected
  expected=$(printf '%s\n' \
    "Memory alarm Level	1	0	$total" \
    "Memory to optimize on alarm level	10	1	$total" \
    "Memory to optimize by click on 'Optimize'	10	1	$total" \
    "Memory to optimize regularly	10	1	$total" \
    "Interval between two optimizations	5	0	60" \
    "CPU usage alarm level	40	0	100" | sort)
  local seen
  seen=$(read_tree fields | sort)
  [[ $seen == "$expected" ]] || fail "the fields read:"$'\n'"$seen"$'\n'"expected:"$'\n'"$expected"
  # No arrow, edit or unnamed button beside them.
  read_tree places "push button" "text" | awk -F'\t' '$2 == ""' | grep -q . &&
    fail "unnamed buttons or texts: $(read_tree places "push button" text)"
  # The value follows a step asked for through the bus, which the field announces, and one by the
  # keyboard.
  local announced
  announced=$(read_tree heard "spin button" "Interval between two optimizations" Increase)
  [[ $announced == 6 ]] || fail "the step to 6 was announced as '$announced'"
  read_tree fields >"$work/fields"
  grep -qx 'Interval between two optimizations	6	0	60' "$work/fields" ||
    fail "the fields read after the step: $(cat "$work/fields")"
  local place
  place=($(read_tree places "spin button" | awk -F'\t' '$2 == "CPU usage alarm level" {print $3, $4, $5, $6}'))
  xdotool mousemove $((place[0] + 8)) $((place[1] + place[3] / 2)) click 1
  wait_for "the CPU field focused" bash -c "${reader[*]@Q} focused | grep -q 'CPU usage alarm level'"
  xdotool key End BackSpace BackSpace 5 5
  wait_for "the CPU level typed as 55" bash -c \
    "${reader[*]@Q} fields | grep -qx 'CPU usage alarm level	55	0	100'"
}

# The links are links, out of the Tab order, and their action opens them as a click does.
check_links() {
  # A stand-in for the desktop's opener, first on the path: it writes down what it was given.
  mkdir "$work/bin"
  printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
  chmod +x "$work/bin/xdg-open"
  export PATH="$work/bin:$PATH"
  start_shown
  local seen
  seen=$(read_tree links | sort)
  [[ $seen == $'http://www.corvane.example/\tPress\ntavorix@corvane.example\tPress' ]] ||
    fail "the links read: $seen"
  read_tree act link "http://www.corvane.example/" Press
  wait_for "the website handed to xdg-open" test -s "$work/opened"
  read_tree act link "tavorix@corvane.example" Press
  wait_for "the address handed to xdg-open" bash -c "(( \$(wc -l <'$work/opened') == 2 ))"
  [[ $(cat "$work/opened") == $'http://www.corvane.example/\nmailto:tavorix@corvane.example' ]] ||
    fail "xdg-open was given: $(cat "$work/opened")"
  kill -0 "$program_pid" || fail "the program ended"
}

# The program's own pop-up is in the tree while it is open, its check items as check boxes that
# say whether they are checked; one chosen through the bus loses its mark.
check_tray_menu() {
  start_shown
  click_icon "$icon" 3
  wait_for "the pop-up in the tree" read_tree popup
  local expected=$'menu item\tMaximize\t-\ncheck box\tEnabled\tchecked\nmenu item\tRestart Windows\t-
separator\t\t-\nmenu item\tOptimize\t-\ncheck box\tOptimize regularly\tchecked
check box\tOptimize at alarm level\tchecked\nseparator\t\t-\nmenu item\tExit\t-'
  local seen
  seen=$(read_tree popup)
  [[ $seen == "$expected" ]] || fail "the pop-up reads:"$'\n'"$seen"
  read_tree act "check box" "Optimize regularly" Press
  wait_for "the pop-up closed" bash -c "! ${reader[*]@Q} popup"
  # A press that comes while the closing menu still holds the pointer goes to it.
  sleep 1
  click_icon "$icon" 3
  wait_for "the pop-up open again" read_tree popup
  seen=$(read_tree popup)
  [[ $seen == "${expected/regularly$'\t'checked/regularly$'\t'-}" ]] ||
    fail "after the choice the pop-up reads:"$'\n'"$seen"
  xdotool key Escape
}

# Something other than the stop given has the focus.
focus_moved_from() {
  local now
  now=$(read_tree focused) && [[ $now != "$1" ]]
}

# Tab visits every button, check box and field (no link) and each draws a mark while it has the
# focus: its box differs from the same box when the next stop has the focus. A field's box is
# compared on its frame only, where its caret never blinks.
check_focus_marks() {
  start_shown
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  local stops=() boxes=() first='' stop
  stop=$(read_tree focused) || stop=''
  for ((i = 0; i < 20; i++)); do
    xdotool key Tab
    # The focus goes on once the program has taken the key, later on a busy machine.
    wait_for "the focus to leave '$stop' after $((i + 1)) Tabs" focus_moved_from "$stop"
    stop=$(read_tree focused) || fail "nothing has the focus after $((i + 1)) Tabs"
    sleep 0.3 # the marks of both stops painted
    [[ ${stop%%	*} != link ]] || fail "a link took the focus: $stop"
    [[ $stop == "$first" ]] && break
    [[ -n $first ]] || first=$stop
    import -window root -depth 8 "$work/stop-${#stops[@]}.ppm"
    stops+=("$stop")
  done
  local count=${#stops[@]}
  (( count == 12 )) || fail "Tab visited $count stops: $(printf '%s; ' "${stops[@]}")"
  local n next role name x y w h inset changed
  for ((n = 0; n < count; n++)); do
    next=$(((n + 1) % count))
    IFS=$'\t' read -r role name x y w h <<<"${stops[n]}"
    [[ $role == "push button" || $role == "check box" || $role == "spin button" ]] ||
      fail "Tab stopped on a $role: $name"
    # A field is compared on its frame only.
    inset=0
    [[ $role == "spin button" ]] && inset=4
    changed=$(read_tree differ "$work/stop-$n.ppm" "$work/stop-$next.ppm" $((x - 2)) $((y - 2)) \
      $((w + 4)) $((h + 4)) "$inset")
    (( changed >= 8 )) || fail "no focus mark on the $role '$name' ($changed pixels differ)"
  done
}

# Every field's digits, button caption and link at rest stand at 4.5:1 or more.
measure_contrast() {
  start_shown
  import -window root -depth 8 "$work/shot.ppm"
  local role
  for role in "spin button" "push button" link; do
    read_tree contrast "$work/shot.ppm" "$role" >>"$work/contrast"
  done
  (( $(wc -l <"$work/contrast") == 10 )) || fail "measured: $(cat "$work/contrast")"
  awk -F'\t' '$3 < 4.5' "$work/contrast" | grep . &&
    fail "texts below 4.5:1 ($check):"$'\n'"$(cat "$work/contrast")"
  return 0
}

check_contrast_light() { measure_contrast; }

check_contrast_adwaita_dark() {
  export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
  measure_contrast
}

# Fusion with the dark palette of qt6ct's "darker" scheme.
check_contrast_fusion_dark() {
  mkdir -p "$XDG_CONFIG_HOME/qt6ct"
  printf '[Appearance]\ncustom_palette=true\ncolor_scheme_path=%s\nstyle=Fusion\n' \
    /usr/share/qt6ct/colors/darker.conf >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf"
  export QT_QPA_PLATFORMTHEME=qt6ct
  measure_contrast
}

e2e_main "$@"
