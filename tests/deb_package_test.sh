#!/usr/bin/env bash
# cpack makes a .deb of the build: the program, its desktop entry, icon and manual page;
# Depends found by dpkg-shlibdeps (so it names the Qt 6 libraries); and lintian finds no error.
#   deb_package_test.sh BUILD OUT    (OUT is made afresh and keeps the .deb)
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 \
  || { cat "$out/cpack.log" >&2; exit 1; }
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "cpack made no single .deb" >&2; ls "$out" >&2; exit 1; }
deb=${debs[0]}

fail=0
contents=$(dpkg-deb -c "$deb" | awk '{ print $1, $NF }')
for f in ./usr/bin/ruvelka ./usr/share/applications/ruvelka.desktop \
         ./usr/share/icons/hicolor/32x32/apps/ruvelka.xpm ./usr/share/man/man6/ruvelka.6.gz \
         ./usr/share/doc/ruvelka/copyright ./usr/share/doc/ruvelka/changelog.Debian.gz; do
  grep -q -- "^-[-rwx]* $f\$" <<<"$contents" || { echo "not in the package: $f" >&2; fail=1; }
done
grep -q -- '^-rwxr-xr-x ./usr/bin/ruvelka$' <<<"$contents" || { echo "ruvelka is not mode 755" >&2; fail=1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = ruvelka ] || { echo "Package: $(field Package)" >&2; fail=1; }
[ "$(field Version)" = 1.0.0-1 ] || { echo "Version: $(field Version)" >&2; fail=1; }
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || { echo "Architecture: $(field Architecture)" >&2; fail=1; }
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libc6; do
  grep -Eq "(^|, )$lib( |,|$)" <<<"$(field Depends)" || { echo "Depends lacks $lib: $(field Depends)" >&2; fail=1; }
done
grep -Eq '^.+ <[^@ ]+@[^> ]+>$' <<<"$(field Maintainer)" || { echo "Maintainer: $(field Maintainer)" >&2; fail=1; }
[ -n "$(field Section)" ] || { echo "no Section" >&2; fail=1; }
# A synopsis line and an extended description below it.
[ "$(field Description | wc -l)" -ge 2 ] || { echo "Description has no extended part" >&2; fail=1; }

# Warnings (a first upload that closes no bug, say) are for the archive's maintainers;
# errors make a package Debian's tools reject or mishandle.
if ! lintian --fail-on error "$deb" >"$out/lintian.log" 2>&1 || grep -q '^E: ' "$out/lintian.log"; then
  echo "lintian:" >&2; cat "$out/lintian.log" >&2; fail=1
fi
exit $fail
