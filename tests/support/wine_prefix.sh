#!/usr/bin/env bash
# Makes the wine prefix for one DPI under WINE_DIR, once per build directory:
#   wine_prefix.sh WINE_DIR DPI [VARIANT]
# A base prefix holds the settings every test shares (wine_prefix.reg); each
# DPI's prefix is a hard-linked copy of it with its own LogPixels, which wine
# reads when its server starts. A variant (prefix-DPI-VARIANT) is a copy of
# the DPI's prefix with the settings of wine_prefix_VARIANT.reg on top: a
# player's wine instead of the tests' (wine's own default with a window
# manager, wine's shell). A prefix is made again when wine or the settings
# change. Safe to run in parallel.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_env.sh"
dir=$1
dpi=$2
variant=${3:-}
if [ -n "$variant" ] && [ ! -f "$here/wine_prefix_$variant.reg" ]; then
  echo "wine_prefix: no variant $variant ($here/wine_prefix_$variant.reg)" >&2
  exit 2
fi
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
    export here dpi variant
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

make_variant() {
  wine_import "$here/wine_prefix_$variant.reg"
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

# A hard-linked copy of prefix $1 as $2; what the server writes is the copy's own.
copy_prefix() {
  cp -al "$1" "$2"
  rm -f "$2/wineserver"
  cp --remove-destination "$1"/*.reg "$2"/
}

fill_dpi() {
  copy_prefix "$dir/base" "$1"
  with_server "$1" make_dpi
}

fill_variant() {
  copy_prefix "$dir/prefix-$dpi" "$1"
  with_server "$1" make_variant
}

ensure "$dir/base" "$stamp" fill_base
ensure "$dir/prefix-$dpi" "$stamp dpi=$dpi" fill_dpi
if [ -n "$variant" ]; then
  ensure "$dir/prefix-$dpi-$variant" "$stamp dpi=$dpi $variant $(sha256sum <"$here/wine_prefix_$variant.reg" | cut -d' ' -f1)" fill_variant
fi
