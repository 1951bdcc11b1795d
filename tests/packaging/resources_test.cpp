// What Explorer and the taskbar read from ruvelka.exe without starting it:
// the icon, made from the about box's picture; the version and the name; the
// manifest. And the version of the installer, named in RUVELKA_WINE_INSTALLER.
#include "tests/support/icon_pixels.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The build's program, as a path wine maps to this side's file.
const std::wstring g_program = RUVELKA_PROGRAM;

// The program loaded as resources only: nothing of it runs.
class Resources {
public:
    // A failed load leaves a null module instead of throwing, so the tests assert Module() before
    // they call Get.
    Resources()
        : m_module(LoadLibraryExW(g_program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    {
    }
    ~Resources()
    {
        if (m_module)
            FreeLibrary(m_module);
    }
    // The module handle has one owner: a copy would free it a second time in its destructor.
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    HMODULE Module() const { return m_module; }
    // The bytes of a resource; empty when there is none.
    std::vector<BYTE> Get(LPCWSTR type, LPCWSTR name) const
    {
        // FindResourceW takes the name before the type, the reverse of Get's own order.
        HRSRC found = FindResourceW(m_module, name, type);
        if (!found)
            return {};
        // LockResource gives a pointer into the loaded module, with nothing to free. The bytes are
        // copied out, so the result stays good after the module is unloaded.
        const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(m_module, found)));
        return { bytes, bytes + SizeofResource(m_module, found) };
    }

private:
    HMODULE m_module;
};

#pragma pack(push, 2)
// One entry of an icon group as it lies in the resource: 14 bytes, ending in the id of the RT_ICON
// resource that holds the image. With default packing the size would round up to 16, and every
// entry after the first would be read from the wrong place.
struct GroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
// Six bytes, with the entries following directly; count says how many there are.
struct GroupIconHeader {
    WORD reserved, type, count;
};
#pragma pack(pop)

struct IconImage {
    int size; // 0 in the directory means 256
    int colours;
    int bitCount;
    // The order std::set needs. All three fields take part, so two images of one size but
    // different depth stay separate members.
    friend bool operator<(const IconImage& a, const IconImage& b)
    {
        return std::tie(a.size, a.colours, a.bitCount) < std::tie(b.size, b.colours, b.bitCount);
    }
};

// The icon at one size as the shell draws it (DrawIconEx) on a key colour,
// as 0xRRGGBB rows.
std::vector<std::uint32_t> Draw(const Resources& r, const std::vector<BYTE>& group, int size, std::uint32_t key)
{
    // Picks the group's best match for the size and returns its RT_ICON id. The const_cast is
    // there because the API takes a non-const pointer.
    const int id = LookupIconIdFromDirectoryEx(const_cast<BYTE*>(group.data()), TRUE, size, size, LR_DEFAULTCOLOR);
    std::vector<BYTE> image = r.Get(MAKEINTRESOURCEW(3) /* RT_ICON */, MAKEINTRESOURCEW(id));
    if (image.empty())
        return {};
    // TRUE asks for an icon, not a cursor; 0x00030000 is the format version the API expects.
    HICON icon = CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE, 0x00030000,
        size, size, LR_DEFAULTCOLOR);
    if (!icon)
        return {};

    BITMAPINFO info {};
    // The negative height makes the bitmap top-down, so pixel (x, y) is at px[y * size + x]. At 32
    // bits each pixel reads as a number with red in bits 16 to 23 and blue in the lowest byte, the
    // 0xRRGGBB form the test compares.
    info.bmiHeader = { sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    auto* px = static_cast<std::uint32_t*>(bits);
    // Filled before drawing, so the key colour remains wherever the icon is transparent.
    std::fill(px, px + size * size, key);
    DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    // GDI may batch its drawing; the flush completes it before the pixels are read straight from
    // memory.
    GdiFlush();
    // The copy must come before DeleteObject, which frees the memory px points to.
    std::vector<std::uint32_t> out(px, px + size * size);
    // The top byte is no part of the colour and may hold alpha after the drawing, so it is
    // cleared.
    for (auto& p : out)
        p &= 0xFFFFFF;
    // A bitmap must not be deleted while selected into a device context, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DestroyIcon(icon);
    return out;
}

