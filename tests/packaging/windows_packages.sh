#!/usr/bin/env bash
# Makes the ZIP and the installer of a Windows build into OUT, afresh:
#   windows_packages.sh BUILD OUT
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -G "ZIP;NSIS" -B "$out" >"$out/cpack.log" 2>&1 \
  || { cat "$out/cpack.log" >&2; exit 1; }
shopt -s nullglob
installers=("$out"/*.exe)
zips=("$out"/*.zip)
[ ${#installers[@]} -eq 1 ] && [ ${#zips[@]} -eq 1 ] \
  || { echo "cpack made ${#installers[@]} installers and ${#zips[@]} ZIPs" >&2; ls "$out" >&2; exit 1; }
kind=$(file -b "${installers[0]}")
case "$kind" in
  "PE32+ executable (GUI) x86-64"*) ;;
  *) echo "the installer is not a 64-bit Windows program: $kind" >&2; exit 1 ;;
esac
