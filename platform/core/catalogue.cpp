/*
 * Reads a compiled gettext catalogue from memory, answers lookups in it, and chooses which of
 * several catalogues suits the user's languages. Catalogue::Read checks the tables against the
 * size of the data and takes the plural rule from the header, refusing the whole catalogue if a
 * row is bad. The rule is kept as text: FindCount has it parsed and evaluated anew for each count,
 * then cuts the form it names out of the translation. A lookup that finds nothing usable gives
 * null, which leaves the fallback to the caller.
 */
#include "platform/core/catalogue.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace forms::core {

namespace {

constexpr std::uint32_t Magic = 0x950412DEU;

// Built by shifts, so the host's own byte order does not matter: DE 12 04 95 reads as 0x950412DE,
// and 95 04 12 DE does so when swapped. The caller makes sure that four bytes lie at `at`.
std::uint32_t Word(std::span<const unsigned char> bytes, std::size_t at, bool swapped)
{
    std::uint32_t w = 0;
    for (int i = 0; i < 4; ++i)
        w |= static_cast<std::uint32_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * (swapped ? 3 - i : i));
    return w;
}

// The string a table's row names, or null where it reaches past the end or
// has no terminating zero.
std::optional<std::string_view> Text(std::span<const unsigned char> bytes, std::size_t row, bool swapped)
{
    if (row + 8 > bytes.size())
        return std::nullopt;
    const std::size_t length = Word(bytes, row, swapped);
    const std::size_t offset = Word(bytes, row + 4, swapped);
    // The offset is tested first so that the subtraction cannot wrap. The length must be less than
    // what remains, to leave room for the zero: in 100 bytes, a string at offset 90 may have 9
    // characters at most.
    if (offset > bytes.size() || length >= bytes.size() - offset || bytes[offset + length] != 0)
        return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(bytes.data() + offset), length);
}

// The n-th of the zero-separated forms of a plural translation.
std::string_view Form(std::string_view forms, unsigned long n)
{
    // Each round drops one form and its zero. Asking past the last form gives an empty view: of
    // "a", zero, "b", form 1 is "b" and form 2 is empty.
    for (; n > 0; --n) {
        const std::size_t end = forms.find('\0');
        if (end == std::string_view::npos)
            return {};
        forms.remove_prefix(end + 1);
    }
    return forms.substr(0, forms.find('\0'));
}

// A recursive descent over gettext's plural grammar, the C operators it
// allows, evaluated as it goes.
class PluralRule {
public:
    PluralRule(std::string_view text, unsigned long n) : m_text(text), m_n(n) {}

