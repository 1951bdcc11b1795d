#!/usr/bin/env bash
# Whole-process memory of ruvelka.exe under wine next to a minimal Win32
# program that shows one shaped 17 x 11 window (bench/minimal_win32.cpp),
# each screen size on its own Xvfb (work area 30 pixels short of the bottom),
# in the tests' wine prefix, all sizes in one run:
#   bench/wine_process_bench.sh [SIZE...]      (default: 1280x800 3840x2160)
# RUVELKA_EXE=path/to/ruvelka.exe measures another build of the game.
# Build the windows preset (the programs) and the release one (bench/probe)
# first. The figures are the wine process's own, from /proc: anonymous memory
# (the program's heap and wine's, DIB sections included) and shared memory
# (the X shared-memory images of its window surfaces), after start-up, after
# one park and balloon, after eight parks, with the event loop running.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != --inside ]; then
  sizes=("$@")
  [ ${#sizes[@]} -eq 0 ] && sizes=(1280x800 3840x2160)
  results=$(mktemp -d)
  trap 'rm -rf "$results"' EXIT
  for size in "${sizes[@]}"; do
    width=${size%x*}
    height=${size#*x}
    work=$((height - 30))
    tests/support/with_wine.sh --wine-dir build/windows/wine --size "$size" --workarea "0,0,$width,$work" -- \
      bench/wine_process_bench.sh --inside "$work" >"$results/$size"
  done
  source bench/turns.sh
  size_table "$results" "${sizes[@]}"
  exit 0
fi

work=$2
game=${RUVELKA_EXE:-build/windows/ruvelka.exe}
minimal=build/windows/bench/minimal_win32.exe
probe() { build/release/bench/probe "$@"; }
source bench/turns.sh
y=$((work - 9))

kb() { awk -v key="$2:" '$1 == key { print $2 }' /proc/"$1"/status; }
report() { echo "$1=$2"; }
memory() { # label pid
  local anon shmem
  anon=$(kb "$2" RssAnon)
  shmem=$(kb "$2" RssShmem)
  report "anonymous memory, $1 (kB)" "$anon"
  report "shared memory, $1 (kB)" "$shmem"
  report "private memory (both), $1 (kB)" $((anon + shmem))
}

for program in "$minimal" "$game"; do
  name=$(basename "$program" .exe)
  wine "$program" 2>/dev/null & launcher=$!
  probe red 203 $((work - 10)) 30000 >/dev/null
  sleep 1
  pid=$(program_pid "$program")
  memory "$name at start" "$pid"
  if [ "$program" = "$game" ]; then
    for car in 1 2 3 4 5 6 7 8; do
      # 25 pixels apart at most, as bench/process_bench.sh plays them.
      play_turn $((1000 - 25 * (car - 1))) $y >/dev/null
      probe window MakeRGNTalkWindowTitle 30000 >/dev/null
      sleep 3.2 # the balloon stays 3 s; then the car is back at the start
      probe red 203 $((work - 10)) 10000 >/dev/null
      sleep 0.3
      [ $car -eq 1 ] && memory "after one park" "$pid"
    done
    memory "after eight parks" "$pid"
  fi
  kill "$pid" 2>/dev/null || true
  wait "$launcher" 2>/dev/null || true
  sleep 0.5
done
