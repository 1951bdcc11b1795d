#!/usr/bin/env bash
# Runs a window manager that answers late, as a busy one does on a loaded
# machine: it is held still for a tenth of a second, again and again, so the
# frames it builds and the moves it makes come in pieces and late.
#   slow_manager.sh MANAGER ARGS...
set -u
"$@" &
pid=$!
# TERM, then KILL for one that does not go; never left held still.
stop() {
  kill -CONT "$pid" 2>/dev/null
  kill "$pid" 2>/dev/null
  for _ in $(seq 1 15); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  exit 0
}
trap stop TERM INT
while kill -0 "$pid" 2>/dev/null; do
  sleep 0.01
  kill -STOP "$pid" 2>/dev/null
  sleep 0.1
  kill -CONT "$pid" 2>/dev/null
done
wait "$pid"
