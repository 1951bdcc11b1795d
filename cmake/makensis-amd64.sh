#!/bin/sh
# makensis making a 64-bit installer. Debian's NSIS makes 32-bit ones by
# default, which a 64-bit-only Windows layer cannot run. cpack passes its
# options as separate words, and Target wants its value in the same one.
exec makensis "-XTarget amd64-unicode" "$@"
