#!/usr/bin/env bash
# Installs the Debian packages that are missing, and nothing when all are present:
#   setup.sh          what the build, the test suites, the packages and the Windows build need (./test)
#   setup.sh --play   what building the game and playing it need, no more (./run)
#   setup.sh --list [--play]   prints those packages, one a line, and installs nothing
set -euo pipefail

list=
play=
for arg in "$@"; do
  case "$arg" in
    --list) list=1 ;;
    --play) play=1 ;;
    *) echo "usage: setup.sh [--list] [--play]" >&2; exit 2 ;;
  esac
done

# Building the game (the play preset) and playing it.
play_packages=(
  cmake ninja-build g++ pkg-config qt6-base-dev libxcb1-dev libxcb-shape0-dev libxcb-randr0-dev
  libxcb-screensaver0-dev  # the server's screen-saver state, so the game never shows over a locked screen
  imagemagick  # convert: the icons in each size, made from the picture without smoothing
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-liberation  # the game's fonts
  gettext  # msgfmt: the catalogues of the game's translations (xgettext checks them in the suites)
)
# What the suites, the benchmarks, the packages and the Windows build add.
test_packages=(
  libgtest-dev libbenchmark-dev libxcb-xfixes0-dev
  dpkg-dev file lintian nsis  # cpack's .deb (dependencies from dpkg-shlibdeps) and its check; the Windows installer
  xvfb xauth xdotool x11-utils x11-xserver-utils dbus-daemon
  openbox fluxbox icewm xfwm4 metacity i3-wm  # the desktops the end-to-end game runs on (with xcompmgr below)
  picom marco muffin  # compositing managers the game must show cut to its shapes under (picom beside openbox; marco and muffin compositing themselves)
  mate-settings-daemon-common cinnamon-settings-daemon  # the settings schemas marco and muffin end without
  weston mutter xwayland sway grim cage  # Wayland compositors through XWayland, and grim for sway's own screenshots
  kwin-x11 kwin-wayland  # KDE Plasma's compositor, as an X11 manager and through XWayland
  xscreensaver i3lock fvwm twm  # screen lockers and older window managers the game must live beside
  appstream desktop-file-utils diffoscope-minimal  # the packages' metadata checks, and what differs between two builds
  xrestop xcompmgr stress-ng  # the benchmarks: X server pixmap bytes per client, a compositor to measure under, a loaded machine
  locales  # the locales the game is played in by the suites (generated below)
  # The Windows build: mingw-w64 with posix threads, GoogleTest's sources to
  # build with it, and wine (64-bit only) with the X libraries it only recommends.
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest
  wine wine64 libxcursor1 libxrender1 libxrandr2 libxi6 libxinerama1 libxfixes3 libxcomposite1 fonts-wine
)

packages=("${play_packages[@]}")
[ -n "$play" ] || packages+=("${test_packages[@]}")
if [ -n "$list" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# The game in English and in Japanese: gettext translates only in a locale
# that setlocale accepts.
# The suites play it in both; a player's own locale is the player's.
locales=(en_US.UTF-8 ja_JP.UTF-8)
[ -z "$play" ] || locales=()
missing_locales=()
for l in "${locales[@]}"; do
  locale -a 2>/dev/null | grep -qix "${l/UTF-8/utf8}" || missing_locales+=("$l")
done

[ ${#missing[@]} -eq 0 ] && [ ${#missing_locales[@]} -eq 0 ] && exit 0

[ ${#missing[@]} -eq 0 ] || echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "error: packages missing (${missing[*]}) and neither root nor sudo is available" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
for l in "${missing_locales[@]}"; do
  echo "Generating the locale $l"
  "${as_root[@]}" sed -i "s/^# *\($l UTF-8\)/\1/" /etc/locale.gen
  grep -qx "$l UTF-8" /etc/locale.gen || echo "$l UTF-8" | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
done
[ ${#missing_locales[@]} -eq 0 ] || "${as_root[@]}" locale-gen
