#!/usr/bin/env bash
# cpack makes no package stamped with another time than the last commit's: where it cannot read
# that time (SOURCE_DATE_EPOCH empty or no number, a clone git will not read) it says why and
# ends with an error, leaving no package. Run as root, the remedies the README gives for a clone
# that belongs to another user, run in that clone as written there, make the package, stamped
# with the commit's time.
#   package_time_test.sh BUILD SOURCE WORK   (WORK is made afresh)
set -euo pipefail
build=$(realpath "$1")
source=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
epoch=$(git -C "$source" log -1 --format=%ct)
fail=0

# cpack of the build with the clone named SOURCE and the environment given; its output in LOG.
package() { # LOG SOURCE [VAR=VALUE...]
  local log=$1 from=$2
  shift 2
  rm -rf "$work/out"
  env "$@" cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" \
    -D CPACK_RUVELKA_SOURCE_DIR="$from" >"$log" 2>&1
}

# A clone git refuses whoever runs it: its repository is gone.
broken=$work/broken
mkdir -p "$broken"
echo "gitdir: $work/nowhere" >"$broken/.git"

while IFS='|' read -r name from environment says; do
  log=$work/$name.log
  read -ra vars <<<"$environment"
  if package "$log" "${from//@broken@/$broken}" "${vars[@]}"; then
    echo "$name: cpack made a package" >&2; fail=1
  fi
  grep -Fq -- "$says" "$log" || { echo "$name: cpack did not say '$says':" >&2; cat "$log" >&2; fail=1; }
  if compgen -G "$work/out/*.deb" >/dev/null; then echo "$name: a .deb is left" >&2; fail=1; fi
done <<EOF2
empty SOURCE_DATE_EPOCH|$source|SOURCE_DATE_EPOCH=|SOURCE_DATE_EPOCH is '', not a time
SOURCE_DATE_EPOCH not a number|$source|SOURCE_DATE_EPOCH=yesterday|SOURCE_DATE_EPOCH is 'yesterday', not a time
a clone git cannot read|@broken@|-u SOURCE_DATE_EPOCH|No package made: git cannot give the last commit's time
EOF2

# Every member of the .deb made last, and the package itself, carry the commit's time.
stamped_with_commit_time() { # NAME
  local deb=("$work"/out/*.deb) want got
  [ -f "${deb[0]}" ] || { echo "$1: no .deb made" >&2; return 1; }
  want=$(TZ=UTC0 date -d "@$epoch" '+%F %T')
  got=$(TZ=UTC0 dpkg-deb --fsys-tarfile "${deb[0]}" | TZ=UTC0 tar -tv --full-time | awk '{ print $4, $5 }' | sort -u)
  [ "$got" = "$want" ] || { echo "$1: the files' times are $got, not the commit's, $want" >&2; return 1; }
}

if [ "$(id -u)" = 0 ]; then
  # Another user's clone: git refuses it to root ("dubious ownership").
  foreign=$work/foreign
  git clone -q --shared --no-checkout "$source" "$foreign"
  chown -R 65534:65534 "$foreign"
  export HOME=$work/home
  mkdir -p "$HOME"
  if package "$work/foreign.log" "$foreign" -u SOURCE_DATE_EPOCH; then
    echo "another user's clone: cpack made a package" >&2; fail=1
  fi
  grep -Fq "safe.directory" "$work/foreign.log" \
    || { echo "another user's clone: cpack did not say how to let git read it:" >&2; cat "$work/foreign.log" >&2; fail=1; }

  # The README's two remedies, in the clone, as written there.
  (
    cd "$foreign"
    SOURCE_DATE_EPOCH=$(git -c safe.directory="$PWD" log -1 --format=%ct)
    package "$work/remedy-once.log" "$foreign" SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH"
  ) || { echo "git -c safe.directory: cpack failed:" >&2; cat "$work/remedy-once.log" >&2; fail=1; }
  stamped_with_commit_time "git -c safe.directory" || fail=1
  (
    cd "$foreign"
    git config --global --add safe.directory "$PWD"
    package "$work/remedy-config.log" "$foreign" -u SOURCE_DATE_EPOCH
  ) || { echo "git config --global --add safe.directory: cpack failed:" >&2; cat "$work/remedy-config.log" >&2; fail=1; }
  stamped_with_commit_time "git config --global --add safe.directory" || fail=1
else
  echo "not root: another user's clone is not tried"
fi
exit $fail