    // A syntax error only clears m_ok and the descent goes on, so the number means nothing until
    // this test. Text left over after a complete expression spoils the rule too.
    std::optional<unsigned long> Value()
    {
        const unsigned long v = Conditional();
        Space();
        if (!m_ok || m_at != m_text.size())
            return std::nullopt;
        return v;
    }

private:
    void Space()
    {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }
    // Skips spaces, then consumes the operator only if it comes next; on false just the spaces are
    // gone, so callers can try one operator after another.
    bool Take(std::string_view op)
    {
        Space();
        if (m_text.substr(m_at, op.size()) != op)
            return false;
        // "<" is not the start of "<=", nor "!" of "!=".
        if (op.size() == 1 && (op == "<" || op == ">" || op == "!" || op == "=") &&
            m_text.substr(m_at + 1, 1) == "=")
            return false;
        m_at += op.size();
        return true;
    }
    // Both branches are read whatever the test says, since reading is what moves m_at; a division
    // by zero in the branch not taken therefore also spoils the rule. Recursion makes chains group
    // to the right: "n==1 ? 0 : n==2 ? 1 : 2" gives 1 for n = 2.
    unsigned long Conditional()
    {
        const unsigned long test = Or();
        if (!Take("?"))
            return test;
        const unsigned long yes = Conditional();
        if (!Take(":"))
            m_ok = false;
        const unsigned long no = Conditional();
        return test ? yes : no;
    }
    unsigned long Or()
    {
        unsigned long v = And();
        while (Take("||")) {
            // Read into a variable first: written straight into the ||, the call would be skipped
            // when v is already true, leaving the right side unread. And does the same for &&.
            const unsigned long r = And();
            v = v || r;
        }
        return v;
    }
    unsigned long And()
    {
        unsigned long v = Equality();
        while (Take("&&")) {
            const unsigned long r = Equality();
            v = v && r;
        }
        return v;
    }
    unsigned long Equality()
    {
        unsigned long v = Relation();
        for (;;) {
            if (Take("=="))
                v = v == Relation();
            else if (Take("!="))
                v = v != Relation();
            else
                return v;
        }
    }
    unsigned long Relation()
    {
        unsigned long v = Sum();
        for (;;) {
            if (Take("<="))
                v = v <= Sum();
            else if (Take(">="))
                v = v >= Sum();
            else if (Take("<"))
                v = v < Sum();
            else if (Take(">"))
                v = v > Sum();
            else
                return v;
        }
    }
    // The arithmetic is unsigned, so "n-1" for n = 0 wraps to the largest unsigned long instead of
    // going negative.
    unsigned long Sum()
    {
        unsigned long v = Product();
        for (;;) {
            if (Take("+"))
                v += Product();
            else if (Take("-"))
                v -= Product();
            else
                return v;
        }
    }
    unsigned long Product()
    {
        unsigned long v = Unary();
        for (;;) {
            if (Take("*")) {
                v *= Unary();
            } else if (Take("/") || Take("%")) {
                // Take has just moved past the operator, so the character before m_at tells which
                // of the two it was.
                const bool remainder = m_text[m_at - 1] == '%';
                const unsigned long d = Unary();
                // A rule that divides by zero is no rule.
                if (d == 0) {
                    m_ok = false;
                    return 0;
                }
                v = remainder ? v % d : v / d;
            } else {
                return v;
            }
        }
    }
    unsigned long Unary()
    {
        // The ! takes only the operand next to it, as in C: "!n==1" means "(!n)==1".
        if (Take("!"))
            return !Unary();
        Space();
        if (Take("(")) {
            const unsigned long v = Conditional();
            if (!Take(")"))
                m_ok = false;
            return v;
        }
        if (m_at < m_text.size() && m_text[m_at] == 'n') {
            ++m_at;
            return m_n;
        }
        if (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at]))) {
            unsigned long v = 0;
            while (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at])))
                v = v * 10 + static_cast<unsigned long>(m_text[m_at++] - '0');
            return v;
        }
        m_ok = false;
        return 0;
    }

    std::string_view m_text;
    std::size_t m_at { 0 };
    unsigned long m_n;
    bool m_ok { true };
};

// The value of "name=" in a Plural-Forms header, up to its semicolon.
std::optional<std::string_view> Field(std::string_view header, std::string_view name)
{
    const std::size_t line = header.find("Plural-Forms:");
    if (line == std::string_view::npos)
        return std::nullopt;
    // Without a line end, find gives npos and the length is still large enough to take the rest of
    // the header.
    std::string_view forms = header.substr(line, header.find('\n', line) - line);
    // Looking for "plural=" does not stop at "nplurals=", where an s stands before the equals
    // sign. From "nplurals=2; plural=n != 1;" it gives "n != 1".
    const std::size_t at = forms.find(name);
    if (at == std::string_view::npos)
        return std::nullopt;
    forms.remove_prefix(at + name.size());
    return forms.substr(0, forms.find(';'));
}

std::string Lower(std::string_view s)
{
    std::string out(s);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char may hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

} // namespace

std::optional<unsigned long> PluralForm(std::string_view rule, unsigned long n)
{
    return PluralRule(rule, n).Value();
}

