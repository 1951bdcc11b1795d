#!/usr/bin/env bash
# The README's picture, taken from the real program: on an Xvfb of its own at
# 96 DPI, xdotool parks a row of cars, then launches one more; one shot while
# it rolls towards the row, one once it has parked and its balloon gives the
# points. Both, cropped to the lane and enlarged 4 times without smoothing so
# that each pixel shows, go one above the other into the PNG.
#   screenshot.sh [PROGRAM [PNG]]   (build/release/ruvelka, docs/screenshot.png)
# It needs Xvfb, xdotool and ImageMagick, which scripts/setup.sh installs.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" != --inside ]; then
  program=$(realpath "${1:-$here/build/release/ruvelka}")
  png=$(realpath -m "${2:-$here/docs/screenshot.png}")
  [ -x "$program" ] || { echo "screenshot: no program at $program (build it first)" >&2; exit 1; }
  exec "$here/tests/support/with_x.sh" --size 480x120 --dpi 96 --background '#336699' -- \
    "$0" --inside "$program" "$png"
fi
program=$2 png=$3
width=480 height=120
parked=5        # the row before the car that is shown rolling
zoom=400%
car_top=$((height - 11))
grab_y=$((car_top + 2))
work=$(mktemp -d)
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$program" &
game=$!

# Polls (every 20 ms, at most 10 s) until the command succeeds.
wait_for() {
  for _ in $(seq 1 500); do
    "$@" && return 0
    sleep 0.02
  done
  echo "screenshot: gave up waiting for: $*" >&2
  return 1
}
car_x() { xwininfo -id "$car" 2>/dev/null | awk '/Absolute upper-left X/ { print $4 }'; }
car_at() { [ "$(car_x)" = "$1" ]; }
balloon_up() { xdotool search --onlyvisible --name MakeRGNTalkWindowTitle >/dev/null 2>&1; }
balloon_gone() { ! balloon_up; }

# The car window, by its form's name.
car_found() { car=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -1); [ -n "$car" ]; }
wait_for car_found
wait_for car_at 200

# How far to pull the car back so that it stops just short of the car ahead
# (whose left edge is at `ahead`), by the game's rules: the speed is the pull
# in twips (15 a pixel), each 50 ms tick moves it speed / 20 twips and takes
# 15 from it, the window lands on whole pixels (ties to even), and a left edge
# 16 pixels or less short of the car ahead touches it.
pull_for() {
  awk -v ahead="$1" 'function place(t,  p, f) { p = t / 15; f = int(p); if (p - f > 0.5 || (p - f == 0.5 && f % 2)) f++; return f * 15 }
    BEGIN {
      best = 0
      for (d = 1; d <= 190; d++) {
        left = (200 - d) * 15; speed = d * 15; hit = 0
        while (speed > 0) { left = place(left + speed / 20); speed -= 15; if (left + 240 > ahead * 15) { hit = 1; break } }
        if (!hit) { best = d; stop = left / 15 }
      }
      print best, stop
    }'
}

# Lets go of the car `pull` pixels left of the start, once the window is there.
launch() {
  local pull=$1 x=$((208 - $1))
  xdotool mousemove 209 $((grab_y + 1)) sleep 0.05 mousemove 208 "$grab_y" sleep 0.05 mousedown 1 \
    sleep 0.05 mousemove $((208 - pull / 2)) "$grab_y" sleep 0.05 mousemove "$x" "$grab_y"
  wait_for car_at $((200 - pull))
  xdotool mouseup 1
}

ahead=$width
for _ in $(seq 1 "$parked"); do
  read -r pull stop < <(pull_for "$ahead")
  launch "$pull"
  wait_for balloon_up
  wait_for balloon_gone
  wait_for car_at 200
  ahead=$stop
done

read -r pull stop < <(pull_for "$ahead")
launch "$pull"
# Rolling, 60 pixels short of where it stops.
rolling() { [ "$(car_x)" -ge $((stop - 60)) ]; }
wait_for rolling
import -window root -depth 8 "$work/rolling.png"
wait_for balloon_up
# The balloon draws its text once shown: give it a moment before the shot.
sleep 0.3
import -window root -depth 8 "$work/parked.png"

left=$((stop - 80)) crop_width=$((width - stop + 80)) crop_height=40
crop="${crop_width}x${crop_height}+${left}+$((height - crop_height))"
mkdir -p "$(dirname "$png")"
convert \( "$work/rolling.png" -crop "$crop" +repage \) \
  \( "$work/parked.png" -crop "$crop" +repage -background '#1f4466' -splice 0x1 \) -append +repage -sample "$zoom" -strip -define png:exclude-chunks=date,time "$png"
echo "screenshot: $png"
