#!/usr/bin/env bash
# cmake --install to a prefix of the user's own puts the program, its desktop entry, its icon
# in each size, its metainfo, its manual page and its translations under the prefix, and nothing else: what only
# the .deb carries (its changelog and copyright) stays out.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
want=(bin/ruvelka share/applications/ruvelka.desktop share/metainfo/example.ruvelka.Ruvelka.metainfo.xml
      share/man/man6/ruvelka.6.gz)
for size in 16 24 32 48 64 128 256; do want+=("share/icons/hicolor/${size}x${size}/apps/ruvelka.png"); done
for lang in $(cat "$(dirname "$0")/../po/LINGUAS"); do want+=("share/locale/$lang/LC_MESSAGES/ruvelka.mo"); done
got=$(cd "$prefix" && find . -type f -printf '%P\n' | sort)
if [ "$got" != "$(printf '%s\n' "${want[@]}" | sort)" ]; then
  echo "installed files differ from what a user's prefix takes:" >&2
  diff <(printf '%s\n' "${want[@]}" | sort) <(echo "$got") >&2 || true
  exit 1
fi
for size in 16 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/ruvelka.png
  [ "$(identify -format '%m %w %h' "$png")" = "PNG $size $size" ] || { echo "no ${size}-pixel PNG icon" >&2; exit 1; }
done
[ -x "$prefix/bin/ruvelka" ]
zcat "$prefix/share/man/man6/ruvelka.6.gz" | grep -q '^\.TH RUVELKA 6 ' || { echo "the manual page is not one" >&2; exit 1; }
grep -q '^Exec=ruvelka$' "$prefix/share/applications/ruvelka.desktop"
grep -q '^Icon=ruvelka$' "$prefix/share/applications/ruvelka.desktop"
