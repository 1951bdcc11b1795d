# cmake -DOUTPUT=file.cpp -DLANGUAGES="en;..." -DLOCALE_DIR=dir -P built_in_catalogues.cmake
# Writes the compiled catalogues as the bytes of a C++ table
# (platform/win32/built_in_catalogues.h).
set(text "// Written by cmake/built_in_catalogues.cmake from po/.\n#include \"platform/win32/built_in_catalogues.h\"\n\nnamespace forms::backend {\n\nnamespace {\n")
set(rows)
foreach(language ${LANGUAGES})
  file(READ ${LOCALE_DIR}/${language}/LC_MESSAGES/ruvelka.mo hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")
  string(MAKE_C_IDENTIFIER "${language}" id)
  string(APPEND text "const unsigned char catalogue_${id}[] = {\n    ${bytes}\n};\n")
  string(APPEND rows "    { \"${language}\", catalogue_${id}, sizeof catalogue_${id} },\n")
endforeach()
string(APPEND text "const BuiltInCatalogue table[] = {\n${rows}};\n\n} // namespace\n\n")
string(APPEND text "const std::span<const BuiltInCatalogue> BuiltInCatalogues { table };\n\n} // namespace forms::backend\n")
file(WRITE ${OUTPUT} "${text}")
