#!/usr/bin/env bash
# One game through XWayland on a Wayland compositor with no screen (sway's
# headless backend; weston, kwin and mutter in a window on an Xvfb of their
# own), seen as the compositor shows it: the compositor starts on a runtime
# folder of its own, with the desktop in the suites' colour, then the driver
# plays.
#   wayland_test.sh sway|weston|kwin|mutter DRIVER RUVELKA [SCALE]
# SCALE: the output's scale; the X screen is 1280 x 800 at any (mutter's: the
# output's pixels). sway's and weston's own screenshots, kwin's and mutter's
# window; weston's too at a scale above 1, as a player sees it: its own
# screenshot repaints the whole output first. The pointer moved in a corner of
# that window (RUVELKA_WAKE) then makes weston repaint for the game's first window.
# sway refuses to run as root: run as root, the compositor, the driver and
# the game run as the unprivileged user nobody (XWayland then takes clients
# of that user only), from copies it can read wherever the build tree is.
set -uo pipefail
compositor=$1
driver=$2
game=$3
scale=${4:-1}
runtime=$(mktemp -d)
log=$runtime/compositor.log
pid=
xpid=
buspid=
deskpid=
auth=
wake=
stop() {
  for p in $deskpid $pid $buspid $xpid; do
    kill "$p" 2>/dev/null
    wait "$p" 2>/dev/null
  done
  rm -rf "$runtime"
}
trap stop EXIT
fail() { echo "wayland_test: $*" >&2; [ -f "$log" ] && sed 's/^/  compositor: /' "$log" >&2; exit 1; }
# An Xvfb for the compositor's window, as large as its output.
own_x_server() {
  Xvfb -displayfd 3 -screen 0 $((1280 * scale))x$((800 * scale))x24 -nolisten tcp 3>"$runtime/xvfb" 2>/dev/null &
  xpid=$!
  for _ in $(seq 1 100); do [ -s "$runtime/xvfb" ] && break; sleep 0.05; done
  [ -s "$runtime/xvfb" ] || fail "no X server for $compositor"
}
# A session bus of its own, which kwin and mutter want.
own_bus() {
  dbus-daemon --session --nofork --nopidfile --print-address=4 4>"$runtime/bus" 2>/dev/null &
  buspid=$!
  for _ in $(seq 1 100); do [ -s "$runtime/bus" ] && break; sleep 0.05; done
  [ -s "$runtime/bus" ] || fail "no session bus for $compositor"
}

as_user=()
if [ "$compositor" = sway ] && [ "$(id -u)" -eq 0 ]; then
  user=nobody
  getent passwd "$user" >/dev/null || fail "no user $user to run sway as"
  as_user=(setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups)
  install -m 755 -o "$user" "$driver" "$game" "$runtime/" || fail "cannot copy the programs for $user"
  driver=$runtime/$(basename "$driver")
  game=$runtime/$(basename "$game")
  chown "$user" "$runtime"
