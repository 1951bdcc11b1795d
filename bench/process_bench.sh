#!/usr/bin/env bash
# Whole-process figures of ruvelka next to a minimal Qt program that shows one
# shaped 17 x 11 window (bench/minimal_qt), each screen size on its own Xvfb
# (work area 30 pixels short of the bottom), all sizes in one run:
#   bench/process_bench.sh [STARTS] [SIZE...]      (default: 9 1280x800 3840x2160)
# RUVELKA=path/to/ruvelka measures another build of the game.
#
# Every figure is what the process pays with its event loop running and the
# server answering, read from /proc (CPU of all threads in ns from schedstat,
# memory from status) and from the server (pixmap bytes per client, xrestop):
# - start-up: exec to the car's first red pixel on the screen; the programs
#   start in turn, STARTS times each, and the medians are compared;
# - idle: CPU and wakeups (context switches of all threads) over 5 s waiting;
# - memory (anonymous, RSS, shared: the toolkit's shared-memory images) and
#   server pixmap bytes after start-up, after one park and balloon, after eight;
# - per tick: CPU over the middle of each roll divided by the ticks in it,
#   next to two programs that only move one shaped window every 50 ms: the
#   minimal Qt program, and bench/xcb_mover (plain xcb, one thread);
# - per park: CPU from the last ticks of a roll to the balloon on screen
#   (lane refresh, points, balloon built, shown and painted), ticks taken out;
# - under a compositor (xcompmgr): the server's own memory growth from before
#   the program starts to one second after its first red pixel, once the
#   compositor has made its own screen-sized buffer.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != --inside ]; then
  starts=${1:-9}
  shift || true
  sizes=("$@")
  [ ${#sizes[@]} -eq 0 ] && sizes=(1280x800 3840x2160)
  results=$(mktemp -d)
  trap 'rm -rf "$results"' EXIT
  for size in "${sizes[@]}"; do
    width=${size%x*}
    height=${size#*x}
    work=$((height - 30))
    tests/support/with_x.sh --size "$size" --workarea "0,0,$width,$work" -- \
      bench/process_bench.sh --inside "$work" "$starts" plain >"$results/$size"
    tests/support/with_x.sh --size "$size" --workarea "0,0,$width,$work" -- \
      bench/process_bench.sh --inside "$work" 1 composited >>"$results/$size"
  done
  source bench/turns.sh
  size_table "$results" "${sizes[@]}"
  exit 0
fi

work=$2
starts=$3
mode=$4
bin=build/release
game=${RUVELKA:-$bin/ruvelka}
minimal=$bin/bench/minimal_qt
probe() { "$bin/bench/probe" "$@"; }
source bench/turns.sh
y=$((work - 9))

# CPU of all threads (ns), wakeups of all threads, and memory (kB).
cpu() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { print s }'; }
wakeups() { cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ { s += $2 } END { print s }'; }
kb() { awk -v key="$2:" '$1 == key { print $2 }' /proc/"$1"/status; }
# The server's pixmap bytes for the client whose windows carry this program's name.
pixmaps() {
  xrestop -b -m 1 | awk -v name="for $1 " '
    / - / { mine = index($0 " ", name) > 0 }
    mine && /pixmap bytes/ { print $4; exit }'
}
now() { date +%s%N; }
ms() { awk -v ns="$1" 'BEGIN { printf "%.2f", ns / 1e6 }'; }
report() { echo "$1=$2"; }

if [ "$mode" = composited ]; then
  xcompmgr >/dev/null 2>&1 & comp=$!
  sleep 1
  # The compositor makes its own screen-sized buffer when it first paints:
  # a first program, not measured, pays for it.
  "$minimal" 2>/dev/null & pid=$!
  probe red 203 $((work - 10)) 10000 >/dev/null
  sleep 0.5
  kill $pid; wait $pid 2>/dev/null || true
  sleep 0.5
  for program in "$game" "$minimal"; do
    name=$(basename "$program")
    before=$(kb "$WITH_X_SERVER_PID" RssAnon)
    "$program" 2>/dev/null & pid=$!
    probe red 203 $((work - 10)) 10000 >/dev/null
    sleep 1
    after=$(kb "$WITH_X_SERVER_PID" RssAnon)
    report "server memory growth at start-up under xcompmgr, $name (kB)" $((after - before))
    kill $pid; wait $pid 2>/dev/null || true
    sleep 0.5
  done
  kill $comp; wait $comp 2>/dev/null || true
  exit 0
fi

# Start-up, in turns.
declare -A startup
for _ in $(seq "$starts"); do
  for program in "$game" "$minimal"; do
    begin=$(now)
    "$program" 2>/dev/null & pid=$!
    seen=$(probe red 203 $((work - 10)) 10000)
    startup[$program]+="$(( (seen - begin) / 1000 )) "
    kill $pid; wait $pid 2>/dev/null || true
    sleep 0.2
  done
done
median() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{ a[NR] = $1 } END { printf "%.1f", a[int((NR + 1) / 2)] / 1000 }'; }

memory() { # label pid name
  report "anonymous memory, $1 (kB)" "$(kb "$2" RssAnon)"
  report "RSS, $1 (kB)" "$(kb "$2" VmRSS)"
  report "shared memory mapped, $1 (kB)" "$(kb "$2" RssShmem)"
  report "server pixmap bytes, $1" "$(pixmaps "$3")"
}

# The references for a tick, each moving one shaped window every 50 ms for 4 s:
# the minimal Qt program (QWidget::move, as any Qt program does) and the
# same with plain xcb calls on one thread (the floor under a tick).
for reference in "$minimal roll" "$bin/bench/xcb_mover"; do
  $reference 2>/dev/null & pid=$!
  sleep 1
  c0=$(cpu $pid); t0=$(now); sleep 4; c1=$(cpu $pid); t1=$(now)
  report "CPU per tick, $(basename "$reference") (ms)" "$(awk -v cpu=$((c1 - c0)) -v wall=$((t1 - t0)) 'BEGIN { printf "%.3f", cpu / (wall / 50e6) / 1e6 }')"
  kill $pid; wait $pid 2>/dev/null || true
done

for program in "$minimal" "$game"; do
  name=$(basename "$program")
  "$program" 2>/dev/null & pid=$!
  probe red 203 $((work - 10)) 10000 >/dev/null
  sleep 1
  c0=$(cpu $pid); w0=$(wakeups $pid); sleep 5; c1=$(cpu $pid); w1=$(wakeups $pid)
  report "start-up, $name (ms, median of $starts)" "$(median "${startup[$program]}")"
  report "idle CPU over 5 s, $name (ms)" "$(ms $((c1 - c0)))"
  report "idle wakeups over 5 s, $name" $((w1 - w0))
  memory "$name at start" $pid "$name"
  if [ "$program" = "$game" ]; then
    rollCpu=0; rollWall=0; parkNs=()
    for car in 1 2 3 4 5 6 7 8; do
      # 25 pixels apart at most: never closer than the contact distance, and
      # the points stay above 0, so the game goes on after the eighth car.
      ticks=$(play_turn $((1000 - 25 * (car - 1))) $y)
      released=$(now)
      # The middle of the roll: from 0.2 s after the release to three ticks before the park.
      sleep 0.2; t1=$(now); r1=$(cpu $pid)
      sleep "$(awk -v n="$ticks" 'BEGIN { print (n - 3) * 0.05 - 0.2 }')"; t2=$(now); r2=$(cpu $pid)
      tick=$(( (r2 - r1) * 50000000 / (t2 - t1) ))
      rollCpu=$((rollCpu + r2 - r1)); rollWall=$((rollWall + t2 - t1))
      balloon=$(probe window MakeRGNTalkWindowTitle 20000)
      [ $car -eq 1 ] && report "first roll, release to balloon (ms; ideal $(( (ticks + 1) * 50 )))" $(( (balloon - released) / 1000000 ))
      sleep 0.3; r3=$(cpu $pid)
      parkNs+=($((r3 - r2 - 3 * tick)))
      # The balloon stays 3 s; then the car is back at the start.
      sleep 2.9
      probe red 203 $((work - 10)) 10000 >/dev/null
      sleep 0.2
      [ $car -eq 1 ] && memory "after one park" $pid "$name"
    done
    memory "after eight parks" $pid "$name"
    report "CPU per tick over eight rolls (ms)" "$(awk -v cpu=$rollCpu -v wall=$rollWall 'BEGIN { printf "%.3f", cpu / (wall / 50e6) / 1e6 }')"
    report "CPU of the first park (ms)" "$(ms "${parkNs[0]}")"
    report "CPU of later parks, median (ms)" "$(printf '%s\n' "${parkNs[@]:1}" | sort -n | awk '{ a[NR] = $1 } END { printf "%.2f", a[int((NR + 1) / 2)] / 1e6 }')"
  fi
  kill $pid; wait $pid 2>/dev/null || true
  sleep 0.3
done
