#!/usr/bin/env bash
# Installs the Debian packages the build and the test suite need, and nothing when all are present.
set -euo pipefail

packages=(
  cmake ninja-build g++ libgtest-dev libbenchmark-dev qt6-base-dev libxcb1-dev libxcb-shape0-dev libxcb-xfixes0-dev libxcb-randr0-dev pkg-config
  dpkg-dev file lintian nsis  # cpack's .deb (dependencies from dpkg-shlibdeps) and its check; the Windows installer
  xvfb xauth xdotool x11-utils x11-xserver-utils dbus-daemon
  openbox fluxbox icewm xfwm4 metacity i3-wm  # the desktops the end-to-end game runs on (with xcompmgr below)
  picom marco muffin  # compositing managers the game must show cut to its shapes under (picom beside openbox; marco and muffin compositing themselves)
  mate-settings-daemon-common cinnamon-settings-daemon  # the settings schemas marco and muffin end without
  weston mutter xwayland sway grim cage  # Wayland compositors through XWayland, and grim for sway's own screenshots
  kwin-x11 kwin-wayland  # KDE Plasma's compositor, as an X11 manager and through XWayland
  xscreensaver i3lock fvwm twm  # screen lockers and older window managers the game must live beside
  libxcb-screensaver0-dev  # the server's screen-saver state, so the game never shows over a locked screen
  appstream desktop-file-utils diffoscope-minimal  # the packages' metadata checks, and what differs between two builds
  imagemagick  # import and convert, for looking at the screen by hand
  xrestop xcompmgr stress-ng  # the benchmarks: X server pixmap bytes per client, a compositor to measure under, a loaded machine
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-liberation
  # The Windows build: mingw-w64 with posix threads, GoogleTest's sources to
  # build with it, and wine (64-bit only) with the X libraries it only recommends.
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest
  wine wine64 libxcursor1 libxrender1 libxrandr2 libxi6 libxinerama1 libxfixes3 libxcomposite1 fonts-wine
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "error: packages missing (${missing[*]}) and neither root nor sudo is available" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
