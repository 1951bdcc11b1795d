#!/usr/bin/env bash
# Whole-process figures of ruvelka next to a minimal Qt program with one shaped
# 17 x 11 window, each on a fresh Xvfb of the given size:
#   bench/process_bench.sh [WIDTHxHEIGHT] [IDLE_SECONDS]
# start-up (exec to the car's first red pixel, median of five), CPU ticks while the car waits,
# peak and steady memory, and (ruvelka) the duration of a 1500-twip roll.
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-1280x800}
idle=${2:-10}
width=${size%x*}
height=${size#*x}
work=$((height - 30))
bin=build/release
with_x=tests/support/with_x.sh

measure() { # program label
  local program=$1 label=$2
  "$with_x" --size "$size" --workarea "0,0,$width,$work" -- bash -c '
    program=$1; label=$2; work=$3; idle=$4; bin=$5
    # Start-up: the median of five starts.
    times=()
    for run in 1 2 3 4 5; do
      start=$(date +%s%N)
      "$program" & pid=$!
      seen=$("$bin/bench/probe" red 203 $((work - 10)) 10000)
      times+=($(( (seen - start) / 1000 )))
      if [ $run -lt 5 ]; then kill $pid; wait $pid 2>/dev/null || true; sleep 0.3; fi
    done
    startup_ms=$(printf "%s\n" "${times[@]}" | sort -n | sed -n 3p | awk "{printf \"%.1f\", \$1 / 1000}")
    sleep 1
    ticks() { awk "{print \$14 + \$15}" /proc/$pid/stat; }
    t0=$(ticks); sleep "$idle"; t1=$(ticks)
    rss=$(awk "/VmRSS/ {print \$2}" /proc/$pid/status)
    hwm=$(awk "/VmHWM/ {print \$2}" /proc/$pid/status)
    roll_ms=-
    if [ "$label" = ruvelka ]; then
      y=$((work - 9))
      xdotool mousemove 208 $y mousedown 1 sleep 0.05 mousemove 150 $y sleep 0.05 mousemove 108 $y mouseup 1
      released=$(date +%s%N)
      parked=$("$bin/bench/probe" window MakeRGNTalkWindowTitle 20000)
      roll_ms=$(( (parked - released) / 1000000 ))
    fi
    kill $pid; wait $pid 2>/dev/null || true
    echo "$label startup_ms=$startup_ms idle_ticks=$((t1 - t0)) steady_kb=$rss peak_kb=$hwm roll_ms=$roll_ms"
  ' _ "$program" "$label" "$work" "$idle" "$bin"
}

a=$(measure "$bin/ruvelka" ruvelka)
b=$(measure "$bin/bench/minimal_qt" minimal_qt)
echo "$a"
echo "$b"
field() { sed -n "s/.*$2=\([0-9.-]*\).*/\1/p" <<<"$1"; }
lane_kb=$(( width * work * 4 / 1024 ))
echo "screen $size: lane image ${lane_kb} kB"
echo "start-up ratio: $(awk -v a="$(field "$a" startup_ms)" -v b="$(field "$b" startup_ms)" 'BEGIN { printf "%.2f", a / b }')"
echo "steady memory over minimal: $(( $(field "$a" steady_kb) - $(field "$b" steady_kb) )) kB (allowed ${lane_kb} kB)"
echo "peak memory over minimal: $(( $(field "$a" peak_kb) - $(field "$b" peak_kb) )) kB"
echo "roll: $(field "$a" roll_ms) ms against 101 ticks of 50 ms = 5050 ms"
