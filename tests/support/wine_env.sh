# Sourced by the wine scripts: the environment every wine process of the
# tests runs in. Everything wine writes stays under the build directory.
#   wine_env WINE_DIR PREFIX
wine_env() {
  export WINEPREFIX=$2
  export HOME=$1/home
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
  # No Mono or Gecko prompts, no menu entries or file associations on the host.
  export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
  export WINEDEBUG=-all
  mkdir -p "$HOME"
}

# Imports a registry file kept as UTF-8 text; regedit reads Unicode files as UTF-16LE.
wine_import() {
  local utf16
  utf16=$(mktemp --suffix=.reg)
  { printf '\xff\xfe'; sed 's/$/\r/' "$1" | iconv -f UTF-8 -t UTF-16LE; } >"$utf16"
  wine regedit /S "$(winepath -w "$utf16")"
  local status=$?
  rm -f "$utf16"
  return $status
}
