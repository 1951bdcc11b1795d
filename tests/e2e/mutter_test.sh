#!/usr/bin/env bash
# The game under GNOME's mutter through XWayland, which places the game's
# windows: it starts, the car stands 200 px in on the bottom rows, a 32-bit
# window (cut by its alpha, as on every compositor), a pull on it gives the
# balloon, and a TERM ends it with 0.
#   mutter_test.sh RUVELKA
set -uo pipefail
game=$1
runtime=$(mktemp -d)
log=$runtime/mutter.log
buspid=
mutterpid=
gamepid=
stop() {
  for p in $gamepid $mutterpid $buspid; do
    kill "$p" 2>/dev/null
    wait "$p" 2>/dev/null
  done
  rm -rf "$runtime"
}
trap stop EXIT
fail() { echo "mutter_test: $*" >&2; [ -f "$log" ] && sed 's/^/  mutter: /' "$log" >&2; exit 1; }

# mutter wants a session bus of its own.
dbus-daemon --session --nofork --nopidfile --print-address=4 4>"$runtime/bus" 2>/dev/null &
buspid=$!
for _ in $(seq 1 100); do [ -s "$runtime/bus" ] && break; sleep 0.05; done
[ -s "$runtime/bus" ] || fail "no session bus"
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$runtime/bus") XDG_RUNTIME_DIR=$runtime \
  mutter --headless --virtual-monitor 1280x800 --wayland --wayland-display=wayland-test >"$log" 2>&1 &
mutterpid=$!
display=
auth=
for _ in $(seq 1 150); do
  display=$(grep -o 'Using public X11 display :[0-9]*' "$log" | grep -o ':[0-9]*$')
  auth=$(ls "$runtime"/.mutter-Xwaylandauth.* 2>/dev/null | head -n1)
  [ -n "$display" ] && [ -n "$auth" ] && DISPLAY=$display XAUTHORITY=$auth xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  display=
  kill -0 "$mutterpid" 2>/dev/null || fail "mutter did not start"
  sleep 0.1
done
[ -n "$display" ] || fail "mutter offered no XWayland display with its manager up"
export DISPLAY=$display XAUTHORITY=$auth WAYLAND_DISPLAY=wayland-test XDG_RUNTIME_DIR=$runtime XDG_SESSION_TYPE=wayland
unset DBUS_SESSION_BUS_ADDRESS

"$game" 2>"$runtime/stderr" &
gamepid=$!
# Ours, mapped, where the game put it.
window_line() { xwininfo -name "$1" -shape 2>/dev/null; }
placed=
for _ in $(seq 1 100); do
  info=$(window_line Form1)
  if grep -q 'IsViewable' <<<"$info" && grep -q 'Absolute upper-left X:  200$' <<<"$info" &&
     grep -q 'Absolute upper-left Y:  789$' <<<"$info"; then
    placed=1
    break
  fi
  kill -0 "$gamepid" 2>/dev/null || fail "the game ended: $(cat "$runtime/stderr")"
  sleep 0.1
done
[ -n "$placed" ] || fail "the car is not at 200,789: $(window_line Form1)"
grep -q 'Depth: 32$' <<<"$info" || fail "the car is not a 32-bit window: $info"

xdotool mousemove 208 791 mousedown 1 sleep 0.2 mousemove 150 791 sleep 0.2 mousemove 108 791 sleep 0.2 mouseup 1
# A pull of 100 pixels rolls 10 s before the balloon: 30 s to see it.
balloon=
for _ in $(seq 1 300); do
  window_line MakeRGNTalkWindowTitle | grep -q IsViewable && { balloon=1; break; }
  sleep 0.1
done
[ -n "$balloon" ] || fail "no balloon after a pull on the car"

kill -TERM "$gamepid"
wait "$gamepid"
status=$?
gamepid=
[ "$status" -eq 0 ] || fail "the game ended with status $status"
[ ! -s "$runtime/stderr" ] || fail "the game wrote: $(cat "$runtime/stderr")"
echo "ok: placed, 32-bit, dragged, balloon shown, ended with 0 under mutter on $display"
