#!/usr/bin/env bash
# cmake --install puts the program, its desktop entry and its icon under the prefix.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/ruvelka share/applications/ruvelka.desktop share/icons/hicolor/32x32/apps/ruvelka.xpm; do
  [ -f "$prefix/$f" ] || { echo "missing $f" >&2; exit 1; }
done
[ -x "$prefix/bin/ruvelka" ]
grep -q '^Exec=ruvelka$' "$prefix/share/applications/ruvelka.desktop"
grep -q '^Icon=ruvelka$' "$prefix/share/applications/ruvelka.desktop"
head -c 9 "$prefix/share/icons/hicolor/32x32/apps/ruvelka.xpm" | grep -q 'XPM'
