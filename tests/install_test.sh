#!/usr/bin/env bash
# cmake --install puts the program, its desktop entry, its icon in each size and its metainfo
# under the prefix.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/ruvelka share/applications/ruvelka.desktop share/metainfo/example.ruvelka.Ruvelka.metainfo.xml; do
  [ -f "$prefix/$f" ] || { echo "missing $f" >&2; exit 1; }
done
for size in 16 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/ruvelka.png
  [ "$(identify -format '%m %w %h' "$png")" = "PNG $size $size" ] || { echo "no ${size}-pixel PNG icon" >&2; exit 1; }
done
[ -x "$prefix/bin/ruvelka" ]
grep -q '^Exec=ruvelka$' "$prefix/share/applications/ruvelka.desktop"
grep -q '^Icon=ruvelka$' "$prefix/share/applications/ruvelka.desktop"
