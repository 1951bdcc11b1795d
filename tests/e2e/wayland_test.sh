#!/usr/bin/env bash
# One game through XWayland on a Wayland compositor with no screen (sway's
# headless backend, weston's X11 one on an Xvfb of its own), seen in the
# compositor's own screenshots: the compositor starts on a runtime folder of
# its own, with the desktop in the suites' colour, then the driver plays.
#   wayland_test.sh sway|weston DRIVER RUVELKA [SCALE]
# SCALE (weston): the output's scale; its screen is then read from weston's
# window on its X server, as a player sees it: weston's own screenshot
# repaints the whole output first.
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
stop() {
  for p in $pid $xpid; do
    kill "$p" 2>/dev/null
    wait "$p" 2>/dev/null
  done
  rm -rf "$runtime"
}
trap stop EXIT
fail() { echo "wayland_test: $*" >&2; [ -f "$log" ] && sed 's/^/  compositor: /' "$log" >&2; exit 1; }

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
    cat >"$runtime/config" <<'CONFIG'
xwayland force
output HEADLESS-1 resolution 1280x800 bg #336699 solid_color
exec sh -c 'echo "$DISPLAY $WAYLAND_DISPLAY" > "$XDG_RUNTIME_DIR/displays"'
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
    Xvfb -displayfd 3 -screen 0 $((1280 * scale))x$((800 * scale))x24 -nolisten tcp 3>"$runtime/xvfb" 2>/dev/null &
    xpid=$!
    for _ in $(seq 1 100); do [ -s "$runtime/xvfb" ] && break; sleep 0.05; done
    [ -s "$runtime/xvfb" ] || fail "no X server for weston"
    printf '[shell]\nbackground-color=0xff336699\npanel-position=none\n' >"$runtime/weston.ini"
    # --debug lets weston-screenshooter read the screen.
    "${session[@]}" DISPLAY=":$(cat "$runtime/xvfb")" weston --config="$runtime/weston.ini" --backend=x11-backend.so \
      --use-pixman --xwayland --width=1280 --height=800 --scale="$scale" --socket=wayland-test --idle-time=0 --debug >"$log" 2>&1 &
    pid=$!
    # It writes into the current folder, under a name of its own.
    shot='sh -c '\''d=$(mktemp -d) && cd "$d" && weston-screenshooter >/dev/null 2>&1 && mv "$d"/*.png "$0"; s=$?; rm -rf "$d"; exit $s'\'
    [ "$scale" -gt 1 ] && shot="import -display :$(cat "$runtime/xvfb") -window root -depth 8"
    ;;
  *) fail "unknown compositor $compositor" ;;
esac

displays=
for _ in $(seq 1 100); do
  if [ "$compositor" = sway ]; then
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

"${as_user[@]}" "${session[@]}" "${sanitizers[@]}" DISPLAY="$display" WAYLAND_DISPLAY="$wayland" XDG_SESSION_TYPE=wayland \
  RUVELKA_SCREENSHOT="$shot" RUVELKA_OUTPUT_SCALE="$scale" RUVELKA_GAME="$game" timeout 80 "$driver"
status=$?
[ "$status" -eq 0 ] || fail "the game on $compositor: status $status"
