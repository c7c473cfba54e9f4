#!/usr/bin/env bash
# Checks the Debian package as a user's machine takes it: what lintian says of it, its files
# unpacked into a throw-away root with the program started from there, its desktop entry.
# usage: deb_check.sh PACKAGE.deb lintian|installed|desktop-entry PROGRAM_E2E X_CLOSE_WINDOW
set -euo pipefail

deb=$1
check=$2
program_e2e=$3
close_window=$4

fail() {
  echo "FAIL (package $check): $*" >&2
  exit 1
}
[[ -f $deb ]] || fail "no package $deb (cmake --build --preset linux --target package makes it)"

root=$(mktemp -d /tmp/tavorix-deb.XXXXXX)
trap 'rm -rf "$root"' EXIT

case $check in
  lintian)
    # The package knowingly carries no tag of these levels: any error or warning fails.
    report=$(lintian --fail-on error,warning --display-level '>=warning' "$deb" 2>&1) ||
      fail "lintian: $report"
    ! grep -E '^[EW]: ' <<<"$report" || fail "lintian reports the lines above"
    ;;

  installed)
    dpkg-deb -x "$deb" "$root"
    for file in usr/bin/tavorix usr/share/applications/tavorix.desktop \
      usr/share/man/man1/tavorix.1.gz usr/share/doc/tavorix/copyright \
      usr/share/doc/tavorix/changelog.gz; do
      [[ -s $root/$file ]] || fail "no /$file"
    done
    for size in 16 22 24 32 48 64 256; do
      icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/tavorix.png
      [[ $(identify -format '%w x %h' "$icon") == "$size x $size" ]] || fail "no $size px icon"
    done
    [[ $(dpkg-deb -f "$deb" Section) == utils ]] || fail "section is not utils"
    dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' ||
      fail "the dependencies were not computed: $(dpkg-deb -f "$deb" Depends)"
    dpkg-deb -f "$deb" Depends | grep -Eq '(^|, )qt6-wayland(,|$)' ||
      fail "Qt's Wayland platform is not a dependency: $(dpkg-deb -f "$deb" Depends)"
    # The program from the unpacked tree: created hidden, its icon docked in the tray.
    "$program_e2e" "$root/usr/bin/tavorix" "$close_window" hidden-window
    "$program_e2e" "$root/usr/bin/tavorix" "$close_window" tray
    ;;

  desktop-entry)
    dpkg-deb -x "$deb" "$root"
    entry=$root/usr/share/applications/tavorix.desktop
    desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry"
    grep -qx 'Exec=/usr/bin/tavorix' "$entry" || fail "Exec does not name /usr/bin/tavorix"
    grep -qx 'Icon=tavorix' "$entry" || fail "Icon is not the installed tavorix icon"
    ;;

  *)
    echo "unknown check: $check" >&2
    exit 2
    ;;
esac
echo "PASS (package $check)"
