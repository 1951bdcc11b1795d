#!/usr/bin/env bash
# The game under weston through XWayland: weston draws X windows without their
# shapes, so the game must say so in one line and end with a failure status,
# before it shows anything.
#   weston_test.sh RUVELKA
set -uo pipefail
game=$1
runtime=$(mktemp -d)
log=$runtime/weston.log
err=$runtime/stderr
westonpid=
stop() {
  if [ -n "$westonpid" ]; then
    kill "$westonpid" 2>/dev/null
    wait "$westonpid" 2>/dev/null
  fi
  rm -rf "$runtime"
}
trap stop EXIT
fail() { echo "weston_test: $*" >&2; [ -f "$log" ] && sed 's/^/  weston: /' "$log" >&2; exit 1; }

XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --xwayland --width=1280 --height=800 \
  --socket=wayland-test --idle-time=0 >"$log" 2>&1 &
westonpid=$!
display=
for _ in $(seq 1 100); do
  display=$(grep -o 'xserver listening on display :[0-9]*' "$log" | grep -o ':[0-9]*$')
  [ -n "$display" ] && break
  kill -0 "$westonpid" 2>/dev/null || fail "weston did not start"
  sleep 0.1
done
[ -n "$display" ] || fail "weston offered no XWayland display"

env -u XAUTHORITY DISPLAY="$display" WAYLAND_DISPLAY=wayland-test XDG_RUNTIME_DIR="$runtime" \
  XDG_SESSION_TYPE=wayland timeout 30 "$game" 2>"$err"
status=$?
[ "$status" -ne 124 ] || fail "the game kept running under weston"
[ "$status" -ne 0 ] || fail "the game ended with status 0 under weston"
lines=$(wc -l <"$err")
[ "$lines" -eq 1 ] || fail "expected one line on stderr, got $lines: $(cat "$err")"
grep -q '^ruvelka: weston .*X11 session' "$err" || fail "unexpected message: $(cat "$err")"
# It never got as far as a window: XWayland holds none of the game's.
if DISPLAY="$display" xwininfo -root -tree | grep -q '"ruvelka"'; then
  fail "a game window is left on the display"
fi
echo "ok: status $status, $(cat "$err")"
