#!/usr/bin/env bash
# How many tests of a preset's suite run at once: one per core, at most the
# preset's cap. Each end-to-end test starts an X server, the game and its
# driver (under wine a wineserver too; a sanitized build runs a few times
# slower): the caps are what the suites are known to pass at.
#   test_jobs.sh PRESET
cores=$(nproc 2>/dev/null || echo 2)
case "$1" in
  release) cap=4 ;;
  *) cap=3 ;; # asan, windows
esac
echo $((cores < cap ? cores : cap))
