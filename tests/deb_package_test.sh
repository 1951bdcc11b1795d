#!/usr/bin/env bash
# cpack makes a .deb of the build: the program, its desktop entry, icons, metainfo and manual
# page; Depends found by dpkg-shlibdeps (so it names the Qt 6 libraries); lintian finds no
# error, nor any hardening left out (the program is read back too); the copyright is the MIT
# licence; desktop-file-validate and appstreamcli nothing to warn of; every icon is the
# picture, unsmoothed; the version and the release day are the project's everywhere they show.
#   deb_package_test.sh BUILD OUT VERSION RELEASE_DATE ICON_XPM LICENSE FORTIFIED
#   (OUT is made afresh and keeps the .deb; FORTIFIED is 0 for a build without the optimiser,
#   a debug or sanitizer build, which has no fortified functions)
set -euo pipefail
build=$1
out=$2
version=$3
release_date=$4
icon_xpm=$5
licence=$6
fortified=$7
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 \
  || { cat "$out/cpack.log" >&2; exit 1; }
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "cpack made no single .deb" >&2; ls "$out" >&2; exit 1; }
deb=${debs[0]}
root=$out/unpacked
dpkg-deb -x "$deb" "$root"

fail=0
icon_sizes=(16 24 32 48 64 128 256)
metainfo=./usr/share/metainfo/example.ruvelka.Ruvelka.metainfo.xml
icons=()
for size in "${icon_sizes[@]}"; do icons+=("./usr/share/icons/hicolor/${size}x${size}/apps/ruvelka.png"); done
contents=$(dpkg-deb -c "$deb" | awk '{ print $1, $NF }')
for f in ./usr/bin/ruvelka ./usr/share/applications/ruvelka.desktop "$metainfo" "${icons[@]}" \
         ./usr/share/man/man6/ruvelka.6.gz ./usr/share/locale/en/LC_MESSAGES/ruvelka.mo \
         ./usr/share/doc/ruvelka/copyright ./usr/share/doc/ruvelka/changelog.Debian.gz; do
  grep -q -- "^-[-rwx]* $f\$" <<<"$contents" || { echo "not in the package: $f" >&2; fail=1; }
done
grep -q -- '^-rwxr-xr-x ./usr/bin/ruvelka$' <<<"$contents" || { echo "ruvelka is not mode 755" >&2; fail=1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = ruvelka ] || { echo "Package: $(field Package)" >&2; fail=1; }
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || { echo "Architecture: $(field Architecture)" >&2; fail=1; }
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libc6; do
  grep -Eq "(^|, )$lib( |,|$)" <<<"$(field Depends)" || { echo "Depends lacks $lib: $(field Depends)" >&2; fail=1; }
done
grep -Eq '^.+ <[^@ ]+@[^> ]+>$' <<<"$(field Maintainer)" || { echo "Maintainer: $(field Maintainer)" >&2; fail=1; }
[ -n "$(field Section)" ] || { echo "no Section" >&2; fail=1; }
# A synopsis line and an extended description below it.
[ "$(field Description | wc -l)" -ge 2 ] || { echo "Description has no extended part" >&2; fail=1; }

# The one version, read back from each place a user or a tool sees it.
expect() { # what, got, want
  [ "$2" = "$3" ] || { echo "$1: '$2', not '$3'" >&2; fail=1; }
}
expect "the package's Version" "$(field Version)" "$version-1"
expect "the changelog's top entry" "$(zcat "$root/usr/share/doc/ruvelka/changelog.Debian.gz" | head -1)" \
  "ruvelka ($version-1) unstable; urgency=medium"
expect "the manual page's title line" "$(zcat "$root/usr/share/man/man6/ruvelka.6.gz" | head -1)" \
  ".TH RUVELKA 6 \"$(LC_ALL=C date -u -d "$release_date" '+%B %Y')\" \"Ruvelka $version\" \"Games\""
expect "the metainfo's releases" "$(grep -o '<release [^>]*>' "$root/$metainfo")" \
  "<release version=\"$version\" date=\"$release_date\">"

# Warnings (a first upload that closes no bug, say) are for the archive's maintainers;
# errors make a package Debian's tools reject or mishandle. Pedantic, since a
# program built without Debian's hardening or with the compiler's notes left in
# it is told of only as information.
unhardened='hardening-[a-z-]+'
[ "$fortified" = 1 ] || unhardened='hardening-(no-(relro|bindnow|pie)|[a-z-]*stack[a-z-]*)'
if ! lintian --pedantic -I --fail-on error "$deb" >"$out/lintian.log" 2>&1 || grep -q '^E: ' "$out/lintian.log" \
    || grep -Eq ": ($unhardened|binary-has-unneeded-section)( |$)" "$out/lintian.log"; then
  echo "lintian:" >&2; cat "$out/lintian.log" >&2; fail=1
