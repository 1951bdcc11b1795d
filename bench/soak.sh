#!/usr/bin/env bash
# Random play: starts the real game under Xvfb again and again for SECONDS in
# all and feeds it random drags, clicks, right clicks, menu picks and Enter
# presses. Every run must end with status 0 or still be running when it is
# stopped (then SIGTERM must end it with 0), with no sanitizer report, no X
# error and no crash.
#   bench/soak.sh [SECONDS] [BINARY] [SEED]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-180}
binary=${2:-build/release/ruvelka}
seed=${3:-$RANDOM}
# In a sanitizer build: leaks that live inside the system libraries are not ours.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
# The suppressions name functions: only the slow unwinder sees their frames.
export ASAN_OPTIONS=${ASAN_OPTIONS:-fast_unwind_on_malloc=0}
exec tests/support/with_x.sh --workarea 0,0,1280,770 -- bash -c '
seconds=$1; binary=$2; seed=$3
RANDOM=$seed
end=$(( $(date +%s) + seconds ))
runs=0; failures=0
log=$(mktemp)
trap "rm -f $log" EXIT
while [ "$(date +%s)" -lt "$end" ]; do
  runs=$((runs + 1))
  "$binary" 2>"$log" & pid=$!
  # Played once its car shows (or not at all, if it never does: its status tells).
  timeout 20 xdotool search --sync --onlyvisible --name "^Form1\$" >/dev/null 2>&1
  steps=$(( RANDOM % 25 + 5 ))
  for _ in $(seq "$steps"); do
    kill -0 $pid 2>/dev/null || break
    x=$(( RANDOM % 1280 )); y=$(( RANDOM % 800 ))
    case $(( RANDOM % 8 )) in
      0|1|2) xdotool mousemove 208 761 mousedown 1 sleep 0.05 mousemove $(( RANDOM % 400 )) $(( 500 + RANDOM % 300 )) sleep 0.05 mouseup 1 ;;
      3) xdotool mousemove $x $y click 1 ;;
      4) xdotool mousemove $(( 200 + RANDOM % 300 )) 763 click 3 ;;
      5) xdotool key $( [ $(( RANDOM % 2 )) = 0 ] && echo Down || echo Up ) ;;
      6) xdotool key Return ;;
      7) xdotool key Escape ;;
    esac
    sleep 0.$(( RANDOM % 9 + 1 ))
  done
  if kill -0 $pid 2>/dev/null; then
    kill -TERM $pid
  fi
  wait $pid; status=$?
  if [ $status -ne 0 ] || grep -qE "AddressSanitizer|LeakSanitizer|runtime error|XCB error|X Error|Run-time error" "$log"; then
    failures=$((failures + 1))
    echo "run $runs (seed $seed): status $status" >&2
    cat "$log" >&2
  fi
done
echo "soak: $runs runs, $failures failures, seed $seed"
[ $failures -eq 0 ]
' _ "$seconds" "$binary" "$seed"
