#!/usr/bin/env bash
# A second build of the same sources makes the same packages, byte for byte: from a clone in
# another folder, later, under another umask, time zone and locale (and as another user when
# this one is root), with only what the packages need built. A package that differs is shown by diffoscope.
#   rebuild_test.sh SOURCE PRESET WORK PACKAGE...
# SOURCE is the first build's source tree (its working tree is cloned as it is, committed or
# not), PRESET the configure preset, WORK a folder made afresh, PACKAGE the first build's
# packages.
set -euo pipefail
source=$1
preset=$2
work=$3
shift 3
rm -rf "$work"
mkdir -p "$work"
log=$work/build.log

# Another user, where this one may become one: nobody. It may not enter the
# folders above WORK (a clone in a folder only its owner enters), so it
# builds in a folder of its own under /tmp, taken away at the end.
as_another_user=()
built=$work
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  built=$(mktemp -d /tmp/ruvelka-rebuild-XXXXXX)
  trap 'rm -rf "$built"' EXIT
  as_another_user=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$built")
fi
clone=$built/clone

# Another umask (for the clone's files too), time zone and locale than the first build's.
[ "$(umask)" = 0077 ] && umask 0002 || umask 0077
[ "${TZ:-}" = Pacific/Kiritimati ] && export TZ=America/Adak || export TZ=Pacific/Kiritimati
[ "${LC_ALL:-${LANG:-C}}" = C.UTF-8 ] && export LC_ALL=POSIX || export LC_ALL=C.UTF-8

# The clone's history is the source's, so its last commit has the same time.
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # Its own copy of the objects: another user may read neither the source's
  # object store nor files linked to it.
  git clone -q --no-hardlinks --no-checkout "$source" "$clone"
  (cd "$source" && git ls-files -z --cached --others --exclude-standard \
     | tar --null --no-recursion --ignore-failed-read -T - -cf - 2>/dev/null) | tar -C "$clone" -xf -
else
  mkdir -p "$clone"
  tar -C "$source" --exclude=./build -cf - . | tar -C "$clone" -xf -
fi

if [ ${#as_another_user[@]} -gt 0 ]; then chown -R 65534:65534 "$built"; fi

started=$(date +%s)
cd /
"${as_another_user[@]}" bash -c '
  set -e
  cd "$1"
  cmake --preset "$2" -DRUVELKA_BUILD_TESTS=OFF -DRUVELKA_BUILD_BENCH=OFF
  cmake --build --preset "$2"
  cd "build/$2"
  cpack -B "$3"
  id -un
' rebuild "$clone" "$preset" "$built/packages" >"$log" 2>&1 || { tail -40 "$log" >&2; exit 1; }
echo "second build and packages: $(($(date +%s) - started)) s (user $(tail -1 "$log"), umask $(umask), TZ=$TZ, LC_ALL=$LC_ALL)"

fail=0
for first in "$@"; do
  name=$(basename "$first")
  second=$built/packages/$name
  if [ ! -f "$second" ]; then
    echo "the second build made no $name" >&2; ls "$built/packages" >&2; fail=1
  elif cmp -s "$first" "$second"; then
    echo "same: $name $(sha256sum <"$first" | cut -d' ' -f1)"
  else
    echo "differs: $name" >&2
    diffoscope --no-progress --text "$work/$name.diffoscope.txt" "$first" "$second" >/dev/null 2>&1 || true
    head -60 "$work/$name.diffoscope.txt" >&2
    fail=1
  fi
done
exit $fail
