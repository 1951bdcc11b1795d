#!/usr/bin/env bash
# Wake-ups of a waiting program beside another that moves its own ordinary
# window 20 times a second far from the car (bench/xcb_mover away): each
# program in turn is started, left alone until its car shows and 1 s more,
# then its voluntary context switches (all threads) and CPU (all threads,
# from schedstat) are counted over 10 s. Each desktop gets its own Xvfb
# (1280 x 800, work area 30 pixels short of the bottom): none, openbox,
# xcompmgr alone, openbox with xcompmgr. Medians of REPEATS rounds, the
# programs taking turns in each round. WAKEUPS_DESKTOPS and WAKEUPS_SECONDS
# choose other desktops and another length.
#   bench/wakeups.sh [REPEATS] [PROGRAM...]   (default: 3 build/release/ruvelka build/release/bench/minimal_qt)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != --inside ]; then
  repeats=3
  if [[ "${1:-}" =~ ^[0-9]+$ ]]; then repeats=$1; shift; fi
  [ $# -eq 0 ] && set -- build/release/ruvelka build/release/bench/minimal_qt
  echo "over ${WAKEUPS_SECONDS:-10} s, medians of $repeats:"
  printf '%-18s %-40s %9s %8s\n' desktop program wake-ups "CPU ms"
  for desktop in ${WAKEUPS_DESKTOPS:-none openbox xcompmgr openbox+xcompmgr}; do
    args=()
    case $desktop in
      openbox) args=(--wm openbox) ;;
      xcompmgr) args=(--compositor xcompmgr) ;;
      openbox+xcompmgr) args=(--wm openbox --compositor xcompmgr) ;;
    esac
    tests/support/with_x.sh --workarea 0,0,1280,770 "${args[@]}" -- \
      bench/wakeups.sh --inside "$desktop" "$repeats" "$@"
  done
  exit 0
fi
desktop=$2
repeats=$3
shift 3
seconds=${WAKEUPS_SECONDS:-10}
bin=build/release
wakeups() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s }'; }
cpu() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { print s }'; }
median() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

"$bin/bench/xcb_mover" away & mover=$!
trap 'kill $mover 2>/dev/null; wait $mover 2>/dev/null || true' EXIT
sleep 1
declare -A woke used
for _ in $(seq "$repeats"); do
  for program in "$@"; do
    "$program" 2>/dev/null & pid=$!
    "$bin/bench/probe" red 203 760 10000 >/dev/null
    sleep 1
    w0=$(wakeups $pid); c0=$(cpu $pid)
    sleep "$seconds"
    w1=$(wakeups $pid); c1=$(cpu $pid)
    woke[$program]+="$((w1 - w0)) "
    used[$program]+="$(( (c1 - c0) / 1000 )) "
    kill $pid; wait $pid 2>/dev/null || true
    sleep 0.3
  done
done
for program in "$@"; do
  printf '%-18s %-40s %9s %8s\n' "$desktop" "$program" "$(median "${woke[$program]}")" \
    "$(awk -v us="$(median "${used[$program]}")" 'BEGIN { printf "%.1f", us / 1000 }')"
done
exit 0