TEST(ProgramIcon, HoldsThePictureInSixteenColoursAndEnlargedByWholeFactors)
{
    Resources r;
    ASSERT_TRUE(r.Module()) << "cannot open the program, error " << GetLastError();
    const std::vector<BYTE> group = r.Get(MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */, MAKEINTRESOURCEW(1));
    ASSERT_GE(group.size(), sizeof(GroupIconHeader)) << "no icon group 1, which Explorer shows";
    const auto* header = reinterpret_cast<const GroupIconHeader*>(group.data());
    const auto* entries = reinterpret_cast<const GroupIconEntry*>(group.data() + sizeof(GroupIconHeader));
    std::set<IconImage> images;
    for (int i = 0; i < header->count; ++i)
        images.insert({ entries[i].width ? entries[i].width : 256, entries[i].colours, entries[i].bitCount });
    const std::set<IconImage> expected { { 16, 16, 4 }, { 32, 16, 4 }, { 64, 0, 32 }, { 256, 0, 32 } };
    // Equal sizes, together with each expected image being present, leave no room for an extra
    // kind of image.
    EXPECT_EQ(images.size(), expected.size());
    for (const IconImage& want : expected)
        EXPECT_TRUE(images.count(want)) << want.size << " pixels, " << want.bitCount << " bits a pixel";

    // Each size is the picture: 32 as drawn, 64 and 256 in blocks of 2 and 8,
    // 16 from every other pixel. The key colour is in no car.
    constexpr std::uint32_t Key = 0xFF00FF;
    struct Case {
        int size;
        // Maps an icon row or column to the picture's. At 64 the factor is 2, so columns 6 and 7
        // both show picture column 3; at 256 it is 8, so columns 24 to 31 do. At 16, column 5
        // shows picture column 10.
        int picturePixel(int i) const { return size >= fixtures::IconSize ? i / (size / fixtures::IconSize) : i * 2; }
    };
    for (Case c : { Case { 16 }, Case { 32 }, Case { 64 }, Case { 256 } }) {
        SCOPED_TRACE(std::to_string(c.size) + " pixels");
        const std::vector<std::uint32_t> shown = Draw(r, group, c.size, Key);
        // Draw returns nothing when the image is absent or cannot be made; stopping here keeps the
        // loop below from indexing an empty vector.
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(c.size * c.size));
        int wrong = 0;
        std::string first;
        for (int y = 0; y < c.size; ++y)
            for (int x = 0; x < c.size; ++x) {
                // Where the picture gives no colour, the background must show through, so the key
                // is expected.
                const std::uint32_t want = fixtures::IconPixel(c.picturePixel(x), c.picturePixel(y)).value_or(Key);
                const std::uint32_t got = shown[static_cast<std::size_t>(y * c.size + x)];
                // Every mismatch is counted but only the first is described, so a wholly wrong
                // icon gives one short message.
                if (got != want && wrong++ == 0) {
                    char text[80];
                    std::snprintf(text, sizeof text, "first at (%d, %d): %06X, not %06X", x, y, got, want);
                    first = text;
                }
            }
        EXPECT_EQ(wrong, 0) << first;
    }
}

// A string of the version block's first table, the one its translation names.
std::wstring VersionString(const std::vector<BYTE>& block, const wchar_t* name)
{
    void* value = nullptr;
    UINT length = 0;
    // A translation is two WORDs, language then code page, hence at least 4 bytes.
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length) || length < 4)
        return L"(no translation)";
    const auto* language = static_cast<const WORD*>(value);
    wchar_t table[64];
    std::swprintf(table, 64, L"\\StringFileInfo\\%04X%04X\\%ls", language[0], language[1], name);
    const std::wstring path = table;
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0)
        return L"(none)";
    // The value points into the block; returning a wstring copies it.
    return static_cast<const wchar_t*>(value);
}

// The languages a module's version resource is filed under.
std::vector<WORD> VersionResourceLanguages(HMODULE module)
{
    std::vector<WORD> out;
    // A callback passed to the API cannot capture, so the vector's address travels in the LONG_PTR
    // parameter. Returning TRUE continues to the next language.
    EnumResourceLanguagesW(module, MAKEINTRESOURCEW(16) /* RT_VERSION */, MAKEINTRESOURCEW(1),
        [](HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR param) -> BOOL {
            reinterpret_cast<std::vector<WORD>*>(param)->push_back(language);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&out));
    return out;
}

// The Windows path of a file this side names in an environment variable; empty when unnamed.
std::wstring Named(const wchar_t* variable)
{
    const wchar_t* value = _wgetenv(variable);
    // Wine's Z: drive normally maps the root directory, so /tmp/a.exe becomes Z:/tmp/a.exe.
    return value && *value ? std::wstring(L"Z:") + value : std::wstring();
}

