# The Debian packages the project needs, and a function that installs the missing ones.
# Sourced by scripts/run and scripts/test.

# To build and run the Linux program (the preset configures its tests too, hence googletest).
RUN_PACKAGES=(cmake ninja-build g++ qt6-base-dev libgl-dev libxcb1-dev fonts-liberation xdg-utils
  googletest)

# To build every preset and run every test: the Windows cross build and Wine, a display server,
# a window manager and a tray host for the end-to-end tests, clang's fuzzer.
TEST_PACKAGES=("${RUN_PACKAGES[@]}" libgtest-dev libgmock-dev libbenchmark-dev
  g++-mingw-w64-x86-64 wine wine64 xvfb xauth xdotool x11-utils openbox trayer
  clang libclang-rt-14-dev desktop-file-utils imagemagick)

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
