#!/usr/bin/env bash
# Whole-process figures of ruvelka next to a minimal Qt program that shows one
# shaped 17 x 11 window, measured in the same run on one Xvfb of the given size:
#   bench/process_bench.sh [WIDTHxHEIGHT] [IDLE_SECONDS] [STARTS]
# - start-up: exec to the car's first red pixel on the screen; the two programs
#   start in turn, STARTS times each, and the medians are compared;
# - CPU ticks used while the car waits (utime + stime over IDLE_SECONDS);
# - peak (VmHWM) and steady (VmRSS) memory after the wait;
# - ruvelka only: a roll pulled back 100 pixels (1500 twips), from the release
#   to the balloon, against its ideal of 101 ticks of 50 ms.
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-1280x800}
idle=${2:-10}
starts=${3:-9}
width=${size%x*}
height=${size#*x}
work=$((height - 30))

exec tests/support/with_x.sh --size "$size" --workarea "0,0,$width,$work" -- bash -c '
set -euo pipefail
parkedKb=0
width=$1; work=$2; idle=$3; starts=$4
bin=build/release
programs=("$bin/ruvelka" "$bin/bench/minimal_qt")
names=(ruvelka minimal_qt)
probe() { "$bin/bench/probe" "$@"; }
declare -A startup

# Start-up, in turns.
for run in $(seq "$starts"); do
  for i in 0 1; do
    begin=$(date +%s%N)
    "${programs[$i]}" 2>/dev/null & pid=$!
    seen=$(probe red 203 $((work - 10)) 10000)
    startup[$i]+="$(( (seen - begin) / 1000 )) "
    kill $pid; wait $pid 2>/dev/null || true
    sleep 0.2
  done
done
median() { tr " " "\n" <<<"$1" | grep . | sort -n | awk "{a[NR]=\$1} END {printf \"%.1f\", a[int((NR+1)/2)] / 1000}"; }

ticks() { awk "{print \$14 + \$15}" /proc/$1/stat; }
kb() { awk "/$2/ {print \$2}" /proc/$1/status; }
for i in 0 1; do
  "${programs[$i]}" 2>/dev/null & pid=$!
  probe red 203 $((work - 10)) 10000 >/dev/null
  sleep 1
  t0=$(ticks $pid); sleep "$idle"; t1=$(ticks $pid)
  steady=$(kb $pid VmRSS); peak=$(kb $pid VmHWM)
  roll=-
  if [ $i -eq 0 ]; then
    y=$((work - 9))
    xdotool mousemove 208 $y mousedown 1 sleep 0.05 mousemove 150 $y sleep 0.05 mousemove 108 $y mouseup 1
    released=$(date +%s%N)
    parked=$(probe window MakeRGNTalkWindowTitle 20000)
    roll=$(( (parked - released) / 1000000 ))
    probe window MakeRGNTalkWindowTitle 1 >/dev/null && sleep 3.5
    parkedKb=$(kb $pid VmRSS)
  fi
  kill $pid; wait $pid 2>/dev/null || true
  s[$i]=$(median "${startup[$i]}"); st[$i]=$steady; pk[$i]=$peak
  echo "${names[$i]}: start-up ${s[$i]} ms (median of $starts), idle CPU ticks $((t1 - t0)) in ${idle} s, steady ${steady} kB, peak ${peak} kB, roll ${roll} ms"
done
lane=$(( width * work * 4 / 1024 ))
awk -v a="${s[0]}" -v b="${s[1]}" "BEGIN { printf \"start-up ratio: %.2f (target 1.3)\\n\", a / b }"
echo "steady memory over minimal: $(( st[0] - st[1] )) kB; one lane image is ${lane} kB"
echo "peak memory over minimal: $(( pk[0] - pk[1] )) kB"
echo "steady memory over minimal after one park: $(( parkedKb - st[1] )) kB"
echo "roll ideal: 5050 ms"
' _ "$width" "$work" "$idle" "$starts"