std::optional<Catalogue> Catalogue::Read(std::span<const unsigned char> bytes)
{
    if (bytes.size() < 28)
        return std::nullopt;
    // If the first word does not match as little-endian, the other order is assumed and the next
    // test confirms it or refuses the data.
    const bool swapped = Word(bytes, 0, false) != Magic;
    if (Word(bytes, 0, swapped) != Magic)
        return std::nullopt;
    const std::size_t count = Word(bytes, 8, swapped);
    const std::size_t originals = Word(bytes, 12, swapped);
    const std::size_t translations = Word(bytes, 16, swapped);
    // An entry has an 8-byte row in each of two tables, so 160 bytes can hold 10 entries at most.
    // This bounds the loop before a damaged count can drive it.
    if (count > bytes.size() / 16)
        return std::nullopt;
    Catalogue c;
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<std::string_view> original = Text(bytes, originals + 8 * i, swapped);
        const std::optional<std::string_view> translation = Text(bytes, translations + 8 * i, swapped);
        if (!original || !translation)
            return std::nullopt;
        // A plural entry's key is the original, a zero, and its plural.
        c.m_entries.push_back({ original->substr(0, original->find('\0')), *translation });
    }
    if (const std::optional<std::string_view> header = c.Translation("")) {
        const std::optional<std::string_view> rule = Field(*header, "plural=");
        const std::optional<std::string_view> forms = Field(*header, "nplurals=");
        // The rule is tried with a count of 1 to weed out malformed text. It may still fail for
        // another count, which FindCount covers by taking the first form.
        if (rule && forms && PluralForm(*rule, 1)) {
            c.m_pluralRule = std::string(*rule);
            // Copied to a string because strtoul needs a terminating zero, which a view into the
            // header lacks.
            c.m_pluralForms = std::strtoul(std::string(*forms).c_str(), nullptr, 10);
        }
    }
    return c;
}

std::optional<std::string_view> Catalogue::Translation(std::string_view original) const
{
    // With duplicate originals the first entry wins.
    for (const Entry& e : m_entries)
        if (e.original == original)
            return e.translation;
    return std::nullopt;
}

// An empty translation counts as none. For a plural entry the first form is returned.
std::optional<std::string> Catalogue::Find(std::string_view original) const
{
    const std::optional<std::string_view> t = Translation(original);
    if (original.empty() || !t || t->empty())
        return std::nullopt;
    return std::string(t->substr(0, t->find('\0')));
}

std::optional<std::string> Catalogue::FindCount(std::string_view original, unsigned long count) const
{
    const std::optional<std::string_view> t = Translation(original);
    if (original.empty() || !t)
        return std::nullopt;
    // As gettext: a form the rule does not give is the first one.
    unsigned long form = PluralForm(m_pluralRule, count).value_or(0);
    // With two forms and the rule "n != 1", a count of 5 picks form 1 and a count of 1 picks form
    // 0; a result of 2 or more would fall back to 0.
    if (form >= m_pluralForms)
        form = 0;
    const std::string_view chosen = Form(*t, form);
    if (chosen.empty())
        return std::nullopt;
    return std::string(chosen);
}

namespace {

// "en-US", "en_US.UTF-8", "en_US@euro": the language and its region, as po/ names them.
std::string CatalogueName(std::string_view language)
{
    std::string name = Lower(language.substr(0, language.find_first_of(".@")));
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

} // namespace

bool IsOriginalsLanguage(std::string_view language)
{
    // The whole part before the region is compared, so "ja_JP.UTF-8" matches but a longer code
    // that merely begins with "ja" does not.
    const std::string name = CatalogueName(language);
    return name.substr(0, name.find('_')) == "ja";
}

// The user's order outranks an exact region: with "de_AT", "fr" preferred and "fr", "de"
// available, "de" is chosen, index 1. Null means that the originals are to be used, either because
// their language came up before a match or because nothing matched.
std::optional<std::size_t> ChooseCatalogue(std::span<const std::string> preferred,
                                           std::span<const std::string_view> available)
{
    auto find = [&](std::string_view name) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < available.size(); ++i)
            if (Lower(available[i]) == name)
                return i;
        return std::nullopt;
    };
    for (const std::string& language : preferred) {
        const std::string name = CatalogueName(language);
        const std::string alone = name.substr(0, name.find('_'));
        if (alone.empty())
            continue;
        if (IsOriginalsLanguage(name))
            return std::nullopt;
        if (const std::optional<std::size_t> whole = find(name))
            return whole;
        if (const std::optional<std::size_t> any = find(alone))
            return any;
    }
    return std::nullopt;
}

} // namespace forms::core
