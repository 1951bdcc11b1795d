#!/usr/bin/env bash
# Runs a command with wine set up for the tests, on a fresh Xvfb:
#   with_wine.sh --wine-dir DIR [--dpi N] [--variant NAME] [--limit SECONDS] [with_x.sh options] -- command...
# The command names wine itself where it is a Windows program. The run gets
# its own copy of the DPI's prefix (wine_prefix.sh makes it once per build
# directory; --variant: the prefix with wine_prefix_NAME.reg on top, as
# "managed": wine's default, for a run with a window manager, --wm) and its own wineserver, kept up for the whole run so that each
# wine process starts quickly. wine reads the work area once, when its server
# starts: with_x.sh sets it before this script starts the server. A command
# still running after the limit (300 s unless given) is stopped, and so is
# every wine process of the run.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${RUVELKA_IN_X:-}" ]; then
  xargs=()
  args=("$@")
  while [ $# -gt 0 ]; do
    case "$1" in
      --wine-dir|--limit|--variant) shift 2 ;;
      --dpi) xargs+=("$1" "$2"); shift 2 ;;
      --size|--workarea|--background|--wm|--mode) xargs+=("$1" "$2"); shift 2 ;;
      --) break ;;
      *) echo "with_wine: unknown option $1" >&2; exit 2 ;;
    esac
  done
  RUVELKA_IN_X=1 exec "$here/with_x.sh" "${xargs[@]}" -- "$0" "${args[@]}"
fi
unset RUVELKA_IN_X

wine_dir=
dpi=96
variant=
limit=300
while [ $# -gt 0 ]; do
  case "$1" in
    --wine-dir) wine_dir=$2; shift 2 ;;
    --dpi) dpi=$2; shift 2 ;;
    --variant) variant=$2; shift 2 ;;
    --limit) limit=$2; shift 2 ;;
    --) shift; break ;;
    *) shift 2 ;;
  esac
done
if [ -z "$wine_dir" ] || [ $# -eq 0 ]; then
  echo "usage: with_wine.sh --wine-dir DIR [--dpi N] [--variant NAME] [--limit SECONDS] [with_x.sh options] -- command..." >&2
  exit 2
fi

if ! command -v "$1" >/dev/null; then
  echo "with_wine: no program $1" >&2
  exit 127
fi

source "$here/wine_env.sh"
"$here/wine_prefix.sh" "$wine_dir" "$dpi" $variant || exit 1
wine_dir=$(cd "$wine_dir" && pwd)
prefix=$wine_dir/prefix-$dpi${variant:+-$variant}
# wine takes the user's interface language from the locale's messages
# (English where they are C's): Japanese, the originals' language, unless the
# suite sets its own. LC_MESSAGES alone keeps the code page and the system
# fonts the prefix is set up for; it needs the host's ja_JP.UTF-8 locale.
[ -n "${LC_ALL:-}" ] || export LC_MESSAGES=${LC_MESSAGES:-ja_JP.UTF-8}

mkdir -p "$wine_dir/runs"
# What a run killed outright left behind: its launcher is gone.
for stale in "$wine_dir"/runs/run.*/launcher; do
  if [ -f "$stale" ] && ! kill -0 "$(cat "$stale")" 2>/dev/null; then
    rm -rf "$(dirname "$stale")"
  fi
done
run=$(mktemp -d "$wine_dir/runs/run.XXXXXX")
# Whole or not at all: a run starting beside this one must never read an
# empty launcher file and take this run for one that was killed.
echo $$ >"$run/launcher.new" && mv "$run/launcher.new" "$run/launcher"
server=
# The processes of this run: wine starts some in sessions of their own, out
# of reach of signals to the launcher's group, and one that misses its
# server's end can block for ever. The prefix names the run.
run_pids() {
  local environ
  for environ in /proc/[0-9]*/environ; do
    if grep -qzx "WINEPREFIX=$run/prefix" "$environ" 2>/dev/null; then
      environ=${environ#/proc/}
      echo "${environ%/environ}"
    fi
  done
}
stop() {
  # Bounded: a server (or a process of it) that does not go is killed below,
  # rather than holding the run until the test's timeout.
  if [ -n "$server" ]; then
    timeout 20 wineserver -k 2>/dev/null
    for _ in $(seq 1 50); do
      kill -0 "$server" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  local pids
  pids=$(run_pids)
  if [ -n "$pids" ]; then
    kill -KILL $pids 2>/dev/null
  fi
  rm -rf "$run"
}
trap stop EXIT

# Hard links, except for what the server writes.
cp -al "$prefix" "$run/prefix"
rm -f "$run/prefix/wineserver"
cp --remove-destination "$prefix"/*.reg "$run/prefix/"
wine_env "$wine_dir" "$run/prefix"

wineserver -f -p &
server=$!

timeout --kill-after=10 "$limit" "$@"
status=$?
if [ $status -eq 124 ] || [ $status -eq 137 ]; then
  echo "with_wine: still running after ${limit} s, stopped: $*" >&2
elif [ $status -ne 0 ]; then
  # wine says nothing of a program that did not start (WINEDEBUG=-all).
  echo "with_wine: ended with status $status: $*" >&2
fi
exit $status
