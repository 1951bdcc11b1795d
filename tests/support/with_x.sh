#!/usr/bin/env bash
# Runs a command against a fresh Xvfb on a free display, then stops the server.
#   with_x.sh [--size WxH] [--dpi N] [--workarea X,Y,W,H] [--background COLOUR [--wallpaper]]
#             [--wm "MANAGER ARGS" [--no-ewmh]] [--compositor "PROGRAM ARGS"]
#             [--server-args "XVFB ARGS"] [--monitor NAME] [--mode WxH] -- command...
# --no-ewmh: the manager publishes no EWMH check window (twm); it is ready
# once it holds SubstructureRedirect on the root, as every manager does.
# --monitor gives the screen's monitor that name (as XWayland names its outputs).
# --wallpaper publishes the background as the root's pixmap (_XROOTPMAP_ID),
# as a desktop's wallpaper setter does: a compositing manager paints that
# under the windows, and black without it.
# --mode offers the output one more resolution, named ruvelkaWxH, for a
# program that changes the resolution itself (wine lists only the output's modes).
# -noreset keeps root-window properties (Xft.dpi, _NET_WORKAREA) when the
# last client leaves. A manager runs on a session bus of its own (some need
# one for their settings); a manager that does not claim the screen, or a
# compositor that does not stay up, fails the run.
set -uo pipefail
# The game speaks the originals (Japanese) whatever the caller's locale;
# RUVELKA_TEST_LOCALE ("LANG=en_US.UTF-8 LANGUAGE=de") sets a suite's own.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8
for assignment in ${RUVELKA_TEST_LOCALE:-}; do
  export "${assignment?}"
done
size=1280x800
dpi=
workarea=
background=
wallpaper=
wm=
ewmh=1
compositor=
server_args=
monitor=
mode=
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --dpi) dpi=$2; shift 2 ;;
    --workarea) workarea=$2; shift 2 ;;
    --background) background=$2; shift 2 ;;
    --wallpaper) wallpaper=1; shift ;;
    --wm) wm=$2; shift 2 ;;
    --no-ewmh) ewmh=; shift ;;
    --compositor) compositor=$2; shift 2 ;;
    --server-args) server_args=$2; shift 2 ;;
    --monitor) monitor=$2; shift 2 ;;
    --mode) mode=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done

fdfile=$(mktemp)
# shellcheck disable=SC2086 # the server's arguments are words
Xvfb -displayfd 3 -screen 0 "${size}x24" -noreset -nolisten tcp $server_args 3>"$fdfile" 2>/dev/null &
xpid=$!
export WITH_X_SERVER_PID=$xpid # for measurements of the server itself
wmpid=
runtime=
cmpid=
buspid=
busfile=$(mktemp)
# TERM, then KILL for one that does not go (fluxbox can deadlock in its TERM handler).
end() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 1 20); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}
stop() {
  for p in $cmpid $wmpid; do end "$p"; done
  [ -n "$buspid" ] && kill "$buspid" 2>/dev/null && wait "$buspid" 2>/dev/null
  end "$xpid"
  rm -f "$fdfile" "$busfile"
  [ -n "$runtime" ] && rm -rf "$runtime"
}
trap stop EXIT
for _ in $(seq 1 100); do
  [ -s "$fdfile" ] && break
  sleep 0.05
done
if [ ! -s "$fdfile" ]; then
  echo "with_x: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$fdfile")"
unset WAYLAND_DISPLAY XAUTHORITY
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  runtime=$(mktemp -d)
  export XDG_RUNTIME_DIR=$runtime
fi

if [ -n "$dpi" ]; then
  echo "Xft.dpi: $dpi" | xrdb -merge
fi
if [ -n "$monitor" ]; then
  xrandr --setmonitor "$monitor" auto screen >/dev/null
fi
if [ -n "$mode" ]; then
  # Timings mean nothing to a virtual output, only the size.
  w=${mode%x*} h=${mode#*x}
  xrandr --newmode "ruvelka$mode" 60 "$w" $((w + 8)) $((w + 16)) $((w + 24)) "$h" $((h + 1)) $((h + 2)) $((h + 3)) &&
    xrandr --addmode screen "ruvelka$mode" || { echo "with_x: no mode $mode" >&2; exit 1; }
fi
if [ -n "$background" ]; then
  xsetroot -solid "$background"
  if [ -n "$wallpaper" ]; then
    image=$(mktemp --suffix=.xpm)
    convert -size 8x8 "xc:$background" "$image" && fvwm-root --retain-pixmap "$image"
    rm -f "$image"
  fi
fi
if [ -n "$wm" ]; then
  dbus-daemon --session --nofork --nopidfile --print-address=4 4>"$busfile" 2>/dev/null &
  buspid=$!
  for _ in $(seq 1 100); do
    [ -s "$busfile" ] && break
    sleep 0.05
  done
  # shellcheck disable=SC2086 # the manager's arguments are words
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$busfile") NO_AT_BRIDGE=1 $wm >/dev/null 2>&1 &
  wmpid=$!
  # Ready once it has claimed the EWMH check window: an EWMH manager takes
  # the redirect first and publishes the check once set up. One without
  # EWMH handles every window from its redirect on.
  claimed=
  for _ in $(seq 1 200); do
    kill -0 "$wmpid" 2>/dev/null || break
    if [ -n "$ewmh" ]; then
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && { claimed=1; break; }
    else
      xwininfo -root -events 2>/dev/null | sed -n '/Someone wants/,/Do not propagate/p' |
        grep -qw SubstructureRedirect && { claimed=1; break; }
    fi
    sleep 0.05
  done
  if [ -z "$claimed" ]; then
    echo "with_x: the window manager '$wm' did not start" >&2
    exit 1
  fi
  # Settled once its panels have reserved their room: the work area it
  # publishes (if any) holds still for half a second.
  last= same=0
  for _ in $(seq 1 100); do
    now=$(xprop -root _NET_WORKAREA 2>&1)
    if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; last=$now; fi
    [ "$same" -ge 5 ] && break
    sleep 0.1
  done
fi
if [ -n "$compositor" ]; then
  # shellcheck disable=SC2086
  $compositor >/dev/null 2>&1 &
  cmpid=$!
  sleep 0.5
  if ! kill -0 "$cmpid" 2>/dev/null; then
    echo "with_x: the compositor '$compositor' did not start" >&2
    exit 1
  fi
fi
if [ -n "$workarea" ]; then
  xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "$workarea"
fi

"$@"
status=$?
for p in $wmpid $cmpid; do
  if ! kill -0 "$p" 2>/dev/null; then
    echo "with_x: the window manager or compositor ($p) ended during the run" >&2
    status=1
  fi
done
exit $status