fi
chmod 700 "$runtime"
# A sanitizer build's settings reach the driver and the game, its
# suppressions from a copy the user can read.
sanitizers=()
lsan=${LSAN_OPTIONS:-}
if [ ${#as_user[@]} -gt 0 ] && [[ $lsan =~ suppressions=([^:]*) ]]; then
  install -m 644 "${BASH_REMATCH[1]}" "$runtime/lsan.supp" || fail "cannot copy the leak suppressions"
  lsan=${lsan/"${BASH_REMATCH[1]}"/"$runtime/lsan.supp"}
fi
[ -n "$lsan" ] && sanitizers+=("LSAN_OPTIONS=$lsan")
for v in ASAN_OPTIONS UBSAN_OPTIONS; do
  [ -n "${!v:-}" ] && sanitizers+=("$v=${!v}")
done
# Only what the session needs: nothing of the caller's desktop leaks in.
session=(env -i PATH=/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime")

case "$compositor" in
  sway)
    cat >"$runtime/config" <<CONFIG
xwayland force
output HEADLESS-1 resolution $((1280 * scale))x$((800 * scale)) scale $scale bg #336699 solid_color
exec sh -c 'echo "\$DISPLAY \$WAYLAND_DISPLAY" > "\$XDG_RUNTIME_DIR/displays"'
CONFIG
    # Written under any umask: the user sway runs as reads it.
    [ ${#as_user[@]} -gt 0 ] && chown "$user" "$runtime/config"
    "${as_user[@]}" "${session[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
      sway -c "$runtime/config" >"$log" 2>&1 &
    pid=$!
    shot=grim
    ;;
  weston)
    # Its headless backend has no seat, and XWayland then dies at the first
    # pointer event the driver makes; its X11 backend on a server of its own
    # has one.
    own_x_server
    printf '[shell]\nbackground-color=0xff336699\npanel-position=none\n' >"$runtime/weston.ini"
    # --debug lets weston-screenshooter read the screen.
    "${session[@]}" DISPLAY=":$(cat "$runtime/xvfb")" weston --config="$runtime/weston.ini" --backend=x11-backend.so \
      --use-pixman --xwayland --width=1280 --height=800 --scale="$scale" --socket=wayland-test --idle-time=0 --debug >"$log" 2>&1 &
    pid=$!
    # It writes into the current folder, under a name of its own.
    shot='sh -c '\''d=$(mktemp -d) && cd "$d" && weston-screenshooter >/dev/null 2>&1 && mv "$d"/*.png "$0"; s=$?; rm -rf "$d"; exit $s'\'
    if [ "$scale" -gt 1 ]; then
      shot="import -display :$(cat "$runtime/xvfb") -window root -depth 8"
      wake="env DISPLAY=:$(cat "$runtime/xvfb") xdotool mousemove $((1280 * scale - 2)) 1 mousemove $((1280 * scale - 1)) 0"
    fi
    ;;
  kwin)
    # In a window on a server of its own, as weston; its screen read from
    # there. The desktop is a window of the suites' colour (RUVELKA_DESKTOP_WINDOW
    # names the program), as Plasma's own desktop is: kwin paints none. It
    # runs from a copy: a file with capabilities does not start in a
    # container that may not grant them, and kwin needs none of them.
    own_x_server
    install -m 755 /usr/bin/kwin_wayland "$runtime/kwin_wayland" || fail "cannot copy kwin_wayland"
    cat >"$runtime/session" <<SESSION
#!/bin/sh
${RUVELKA_DESKTOP_WINDOW:?names no desktop window program} 336699 &
echo "\$DISPLAY \$WAYLAND_DISPLAY" > "\$XDG_RUNTIME_DIR/displays"
wait
SESSION
    chmod 755 "$runtime/session"
    own_bus
    "${session[@]}" DISPLAY=":$(cat "$runtime/xvfb")" DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$runtime/bus")" "$runtime/kwin_wayland" \
      --x11-display ":$(cat "$runtime/xvfb")" --xwayland --width 1280 --height 800 --scale "$scale" \
      --socket wayland-test --exit-with-session "$runtime/session" >"$log" 2>&1 &
    pid=$!
    shot="import -display :$(cat "$runtime/xvfb") -window root -depth 8"
    ;;
  mutter)
    # GNOME's compositor nested in a window on a server of its own, its
    # screen read from there; over a desktop window, as kwin (mutter alone
    # paints a background of its own choosing).
    # At scale 2 its X screen is the output's pixels, X windows drawn one to
    # one (GNOME tells X programs the scale through Xft.dpi).
    own_x_server
    own_bus
    "${session[@]}" DISPLAY=":$(cat "$runtime/xvfb")" DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$runtime/bus")" \
      MUTTER_DEBUG_DUMMY_MODE_SPECS=$((1280 * scale))x$((800 * scale)) MUTTER_DEBUG_DUMMY_MONITOR_SCALES=$scale mutter --nested --wayland --wayland-display=wayland-test >"$log" 2>&1 &
    pid=$!
    shot="import -display :$(cat "$runtime/xvfb") -window root -depth 8"
    xscale=1
    ;;
  *) fail "unknown compositor $compositor" ;;
esac

displays=
for _ in $(seq 1 100); do
  if [ "$compositor" = mutter ]; then
    # Its XWayland takes clients with its cookie only, once its manager is up.
    display=$(grep -o 'Using public X11 display :[0-9]*' "$log" | grep -o ':[0-9]*$')
    auth=$(ls "$runtime"/.mutter-Xwaylandauth.* 2>/dev/null | head -n1)
    [ -n "$display" ] && [ -n "$auth" ] &&
      DISPLAY=$display XAUTHORITY=$auth xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
      displays="$display wayland-test"
  elif [ "$compositor" != weston ]; then
    [ -s "$runtime/displays" ] && displays=$(cat "$runtime/displays")
  else
    display=$(grep -o 'xserver listening on display :[0-9]*' "$log" | grep -o ':[0-9]*$')
    [ -n "$display" ] && displays="$display wayland-test"
  fi
  [ -n "$displays" ] && break
  kill -0 "$pid" 2>/dev/null || fail "$compositor did not start"
  sleep 0.1
done
[ -n "$displays" ] || fail "$compositor offered no XWayland display"
read -r display wayland <<<"$displays"
if [ "$compositor" = mutter ]; then
  session+=(XAUTHORITY="$auth")
  "${session[@]}" DISPLAY="$display" "${RUVELKA_DESKTOP_WINDOW:?names no desktop window program}" 336699 &
  deskpid=$!
fi
# Over a desktop window: drawn before the game starts, the output in its
# colour halfway between its middle, where the pointer may be, and its corner.
# weston's own background fades in as it starts, and the game is to start on a
# still output, as a player's is.
if [ "$compositor" != sway ]; then
  desktop=
  for _ in $(seq 1 100); do
    import -display ":$(cat "$runtime/xvfb")" -window root -crop 1x1+$((320 * scale))+$((200 * scale)) -depth 8 txt:- 2>/dev/null |
      grep -q '#336699' && { desktop=1; break; }
    sleep 0.1
  done
  [ -n "$desktop" ] || fail "$compositor shows no desktop"
fi

"${as_user[@]}" "${session[@]}" "${sanitizers[@]}" DISPLAY="$display" WAYLAND_DISPLAY="$wayland" XDG_SESSION_TYPE=wayland \
  RUVELKA_SCREENSHOT="$shot" ${wake:+RUVELKA_WAKE="$wake"} RUVELKA_OUTPUT_SCALE="${xscale:-$scale}" RUVELKA_GAME="$game" timeout 80 "$driver"
status=$?
[ "$status" -eq 0 ] || fail "the game on $compositor: status $status"
