#!/usr/bin/env bash
# What a park costs ruvelka.exe under wine, two builds side by side in one
# run on one Xvfb and wineserver (1280 x 800, work area 30 pixels short),
# next to the Linux build's park on the same server:
#   bench/wine_park_bench.sh BEFORE.exe AFTER.exe [ROUNDS]   (default 3 rounds)
# RUVELKA_LINUX names the Linux build (default build/release/ruvelka).
# RUVELKA_DPI=96 sets the X resources a desktop session sets (Xft.dpi on the
# root): without any, wine's X11 driver reads ~/.Xdefaults anew for each
# window DC it makes.
# Each round starts each build in turn and plays the eight parks of
# bench/process_bench.sh (bench/turns.sh). Per park: the process's CPU
# (all its threads, from /proc schedstat) from three ticks before the park to
# 0.3 s after the balloon is mapped, the ticks' CPU taken out, as
# bench/process_bench.sh counts it; and the wall time from the release to
# the balloon mapped, less the roll's ideal ((ticks + 1) x 50 ms). Medians
# over every park but the first of each start, and over the first parks.
# Build the windows preset and the release one (bench/probe) first.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != --inside ]; then
  [ $# -ge 2 ] || { echo "usage: $0 BEFORE.exe AFTER.exe [ROUNDS]" >&2; exit 2; }
  # The builds go in the environment: a command line naming them would be
  # taken for the program's own process.
  RUVELKA_BEFORE=$(realpath "$1") RUVELKA_AFTER=$(realpath "$2") \
    RUVELKA_LINUX=$(realpath "${RUVELKA_LINUX:-build/release/ruvelka}") \
    exec tests/support/with_wine.sh --wine-dir build/windows/wine --limit 3000 --size 1280x800 ${RUVELKA_DPI:+--dpi "$RUVELKA_DPI"} \
    --workarea 0,0,1280,770 -- bench/wine_park_bench.sh --inside 770 "${3:-3}"
fi

work=$2
builds=("$RUVELKA_BEFORE" "$RUVELKA_AFTER" "$RUVELKA_LINUX")
rounds=$3
probe() { build/release/bench/probe "$@"; }
source bench/turns.sh
y=$((work - 9))

cpu() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { printf "%.0f\n", s }'; }
now() { date +%s%N; }
median() { sort -n | awk '{ a[NR] = $1 } END { printf "%.2f", a[int((NR + 1) / 2)] / 1e6 }'; }

declare -A firstCpu laterCpu firstWall laterWall
for _ in $(seq "$rounds"); do
  for b in 0 1 2; do
    if [[ ${builds[$b]} == *.exe ]]; then
      wine "${builds[$b]}" 2>/dev/null & launcher=$!
    else
      "${builds[$b]}" 2>/dev/null & launcher=$!
    fi
    probe red 203 $((work - 10)) 30000 >/dev/null
    sleep 1
    pid=$launcher
    [[ ${builds[$b]} == *.exe ]] && pid=$(program_pid "${builds[$b]}")
    for car in 1 2 3 4 5 6 7 8; do
      ticks=$(play_turn $((1000 - 25 * (car - 1))) $y)
      released=$(now)
      sleep 0.2; t1=$(now); r1=$(cpu "$pid")
      sleep "$(awk -v n="$ticks" 'BEGIN { print (n - 3) * 0.05 - 0.2 }')"; t2=$(now); r2=$(cpu "$pid")
      tick=$(( (r2 - r1) * 50000000 / (t2 - t1) ))
      balloon=$(probe window MakeRGNTalkWindowTitle 30000)
      sleep 0.3; r3=$(cpu "$pid")
      park=$((r3 - r2 - 3 * tick))
      wall=$((balloon - released - (ticks + 1) * 50000000))
      if [ $car -eq 1 ]; then
        firstCpu[$b]+="$park "; firstWall[$b]+="$wall "
      else
        laterCpu[$b]+="$park "; laterWall[$b]+="$wall "
      fi
      sleep 2.9 # the balloon stays 3 s; then the car is back at the start
      probe red 203 $((work - 10)) 10000 >/dev/null
      sleep 0.2
    done
    kill "$pid" 2>/dev/null || true
    wait "$launcher" 2>/dev/null || true
    sleep 0.5
  done
done

printf '%-56s%10s%10s%10s%14s\n' "figure (ms, median)" before after linux "after/linux"
row() { # label array
  local -n values=$2
  local b m=()
  for b in 0 1 2; do m[$b]=$(tr ' ' '\n' <<<"${values[$b]}" | grep . | median); done
  printf '%-56s%10s%10s%10s%14s\n' "$1" "${m[0]}" "${m[1]}" "${m[2]}" \
    "$(awk -v a="${m[1]}" -v l="${m[2]}" 'BEGIN { if (l > 0) printf "%.2f", a / l; else print "-" }')"
}
row "CPU of the first park ($rounds starts)" firstCpu
row "CPU of later parks ($((7 * rounds)))" laterCpu
row "first park, release to balloon less the ideal roll" firstWall
row "later parks, release to balloon less the ideal roll" laterWall
# Every park, for a look at the spread.
for b in 0 1 2; do
  echo "build $b first parks (ns): ${firstCpu[$b]} / ${firstWall[$b]}" >&2
  echo "build $b later parks (ns): ${laterCpu[$b]} / ${laterWall[$b]}" >&2
done
