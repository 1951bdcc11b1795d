#!/usr/bin/env bash
# Fails when a Windows program imports a DLL outside the allowed list:
#   check_imports.sh OBJDUMP "A.dll B.dll ..." program.exe...
set -uo pipefail
objdump=$1
allowed=" $(echo "$2" | tr '[:upper:]' '[:lower:]') "
shift 2
[ $# -gt 0 ] || { echo "check_imports: no programs" >&2; exit 2; }
status=0
for program in "$@"; do
  dlls=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
  if [ -z "$dlls" ]; then
    echo "$program: no import table found" >&2
    status=1
  fi
  for dll in $dlls; do
    if [[ "$allowed" != *" $(echo "$dll" | tr '[:upper:]' '[:lower:]') "* ]]; then
      echo "$(basename "$program") imports $dll" >&2
      status=1
    fi
  done
done
exit $status
