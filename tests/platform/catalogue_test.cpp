// The catalogues as the build compiles them (po/), read by the core's own
// reader: Windows' lookup, whose answers must be gettext's.
#include "platform/core/catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

using forms::core::Catalogue;
using forms::core::ChooseCatalogue;
using forms::core::PluralForm;

// A file that cannot be opened gives an empty vector and no error, so each test checks the bytes,
// or what Read made of them, before it goes on.
std::vector<unsigned char> Bytes(const std::string& language)
{
    std::ifstream in(RUVELKA_LOCALE_DIR "/" + language + "/LC_MESSAGES/ruvelka.mo", std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

TEST(Catalogue, EnglishHasEveryTextOfTheGame)
{
    const std::vector<unsigned char> bytes = Bytes("en");
    ASSERT_FALSE(bytes.empty()) << "the build's en.mo";
    const std::optional<Catalogue> en = Catalogue::Read(bytes);
    ASSERT_TRUE(en);
    // Two of these texts are the same in both languages. Find must still answer with the text for
    // them, not with nullopt, which would mean the original is unknown.
    const std::pair<const char*, const char*> texts[] = {
        { "バージョン情報", "About" },
        { "終了", "Exit" },
        { "Version %s", "Version %s" },
        { "Made by the Ruvelka developers", "Made by the Ruvelka developers" },
        { "あっあてちゃった・・・", "Oops, I hit it..." },
        { "おしまい", "Game over" },
    };
    for (const auto& [original, english] : texts)
        EXPECT_EQ(en->Find(original), english) << original;
    // The count only picks the form: the answer still holds its %d, for the caller to fill in. In
    // English 1 alone takes the singular, so 0 and 101 take the plural.
    EXPECT_EQ(en->FindCount("記録は%d台でした。", 1), "The record was %d car.");
    for (unsigned long n : { 0UL, 2UL, 7UL, 101UL })
        EXPECT_EQ(en->FindCount("記録は%d台でした。", n), "The record was %d cars.") << n;
}

TEST(Catalogue, AnOriginalItDoesNotHaveIsNone)
{
    const std::optional<Catalogue> en = Catalogue::Read(Bytes("en"));
    ASSERT_TRUE(en);
    EXPECT_EQ(en->Find("92pt"), std::nullopt);
    EXPECT_EQ(en->Find("バージョン"), std::nullopt) << "a part of an original";
    EXPECT_EQ(en->Find(""), std::nullopt) << "the header is no text";
    EXPECT_EQ(en->FindCount("おしまい_", 1), std::nullopt);
}

TEST(Catalogue, BytesThatAreNoCatalogueAreRefused)
{
    std::vector<unsigned char> bytes = Bytes("en");
    ASSERT_GT(bytes.size(), 28U);
    // The header of a .mo file is seven 32-bit words, 28 bytes. Twenty bytes cut the header itself
    // short; forty keep it whole, but what it points to is gone.
    EXPECT_FALSE(Catalogue::Read(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 20))) << "shorter than a header";
    EXPECT_FALSE(Catalogue::Read(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 40))) << "tables past the end";
    std::vector<unsigned char> wrongMagic = bytes;
    // Flipping every bit of one byte is enough: the number then fits neither byte order a .mo file
    // may be written in.
    wrongMagic[0] ^= 0xFF;
    EXPECT_FALSE(Catalogue::Read(wrongMagic));
    // Two hundred bytes are longer than a header, so here the content has to be the reason for
    // refusing, not the length.
    std::vector<unsigned char> text(200, 'x');
    EXPECT_FALSE(Catalogue::Read(text));
}

// The rule is written as in a catalogue's Plural-Forms header, a C expression in n. Each pair
// gives a count and the index of the form the rule must yield for it.
struct PluralCase {
    const char* language;
    const char* rule;
    std::vector<std::pair<unsigned long, unsigned long>> forms; // count, form
};

