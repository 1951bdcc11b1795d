// The program's texts where they are written apart from where they show.
//
// An original the catalogues translate (po/ruvelka.pot) is marked with
// Original where it is written, so that xgettext finds it there; it is
// translated where it is shown, through forms::Translated.
#pragma once

#include <string>
#include <string_view>

namespace texts {

constexpr const char* Original(const char* text) { return text; }

// The text with its one %d or %s (as the catalogues write a value in a
// text) filled in by value.
inline std::string Fill(std::string_view text, std::string_view value)
{
    std::string out(text);
    for (const char* directive : { "%d", "%s" })
        if (const std::size_t at = out.find(directive); at != std::string::npos)
            return out.replace(at, 2, value);
    return out;
}

} // namespace texts
