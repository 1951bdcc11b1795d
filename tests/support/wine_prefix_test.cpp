// The wine prefix the Windows suites run in: the DPI they were promised and
// fonts that show the game's Japanese texts.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The DPI named in RUVELKA_TEST_ENV ("dpi=120,wm=none"), 96 when it names none.
int PromisedDpi()
{
    int dpi = 96;
    if (const char* env = std::getenv("RUVELKA_TEST_ENV"))
        std::sscanf(env, "dpi=%d", &dpi);
    return dpi;
}

class ScreenDc {
public:
    ScreenDc() : m_dc(GetDC(nullptr)) { }
    ~ScreenDc() { ReleaseDC(nullptr, m_dc); }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    operator HDC() const { return m_dc; }

private:
    HDC m_dc;
};

LOGFONTW Face(const wchar_t* name)
{
    LOGFONTW lf {};
    lf.lfHeight = -16;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = NONANTIALIASED_QUALITY;
    wcsncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
    return lf;
}

// The font file the system picks for lf, told by its 'head' table (its
// checksum and dates): wine names a replaced font by the name asked for.
std::vector<char> FontFileHead(const LOGFONTW& lf)
{
    constexpr DWORD Head = 'h' | 'e' << 8 | 'a' << 16 | 'd' << 24;
    ScreenDc dc;
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    std::vector<char> head;
    const DWORD size = GetFontData(dc, Head, 0, nullptr, 0);
    if (size != GDI_ERROR) {
        head.resize(size);
        GetFontData(dc, Head, 0, head.data(), size);
    }
    SelectObject(dc, old);
    DeleteObject(font);
    return head;
}

// One character drawn black on white in lf, as a 1-bit-per-byte bitmap.
std::vector<char> Ink(const LOGFONTW& lf, wchar_t ch)
{
    constexpr int Size = 32;
    ScreenDc screen;
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, Size, Size);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT all { 0, 0, Size, Size };
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 4, 4, &ch, 1);
    std::vector<char> ink;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x)
            ink.push_back(GetPixel(dc, x, y) == RGB(255, 255, 255) ? '.' : '#');
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return ink;
}

TEST(WinePrefix, HasThePromisedDpi)
{
    ScreenDc dc;
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), PromisedDpi());
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), PromisedDpi());
}

TEST(WinePrefix, TheGamesFontNamesGiveInstalledFamilies)
{
    struct Case {
        const wchar_t* asked;
        const wchar_t* installed;
    };
    for (const Case& c : { Case { L"ＭＳ Ｐゴシック", L"IPAPGothic" },
                           Case { L"ＭＳ Ｐ明朝", L"IPAPMincho" },
                           Case { L"Times New Roman", L"Liberation Serif" } }) {
        const std::vector<char> want = FontFileHead(Face(c.installed));
        ASSERT_FALSE(want.empty()) << "not installed";
        EXPECT_EQ(FontFileHead(Face(c.asked)), want);
    }
}

// The face the system picks for lf.
std::wstring ChosenFace(const LOGFONTW& lf)
{
    ScreenDc dc;
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    wchar_t face[LF_FACESIZE] {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, old);
    DeleteObject(font);
    return face;
}

// The minimise, maximise and close buttons of a caption are Marlett's symbols;
// without the font they show as the letters 0, 1 and r.
TEST(WinePrefix, CaptionButtonsHaveTheirFont)
{
    LOGFONTW marlett = Face(L"Marlett");
    marlett.lfCharSet = SYMBOL_CHARSET;
    EXPECT_EQ(ChosenFace(marlett), L"Marlett");
}

// Menus, message boxes and dialogs draw Japanese with glyphs of their own, not
// with the box that stands for a missing one (a private-use character has none).
TEST(WinePrefix, SystemFontsShowJapanese)
{
    NONCLIENTMETRICSW metrics {};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    struct Case {
        const char* what;
        LOGFONTW font;
    };
    for (const Case& c : { Case { "menu", metrics.lfMenuFont },
                           Case { "message box", metrics.lfMessageFont },
                           Case { "caption", metrics.lfCaptionFont },
                           Case { "dialog", Face(L"MS Shell Dlg") },
                           Case { "Tahoma", Face(L"Tahoma") },
                           Case { "Liberation Sans", Face(L"Liberation Sans") },
                           Case { "Microsoft Sans Serif", Face(L"Microsoft Sans Serif") } }) {
        SCOPED_TRACE(c.what);
        const std::vector<char> missing = Ink(c.font, L'\xE000');
        for (wchar_t ch : std::wstring(L"バージョン情報終了")) {
            const std::vector<char> ink = Ink(c.font, ch);
            EXPECT_NE(ink, missing) << "U+" << std::hex << static_cast<int>(ch) << " shows as a box";
            EXPECT_NE(ink, Ink(c.font, L' ')) << "U+" << std::hex << static_cast<int>(ch) << " shows nothing";
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // What the system says, not what it tells a program that is not DPI aware.
    SetProcessDPIAware();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
