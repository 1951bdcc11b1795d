#!/usr/bin/env bash
# The ZIP holds, in one folder, the program and beside it the MIT licence, the terms of the
# runtime linked into it and a read-me, each the project's text with Windows' CRLF line ends;
# the program keeps what Windows hardens a program with: loaded anywhere in the whole 64-bit
# space (ASLR with high-entropy addresses, its relocations kept for it) and no data run as code
# (DEP).
#   zip_contents_test.sh ZIP LICENSE COPYRIGHT VERSION
set -euo pipefail
zip=$1
licence=$2
copyright=$3
version=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -E chdir "$work" cmake -E tar xf "$zip"
folder=$work/$(basename "$zip" .zip)
fail=0

got=$(cd "$work" && find . -mindepth 1 -printf '%P\n' | sort)
want=$(printf '%s\n' "$(basename "$folder")" "$(basename "$folder")"/{LICENSE.txt,NOTICES.txt,README.txt,ruvelka.exe} | sort)
[ "$got" = "$want" ] || { echo "the ZIP holds:" >&2; echo "$got" >&2; echo "not:" >&2; echo "$want" >&2; exit 1; }

crlf() { sed 's/$/\r/' "$1"; }
cmp -s <(crlf "$licence") "$folder/LICENSE.txt" || { echo "LICENSE.txt is not LICENSE with CRLF lines" >&2; fail=1; }
cmp -s <(crlf "$copyright") "$folder/NOTICES.txt" || { echo "NOTICES.txt is not the copyright with CRLF lines" >&2; fail=1; }
if grep -qv $'\r$' "$folder/README.txt"; then echo "README.txt has a line without CRLF" >&2; fail=1; fi
grep -q "^Ruvelka $version"$'\r$' "$folder/README.txt" || { echo "README.txt does not open with 'Ruvelka $version'" >&2; fail=1; }
grep -q 'LICENSE\.txt' "$folder/README.txt" && grep -q 'NOTICES\.txt' "$folder/README.txt" \
  || { echo "README.txt names neither LICENSE.txt nor NOTICES.txt" >&2; fail=1; }

header=$(x86_64-w64-mingw32-objdump -p "$folder/ruvelka.exe")
for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
  grep -Eq "^[[:space:]]+$flag$" <<<"$header" || { echo "ruvelka.exe lacks $flag" >&2; fail=1; }
done
# Without its base relocations a program marked DYNAMIC_BASE still loads only where it was linked.
relocations=$(awk '/Base Relocation Directory/ { print $3 }' <<<"$header")
[ -n "$relocations" ] && [ $((16#$relocations)) -gt 0 ] \
  || { echo "ruvelka.exe has no base relocations" >&2; fail=1; }
exit $fail
