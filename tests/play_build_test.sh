#!/usr/bin/env bash
# What ./run sets up: the packages it installs are among those ./test
# installs, and the play preset configures the game alone, with no test, no
# benchmark and nothing built for them.
#   play_build_test.sh SOURCE_DIR WORK_DIR
set -uo pipefail
src=$1 work=$2
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

all=$(bash "$src/scripts/setup.sh" --list | sort -u)
play=$(bash "$src/scripts/setup.sh" --list --play | sort -u)
[ -n "$play" ] || fail "./run installs no package at all"
[ "$play" != "$all" ] || fail "./run installs all that ./test does"
extra=$(comm -23 <(echo "$play") <(echo "$all"))
[ -z "$extra" ] || fail "./run installs what ./test does not: $extra"

rm -rf "$work"
if ! cmake -S "$src" -B "$work" --preset play >"$work.log" 2>&1; then
  cat "$work.log" >&2
  fail "the play preset does not configure"
  exit 1
fi
rm -f "$work.log"
outputs=$(ninja -C "$work" -t targets all | cut -d: -f1)
grep -qx ruvelka <<<"$outputs" || fail "the play build makes no game"
stray=$(grep -E '^(tests|bench|googletest)/|(^|/)(lib)?(gtest|gmock|benchmark)' <<<"$outputs")
[ -z "$stray" ] || fail "the play build makes what only the tests or benchmarks need: $(head -5 <<<"$stray")"
tests=$(ctest --test-dir "$work" -N 2>&1 | sed -n 's/^Total Tests: //p')
[ "${tests:-0}" = 0 ] || fail "the play build has $tests tests"
rm -rf "$work"
exit $status
