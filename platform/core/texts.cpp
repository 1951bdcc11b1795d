/*
 * Looks up a text's translation, by count where one is given, and falls back to the original.
 */
#include "platform/backend.h"

namespace forms {

std::string Translated(const std::string& original)
{
    return backend::Translation(original, std::nullopt).value_or(original);
}

std::string TranslatedCount(const std::string& original, unsigned long count)
{
    return backend::Translation(original, count).value_or(original);
}

} // namespace forms