struct VersionCase {
    const char* name;
    std::wstring file;
    WORD language; // of the resource, its translation and its string table
    std::wstring description;
    std::wstring originalName;
};

// What Explorer's Properties show of the program and of its installer: the
// project's version, in one language throughout.
class VersionResource : public ::testing::TestWithParam<VersionCase> { };

TEST_P(VersionResource, IsTheProjectsInOneLanguage)
{
    const VersionCase& c = GetParam();
    if (c.file.empty())
        GTEST_SKIP() << "no installer named";
    const DWORD size = GetFileVersionInfoSizeW(c.file.c_str(), nullptr);
    ASSERT_NE(size, 0U) << "no version information, error " << GetLastError();
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(c.file.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDU);
    // Each DWORD packs two 16-bit parts, the more significant one high: version 1.2.3 gives ms
    // 0x00010002 and ls 0x00030000, with a fourth part of 0.
    const DWORD ms = (RUVELKA_VERSION_MAJOR << 16) | RUVELKA_VERSION_MINOR;
    const DWORD ls = RUVELKA_VERSION_PATCH << 16;
    EXPECT_EQ(fixed->dwFileVersionMS, ms);
    EXPECT_EQ(fixed->dwFileVersionLS, ls);
    EXPECT_EQ(fixed->dwProductVersionMS, ms);
    EXPECT_EQ(fixed->dwProductVersionLS, ls);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    const std::wstring version = RUVELKA_VERSION_TEXT;
    EXPECT_EQ(VersionString(block, L"FileVersion"), version);
    EXPECT_EQ(VersionString(block, L"ProductVersion"), version);
    EXPECT_EQ(VersionString(block, L"ProductName"), L"Ruvelka");
    EXPECT_EQ(VersionString(block, L"CompanyName"), L"Ruvelka developers");
    EXPECT_EQ(VersionString(block, L"FileDescription"), c.description);
    EXPECT_EQ(VersionString(block, L"OriginalFilename"), c.originalName);

    void* value = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length) && length >= 4);
    const auto* translation = static_cast<const WORD*>(value);
    EXPECT_EQ(translation[0], c.language) << "the translation's language";
    EXPECT_EQ(translation[1], 1200) << "the translation's code page (Unicode)";
    wchar_t table[64];
    // Built from the expected language, not from the translation the block names, so the string
    // table itself must be filed under it. 04B0 is 1200 in hexadecimal.
    std::swprintf(table, 64, L"\\StringFileInfo\\%04X04B0\\ProductName", c.language);
    EXPECT_TRUE(VerQueryValueW(block.data(), table, &value, &length)) << "no string table of that language";

    const HMODULE module = LoadLibraryExW(c.file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_TRUE(module) << "cannot open it, error " << GetLastError();
    // Comparing with a one-element list also fails when the resource exists in a second language.
    EXPECT_EQ(VersionResourceLanguages(module), std::vector<WORD> { c.language }) << "the resource's language";
    FreeLibrary(module);
}

INSTANTIATE_TEST_SUITE_P(Packages, VersionResource,
    ::testing::Values(
        VersionCase { "program", g_program, 0x0411, L"Ruvelka", L"ruvelka.exe" },
        VersionCase { "installer", Named(L"RUVELKA_WINE_INSTALLER"), 0x0409, L"Ruvelka installer", RUVELKA_INSTALLER_NAME }),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

TEST(ProgramManifest, DeclaresDpiAwarenessAndTheCommonControls)
{
    Resources r;
    ASSERT_TRUE(r.Module());
    const std::vector<BYTE> bytes = r.Get(MAKEINTRESOURCEW(24) /* RT_MANIFEST */, MAKEINTRESOURCEW(1));
    ASSERT_FALSE(bytes.empty()) << "no manifest 1, which the loader reads";
    // Searched as single-byte text, which matches a manifest stored as UTF-8 or ASCII.
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("dpiAware"), std::string::npos) << text;
    EXPECT_NE(text.find("Microsoft.Windows.Common-Controls"), std::string::npos) << text;
    // Version 6 of the common controls is the one with visual styles; a program gets it by asking
    // in its manifest.
    EXPECT_NE(text.find("version=\"6.0.0.0\""), std::string::npos) << text;
}

} // namespace
