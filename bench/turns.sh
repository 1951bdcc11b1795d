# Sourced by the whole-process scripts: the turns they play, the table of
# their figures, and the process of a program under wine.

# Where to let go of the car (pixels) so that it parks as close as it can at
# or left of `target`: the game's own rules at 15 twips per pixel, positions
# realised in whole pixels. Prints the drop position and the moving ticks.
drop_for() {
  awk -v target="$1" 'BEGIN {
    for (L = 199; L >= -8; L--) {
      left = L * 15; speed = 3000 - left; ticks = 0
      while (speed > 0) {
        pos = (left + speed / 20) / 15; speed -= 15; ticks++
        px = int(pos); if (pos - px > 0.5 || (pos - px == 0.5 && px % 2 == 1)) px++
        left = px * 15
      }
      if (left / 15 > target) break
      best = L; bestTicks = ticks
    }
    print best, bestTicks
  }'
}

# Plays one turn with xdotool on the car waiting on row `y`: pulled back and
# let go where drop_for says, for a car that parks at most `target` pixels
# from the left.
play_turn() { # target y
  local at ticks
  read -r at ticks < <(drop_for "$1")
  xdotool mousemove 208 "$2" mousedown 1 sleep 0.05 mousemove 150 "$2" sleep 0.05 mousemove $((at + 8)) "$2" mouseup 1
  echo "$ticks"
}

# One row per figure, one column per size, from the files "$results/<size>"
# of key=value lines that the runs inside each server wrote.
size_table() { # results size...
  local results=$1 key size
  shift
  printf '%-52s' figure
  for size in "$@"; do printf '%24s' "$size"; done
  echo
  cut -d= -f1 "$results/$1" | while read -r key; do
    printf '%-52s' "$key"
    for size in "$@"; do printf '%24s' "$(grep -m1 "^$key=" "$results/$size" | cut -d= -f2-)"; done
    echo
  done
}

# The process that runs a Windows program under wine: wine's loader with the
# program's name, in this run's prefix.
program_pid() { # program
  local p
  for p in $(pgrep -f "$(basename "$1")"); do
    if grep -qzx "WINEPREFIX=$WINEPREFIX" /proc/"$p"/environ 2>/dev/null && [ -r /proc/"$p"/status ]; then
      echo "$p"
      return
    fi
  done
}
