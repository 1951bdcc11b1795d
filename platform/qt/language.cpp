// The player's language as gettext chooses it (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG; Qt has set the locale from them), from the catalogues installed
// where Debian puts them.
#include "platform/backend.h"

#include <QCoreApplication>
#include <QDir>

#include <libintl.h>

namespace forms::backend {

namespace {

constexpr const char* Domain = "ruvelka";

// share/locale beside the program's folder as installed (/usr/bin,
// ~/.local/bin), or inside the build folder the program or a suite's folder
// lies in; gettext's own place where neither is.
void BindCatalogues()
{
    static const bool bound = [] {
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
    (void)bound;
}

} // namespace

std::optional<std::string> Translation(const std::string& original, std::optional<unsigned long> count)
{
    BindCatalogues();
    const char* id = original.c_str();
    // Without a translation gettext hands back the original it was given.
    const char* text = count ? dngettext(Domain, id, id, *count) : dgettext(Domain, id);
    if (text == id)
        return std::nullopt;
    return std::string(text);
}

} // namespace forms::backend
