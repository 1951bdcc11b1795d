#!/usr/bin/env bash
# Makes the wine prefix for one DPI under WINE_DIR, once per build directory:
#   wine_prefix.sh WINE_DIR DPI
# A base prefix holds the settings every test shares (wine_prefix.reg); each
# DPI's prefix is a hard-linked copy of it with its own LogPixels, which wine
# reads when its server starts. A prefix is made again when wine or the
# settings change. Safe to run in parallel.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_env.sh"
dir=$1
dpi=$2
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

stamp="$(WINEDEBUG=-all wine --version) $(cat "$here/wine_prefix.reg" "$0" | sha256sum | cut -d' ' -f1)"

# Runs "$@" with the server of prefix $1, then waits until it has saved the
# registry and gone. What hangs is stopped, with all of the prefix's processes.
with_server() {
  local prefix=$1
  shift
  (
    wine_env "$dir" "$prefix"
    export -f "$1" wine_import
    export here dpi
    if timeout --kill-after=10 240 bash -c '"$@"' - "$@" && timeout 60 wineserver -w; then
      exit 0
    fi
    echo "wine_prefix: making $prefix failed" >&2
    wineserver -k 2>/dev/null
    exit 1
  )
}

make_base() {
  wineboot -i
  # Debian's wine does not find the fonts it ships (fonts-wine): without
  # Marlett the caption buttons show letters. Only Marlett: wine's own Tahoma
  # would take the place of the faces that borrow Japanese from IPAPGothic.
  ln -s /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  wine_import "$here/wine_prefix.reg"
}

make_dpi() {
  local reg
  reg=$(mktemp --suffix=.reg)
  printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%08x\n' "$dpi" >"$reg"
  wine_import "$reg"
  local status=$?
  rm -f "$reg"
  return $status
}

# prefix, its stamp, then the command that fills a fresh one.
ensure() {
  local prefix=$1 want=$2
  shift 2
  exec {lock}>"$prefix.lock"
  flock "$lock"
  if [ "$(cat "$prefix/.ruvelka-stamp" 2>/dev/null)" != "$want" ]; then
    rm -rf "$prefix" "$prefix.new"
    "$@" "$prefix.new"
    rm -f "$prefix.new/.ruvelka-stamp" # a hard link to the base's
    echo "$want" >"$prefix.new/.ruvelka-stamp"
    mv "$prefix.new" "$prefix"
  fi
  exec {lock}>&-
}

fill_base() {
  with_server "$1" make_base
}

fill_dpi() {
  local base=$dir/base
  cp -al "$base" "$1"
  # What the server writes is the copy's own.
  rm -f "$1/wineserver"
  cp --remove-destination "$base"/*.reg "$1"/
  with_server "$1" make_dpi
}

ensure "$dir/base" "$stamp" fill_base
ensure "$dir/prefix-$dpi" "$stamp dpi=$dpi" fill_dpi
