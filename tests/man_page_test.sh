#!/usr/bin/env bash
# The manual page as man shows it: no warning from man's formatter, the
# sections a reader looks for, and every option the program's usage names.
#   man_page_test.sh PROGRAM PAGE
set -uo pipefail
program=$1 page=$2
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

export LC_ALL=C.UTF-8 MANWIDTH=80
shown=$(man --warnings -E UTF-8 -l "$page" 2>"$page.warnings")
[ -s "$page.warnings" ] && fail "man warns: $(cat "$page.warnings")"
rm -f "$page.warnings"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT "EXIT STATUS" "SEE ALSO"; do
  grep -qx "$section" <<<"$shown" || fail "no $section section"
done
options=$(sed -n '/^OPTIONS$/,/^[A-Z]/p' <<<"$shown")
usage=$(env -u DISPLAY "$program" --help) || fail "--help fails"
for option in $(grep -oE '^ +-{1,2}[a-z]+' <<<"$usage"); do
  grep -qE "^ +$option( |$)" <<<"$options" || fail "OPTIONS does not describe $option"
done
exit $status
