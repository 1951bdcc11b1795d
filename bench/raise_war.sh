#!/usr/bin/env bash
# Whole-process CPU of the game beside a program that raises its own window
# whenever anything on the root moves or maps (tests/support/self_raiser.cpp),
# managed and override-redirect, over 10 s each, next to the game alone in
# the same run; the X server's CPU beside each. On a bare server by default.
#   bench/raise_war.sh [build/release]
set -euo pipefail
build=${1:-build/release}
here=$(cd "$(dirname "$0")/.." && pwd)
exec "$here/tests/support/with_x.sh" --workarea 0,0,1280,770 -- bash -s "$build" <<'INNER'
set -euo pipefail
build=$1
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
measure() { # label, raiser mode or "none"
  "$build/ruvelka" & local game=$!
  sleep 2
  local raiser=
  if [ "$2" != none ]; then
    "$build/tests/self_raiser" "$2" 500 300 200 100 & raiser=$!
  fi
  sleep 1
  local g0 x0; g0=$(ticks $game); x0=$(ticks "$WITH_X_SERVER_PID")
  sleep 10
  local g1 x1; g1=$(ticks $game); x1=$(ticks "$WITH_X_SERVER_PID")
  awk -v l="$1" -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v hz="$hz" \
    'BEGIN { printf "%-28s game %5.1f %% of a core   X server %5.1f %%\n", l, g * 10 / hz, x * 10 / hz }'
  [ -n "$raiser" ] && kill "$raiser" && wait "$raiser" 2>/dev/null || true
  kill "$game"; wait "$game" 2>/dev/null || true
}
measure "alone" none
measure "beside a managed raiser" managed
measure "beside an override raiser" override
INNER
