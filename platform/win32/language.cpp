// The player's language as Windows gives it: the user's interface languages,
// most preferred first, against the catalogues built into the program.
#include "platform/backend.h"
#include "platform/core/catalogue.h"
#include "platform/win32/built_in_catalogues.h"
#include "platform/win32/units.h"

#include <vector>

namespace forms::backend {

namespace {

std::vector<std::string> PreferredLanguages()
{
    ULONG count = 0;
    ULONG length = 0;
    // The first call, without a buffer, only asks how many characters the list needs, closing
    // nulls included. A length of zero counts as a failure too, and the caller then gets an empty
    // list.
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &length) || length == 0) {
        ReportFailure("GetUserPreferredUILanguages");
        return {};
    }
    std::wstring names(length, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &length)) {
        ReportFailure("GetUserPreferredUILanguages");
        return {};
    }
    // "en-US\0ja-JP\0\0"
    std::vector<std::string> languages;
    // Each name runs to its null, and an empty name ends the list: for the example above, at goes
    // 0, 6, 12, and the null at 12 stops the loop after two names.
    for (std::size_t at = 0; at < names.size() && names[at] != L'\0';) {
        const std::size_t end = names.find(L'\0', at);
        languages.push_back(Narrow(names.substr(at, end - at)));
        at = end + 1;
    }
    return languages;
}

// Chosen once: the program follows the language it started in.
const core::Catalogue* PlayersCatalogue()
{
    // Having no catalogue is remembered as well: an empty result is not tried again on later
    // calls.
    static const std::optional<core::Catalogue> chosen = []() -> std::optional<core::Catalogue> {
        std::vector<std::string_view> names;
        for (const BuiltInCatalogue& c : BuiltInCatalogues)
            names.push_back(c.language);
        // The names were gathered in the table's order, so the index found among them also fits
        // BuiltInCatalogues.
        const std::optional<std::size_t> i = core::ChooseCatalogue(PreferredLanguages(), names);
        if (!i)
            return std::nullopt;
        return core::Catalogue::Read({ BuiltInCatalogues[*i].bytes, BuiltInCatalogues[*i].size });
    }();
    return chosen ? &*chosen : nullptr;
}

} // namespace

std::optional<std::string> Translation(const std::string& original, std::optional<unsigned long> count)
{
    const core::Catalogue* catalogue = PlayersCatalogue();
    if (!catalogue)
        return std::nullopt;
    // A count of 0 is still a count and goes to FindCount; only an absent one takes Find.
    return count ? catalogue->FindCount(original, *count) : catalogue->Find(original);
}

} // namespace forms::backend
