# The Debian packages the project needs, and a function that installs the missing ones.
# Sourced by scripts/run and scripts/test.

# To build and run the Linux program (configured without its tests), on X11 or natively on Wayland.
RUN_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-wayland libgl-dev libxcb1-dev fonts-liberation
  xdg-utils zlib1g-dev)

# To build every preset and run every test: the test framework, the Windows cross build and Wine, a
# display server, a window manager and tray hosts for the end-to-end tests (XFCE's panel; sway
# with waybar, headless), xrdb for a screen's Xft.dpi, clang's fuzzer, and what makes and checks the
# packages.
TEST_PACKAGES=("${RUN_PACKAGES[@]}" googletest libgtest-dev libgmock-dev libbenchmark-dev
  g++-mingw-w64-x86-64 wine wine64 xvfb xauth xdotool x11-utils x11-xserver-utils openbox trayer
  xfce4-panel xfconf sway waybar dbus-daemon dbus-bin systemd python3
  clang libclang-rt-14-dev desktop-file-utils imagemagick dpkg-dev lintian unzip gnuplot-nox
  at-spi2-core python3-gi gir1.2-atspi-2.0 qt6-gtk-platformtheme gnome-themes-extra qt6ct
  gnome-shell gnome-shell-extension-appindicator python3-dbusmock)

install_missing() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
}
