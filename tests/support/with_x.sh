#!/usr/bin/env bash
# Runs a command against a fresh Xvfb on a free display, then stops the server.
#   with_x.sh [--size WxH] [--dpi N] [--workarea X,Y,W,H] [--background COLOUR] [--wm PROGRAM] -- command...
# -noreset keeps root-window properties (Xft.dpi, _NET_WORKAREA) when the
# last client leaves.
set -uo pipefail
size=1280x800
dpi=
workarea=
background=
wm=
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --dpi) dpi=$2; shift 2 ;;
    --workarea) workarea=$2; shift 2 ;;
    --background) background=$2; shift 2 ;;
    --wm) wm=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done

fdfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${size}x24" -noreset -nolisten tcp 3>"$fdfile" 2>/dev/null &
xpid=$!
export WITH_X_SERVER_PID=$xpid # for measurements of the server itself
wmpid=
runtime=
trap '[ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null; kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null; rm -f "$fdfile"; [ -n "$runtime" ] && rm -rf "$runtime"' EXIT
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
if [ -n "$background" ]; then
  xsetroot -solid "$background"
fi
if [ -n "$wm" ]; then
  "$wm" >/dev/null 2>&1 &
  wmpid=$!
  # Ready once it has claimed the EWMH check window.
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
fi
if [ -n "$workarea" ]; then
  xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "$workarea"
fi

"$@"
