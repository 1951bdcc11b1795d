// The player's language as gettext chooses it (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG; Qt has set the locale from them), from the catalogues installed
// where Debian puts them.
#include "platform/backend.h"
#include "platform/core/catalogue.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdlib>
#include <string_view>

#include <libintl.h>

namespace forms::backend {

namespace {

constexpr const char* Domain = "ruvelka";

// gettext goes down LANGUAGE's list ("fr:ja:en") to the first language it
// has a catalogue for; Japanese has none, being the originals', so the list
// ends there. False where Japanese comes first: every text is the original.
bool CutLanguagesAtTheOriginals()
{
    const char* list = std::getenv("LANGUAGE");
    if (!list)
        return true;
    const std::string_view languages(list);
    for (std::size_t at = 0; at <= languages.size();) {
        const std::size_t end = std::min(languages.find(':', at), languages.size());
        if (core::IsOriginalsLanguage(languages.substr(at, end - at))) {
            if (at == 0)
                return false;
            setenv("LANGUAGE", std::string(languages.substr(0, at - 1)).c_str(), 1);
            return true;
        }
        at = end + 1;
    }
    return true;
}

// share/locale beside the program's folder as installed (/usr/bin,
// ~/.local/bin), or inside the build folder the program or a suite's folder
// lies in; gettext's own place where neither is. False where the player's
// languages put Japanese first.
bool BindCatalogues()
{
    static const bool bound = [] {
        if (!CutLanguagesAtTheOriginals())
            return false;
        const QDir folder(QCoreApplication::applicationDirPath());
        for (const char* place : { "../share/locale", "share/locale" })
            if (folder.exists(place)) {
                bindtextdomain(Domain, QDir::cleanPath(folder.filePath(place)).toLocal8Bit().constData());
                break;
            }
        // Whatever the locale's own character set: the texts are UTF-8.
        bind_textdomain_codeset(Domain, "UTF-8");
        return true;
    }();
    return bound;
}

} // namespace

std::optional<std::string> Translation(const std::string& original, std::optional<unsigned long> count)
{
    if (!BindCatalogues())
        return std::nullopt;
    const char* id = original.c_str();
    // Without a translation gettext hands back the original it was given.
    const char* text = count ? dngettext(Domain, id, id, *count) : dgettext(Domain, id);
    if (text == id)
        return std::nullopt;
    return std::string(text);
}

} // namespace forms::backend
