// One compiled gettext catalogue (a .mo file, as msgfmt writes it), read in
// place, and the choice of a catalogue for the player's languages. Used
// where the system has no gettext of its own (Windows); the same files are
// what gettext reads on Linux.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace forms::core {

class Catalogue {
public:
    // Null where the bytes are no catalogue (a wrong magic number, a table
    // that reaches past the end).
    static std::optional<Catalogue> Read(std::span<const unsigned char> bytes);

    // The translation of an original, null where the catalogue has none (or
    // an empty one). An original with a count takes the form its language's
    // plural rule gives that count.
    std::optional<std::string> Find(std::string_view original) const;
    std::optional<std::string> FindCount(std::string_view original, unsigned long count) const;

private:
    struct Entry { std::string_view original; std::string_view translation; };
    std::optional<std::string_view> Translation(std::string_view original) const;

    std::vector<Entry> m_entries;
    std::string m_pluralRule { "n != 1" };
    unsigned long m_pluralForms { 2 };
};

// gettext's plural rule (a C expression in n, as a catalogue's Plural-Forms
// header writes it) for a count; null where the rule is not one.
std::optional<unsigned long> PluralForm(std::string_view rule, unsigned long n);

// Whether a language (named as Windows or gettext names it: "ja-JP",
// "ja_JP.UTF-8") is Japanese, the originals' own.
bool IsOriginalsLanguage(std::string_view language);

// Which of the available catalogues (named as po/ names them: "en",
// "pt_BR") speaks the first of the player's languages that has one, most
// preferred first, named as Windows names them ("en-US") or as gettext does
// ("en_US.UTF-8"): by the whole name, then by the language alone. Japanese,
// the originals' language, ends the search with none.
std::optional<std::size_t> ChooseCatalogue(std::span<const std::string> preferred,
                                           std::span<const std::string_view> available);

} // namespace forms::core
