#!/usr/bin/env bash
# Start-up of several programs in turn on one Xvfb at 1280 x 800 (work area
# 30 pixels short of the bottom): exec to the car's first red pixel, and the
# process's CPU (all threads) at that moment; medians over STARTS each.
#   bench/startup.sh [STARTS] PROGRAM...     (default: 21 build/release/ruvelka build/release/bench/minimal_qt)
# Windows programs (NAME.exe) run under wine, in the tests' prefix with one
# wineserver kept up for the whole run, next to the others on the same server:
#   bench/startup.sh 21 build/windows/ruvelka.exe build/windows/bench/minimal_win32.exe
# (build the windows preset first); the CPU is the wine process's own.
# RUVELKA_DPI=96 sets the X resources a desktop session sets (Xft.dpi on the
# root), as bench/wine_park_bench.sh does.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != --inside ]; then
  starts=21
  if [[ "${1:-}" =~ ^[0-9]+$ ]]; then starts=$1; shift; fi
  [ $# -eq 0 ] && set -- build/release/ruvelka build/release/bench/minimal_qt
  server=(tests/support/with_x.sh)
  [[ " $* " == *".exe "* ]] && server=(tests/support/with_wine.sh --wine-dir build/windows/wine --limit 3000)
  [ -n "${RUVELKA_DPI:-}" ] && server+=(--dpi "$RUVELKA_DPI")
  # The programs go in the environment: a command line naming them would be
  # taken for a Windows program's own process.
  RUVELKA_PROGRAMS="$*" exec "${server[@]}" --workarea 0,0,1280,770 -- bench/startup.sh --inside "$starts"
fi
starts=$2
read -ra programs <<<"$RUVELKA_PROGRAMS"
set -- "${programs[@]}"
probe=build/release/bench/probe
source bench/turns.sh
declare -A wall cpu
for _ in $(seq "$starts"); do
  for program in "$@"; do
    begin=$(date +%s%N)
    if [[ $program == *.exe ]]; then
      wine "$program" 2>/dev/null & launcher=$!
    else
      "$program" 2>/dev/null & launcher=$!
    fi
    seen=$("$probe" red 203 760 10000)
    pid=$launcher
    [[ $program == *.exe ]] && pid=$(program_pid "$program")
    used=$(cat /proc/"$pid"/task/*/schedstat | awk '{ s += $1 } END { print s }')
    wall[$program]+="$(( (seen - begin) / 1000 )) "
    cpu[$program]+="$(( used / 1000 )) "
    kill "$pid"; wait "$launcher" 2>/dev/null || true
    sleep 0.2
  done
done
median() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{ a[NR] = $1 } END { printf "%.1f", a[int((NR + 1) / 2)] / 1000 }'; }
for program in "$@"; do
  echo "$program: wall $(median "${wall[$program]}") ms, CPU at the red pixel $(median "${cpu[$program]}") ms (medians of $starts)"
done