fi
# The hardening read back from the program itself, each as Debian's own
# programs have it (lintian checks some of them only).
program=$root/usr/bin/ruvelka
hardening=$( { readelf -W -l -d "$program"; readelf -W --dyn-syms "$program"; } 2>&1)
while IFS='|' read -r what pattern; do
  [ "$what" != "fortified functions" ] || [ "$fortified" = 1 ] || continue
  grep -Eq "$pattern" <<<"$hardening" || { echo "the program has no $what" >&2; fail=1; }
done <<'EOF'
read-only relocations (relro)|^ *GNU_RELRO 
immediate binding (BIND_NOW)|\(FLAGS_1\) +Flags: .*NOW
position independence (PIE)|\(FLAGS_1\) +Flags: .*PIE
stack protector|__stack_chk_fail
fortified functions|__[a-z_]+_chk(@| )
EOF
sections=$(readelf -W -S "$program")
for section in .comment .note; do
  ! grep -Fq "] $section " <<<"$sections" || { echo "the program keeps its $section section" >&2; fail=1; }
done

# Free software under the MIT licence: Debian's machine-readable copyright,
# whose paragraph for the project's files names it, with the text of LICENSE.
copyright=$root/usr/share/doc/ruvelka/copyright
expect "the copyright's format" "$(head -1 "$copyright")" \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
expect "the project's licence" "$(awk '/^Files: \*$/ { p = 1 } p && /^License:/ { print; exit }' "$copyright")" \
  "License: Expat"
licence_text=$(awk -v RS= -F '\n' '$1 == "License: Expat" && NF > 1 {
  for (i = 2; i <= NF; ++i) { sub(/^ /, "", $i); print $i == "." ? "" : $i }
}' "$copyright")
expect "the copyright's Expat text" "$licence_text" "$(sed -n '/^Permission/,$p' "$licence")"
grep -q '^Copyright: 2026 the Ruvelka developers$' "$copyright" \
  || { echo "the copyright names no 'Copyright: 2026 the Ruvelka developers'" >&2; fail=1; }
expect "the metainfo's project licence" "$(grep -o '<project_license>[^<]*' "$root/$metainfo")" "<project_license>MIT"
# What a desktop and a software centre read: no error and no warning (hints and
# AppStream's infos, such as a domain it does not know, are not faults).
if ! desktop-file-validate "$root/usr/share/applications/ruvelka.desktop" >"$out/desktop-file.log" 2>&1 \
    || grep -Eq 'error|warning' "$out/desktop-file.log"; then
  echo "desktop-file-validate:" >&2; cat "$out/desktop-file.log" >&2; fail=1
fi
if ! appstreamcli validate-tree --no-net "$root" >"$out/appstream.log" 2>&1 \
    || grep -Eq '^ *[EW]: ' "$out/appstream.log" || ! grep -q "$(basename "$metainfo")" "$out/appstream.log"; then
  echo "appstreamcli validate-tree:" >&2; cat "$out/appstream.log" >&2; fail=1
fi

# Each icon is the 32-pixel picture without smoothing: sizes that are whole
# multiples of 32 enlarge each pixel to a square block; 48 is the picture as
# drawn, centred; 16 takes every other pixel, and 24 is that, centred. Pixels
# are compared as #RRGGBBAA, any fully transparent pixel equal to another.
pixels() { convert "$1" -alpha on -depth 8 txt:- | awk 'NR > 1 { sub(":", "", $1); print $1, $3 }'; }
for size in "${icon_sizes[@]}"; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/ruvelka.png
  [ -f "$png" ] || continue
  got=$(identify -format '%w %h' "$png")
  [ "$got" = "$size $size" ] || { echo "the ${size}-pixel icon is $got" >&2; fail=1; continue; }
  wrong=$( { pixels "$icon_xpm" | sed 's/^/picture /'; pixels "$png" | sed 's/^/icon /'; } | awk -v size="$size" '
    function clear(c) { return substr(c, 8, 2) == "00" ? "clear" : c }
    $1 == "picture" { picture[$2] = clear($3); next }
    {
      split($2, at, ","); x = at[1]; y = at[2]
      if (size < 32) { step = 0.5; offset = (size - 16) / 2 } else { step = int(size / 32); offset = (size - 32 * step) / 2 }
      px = x - offset; py = y - offset
      if (px < 0 || py < 0 || px >= 32 * step || py >= 32 * step) want = "clear"
      else want = picture[int(px / step) "," int(py / step)]
      if (clear($3) != want && n++ < 3) print "(" x ", " y "): " $3 ", not " want
    }')
  [ -z "$wrong" ] || { echo "the ${size}-pixel icon is not the picture:" >&2; echo "$wrong" >&2; fail=1; }
done
exit $fail
