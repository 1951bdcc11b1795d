// The catalogues of po/, compiled by the build into the program itself, so
// the program stays one file (the table is written by cmake/po_catalogues.cmake).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace forms::backend {

struct BuiltInCatalogue {
    std::string_view language; // as po/ names it: "en", "pt_BR"
    const unsigned char* bytes;
    std::size_t size;
};
extern const std::span<const BuiltInCatalogue> BuiltInCatalogues;

} // namespace forms::backend
