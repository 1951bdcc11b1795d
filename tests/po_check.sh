#!/usr/bin/env bash
# Every text the game translates is in po/ruvelka.pot, the template holds no
# text the code no longer has, and every catalogue po/LINGUAS lists is
# well-formed and translates every text of the template.
#   po_check.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src=$1
work=$2
mkdir -p "$work"
cd "$src"
# The keywords: forms::Translated where a text is shown, texts::Original
# where it is written apart from where it shows.
# (Its warning that the originals are not ASCII is what they are.)
export LC_ALL=C.UTF-8
xgettext --from-code=UTF-8 --language=C++ --keyword=Translated --keyword=Original \
  -o "$work/extracted.pot" game/*.cpp game/*.h 2>"$work/xgettext.log" || { cat "$work/xgettext.log" >&2; exit 1; }
status=0
msgcmp --use-untranslated po/ruvelka.pot "$work/extracted.pot" || { echo "po_check: texts of the code missing from po/ruvelka.pot" >&2; status=1; }
msgcmp --use-untranslated "$work/extracted.pot" po/ruvelka.pot || { echo "po_check: po/ruvelka.pot has texts the code no longer has" >&2; status=1; }
while read -r language; do
  case "$language" in ''|'#'*) continue ;; esac
  msgfmt --check -o /dev/null "po/$language.po" || { echo "po_check: po/$language.po is not well-formed" >&2; status=1; }
  # Untranslated and fuzzy entries count as missing.
  msgcmp "po/$language.po" po/ruvelka.pot || { echo "po_check: po/$language.po leaves texts untranslated" >&2; status=1; }
done < po/LINGUAS
[ $status -eq 0 ] && echo "po_check: every text in every catalogue"
exit $status