TEST(PluralForm, GettextsRulesOfCommonLanguages)
{
    // Russian 111 ends in 1, but 111 % 100 is 11, so the first test fails, the second too, and the
    // form is 2. The last rule mixes the operators to test their precedence: for 21 it is 0 + 2 *
    // 2 - 0 = 4, for 10 it is 0 + 2 * 1 - 1 = 1.
    const PluralCase cases[] = {
        { "English", "(n != 1)", { { 0, 1 }, { 1, 0 }, { 2, 1 }, { 7, 1 } } },
        { "Japanese", "0", { { 0, 0 }, { 1, 0 }, { 5, 0 } } },
        { "French", "(n > 1)", { { 0, 0 }, { 1, 0 }, { 2, 1 } } },
        { "Russian", "(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)",
          { { 1, 0 }, { 2, 1 }, { 4, 1 }, { 5, 2 }, { 11, 2 }, { 12, 2 }, { 21, 0 }, { 22, 1 }, { 111, 2 } } },
        { "Polish", "(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)",
          { { 1, 0 }, { 3, 1 }, { 5, 2 }, { 13, 2 }, { 24, 1 } } },
        { "Irish", "n==1 ? 0 : n==2 ? 1 : (n>2 && n<7) ? 2 :(n>6 && n<11) ? 3 : 4",
          { { 1, 0 }, { 2, 1 }, { 3, 2 }, { 7, 3 }, { 11, 4 } } },
        { "Arabic-like arithmetic", "!(n - 1) + 2 * (n / 10) - n % 3", { { 1, 0 }, { 10, 1 }, { 21, 4 } } },
    };
    for (const PluralCase& c : cases)
        for (const auto& [count, form] : c.forms)
            EXPECT_EQ(PluralForm(c.rule, count), form) << c.language << " " << count;
}

TEST(PluralForm, ARuleThatIsNoneIsRefused)
{
    // Most of these fail as text: an operand, a bracket or the colon is missing, or a name or
    // operator is unknown. The divisions by zero are well formed and can fail only by their value;
    // n - n is 0 for any count.
    for (const char* rule : { "", "n +", "(n != 1", "n != 1)", "n ? 1", "n / 0", "n % (n - n)", "m", "n = 1" })
        EXPECT_EQ(PluralForm(rule, 3), std::nullopt) << rule;
}

// The chosen value is an index into the available list. None means that the program's own Japanese
// texts are shown.
struct ChoiceCase {
    const char* name;
    std::vector<std::string> preferred;
    std::optional<std::size_t> chosen;
};

TEST(ChooseCatalogue, TheFirstPreferredLanguageWithOne)
{
    const std::string_view available[] = { "en", "pt_BR", "pt" };
    // The player's order decides, not the list's: pt-PT has no catalogue of its own and falls back
    // to pt, index 2. Japanese ends the search although it has no catalogue, so the en-US after it
    // is not taken.
    const ChoiceCase cases[] = {
        { "Windows' name", { "en-US" }, 0 },
        { "gettext's name", { "en_GB.UTF-8" }, 0 },
        { "the language alone", { "en" }, 0 },
        { "a modifier", { "en_US@euro" }, 0 },
        { "the region's own first", { "pt-BR" }, 1 },
        { "else the language's", { "pt-PT" }, 2 },
        { "past one with none", { "fr-FR", "de", "en-GB" }, 0 },
        { "Japanese is the originals", { "ja-JP", "en-US" }, std::nullopt },
        { "none for any", { "fr-FR", "de-DE" }, std::nullopt },
        { "none preferred", {}, std::nullopt },
        { "the C locale", { "C" }, std::nullopt },
        { "an empty name", { "" }, std::nullopt },
        { "upper case", { "EN-us" }, 0 },
    };
    for (const ChoiceCase& c : cases)
        EXPECT_EQ(ChooseCatalogue(c.preferred, available), c.chosen) << c.name;
}

} // namespace
