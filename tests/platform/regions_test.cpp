/*
 * Checks the region calls (create, combine, move, delete) and solid brushes against simple models
 * that share no code with them. A region is read back as its rectangles through diag::RegionRects
 * and expanded to pixels, either a set of points or a PixelModel, then compared with the same
 * operation done on plain rectangles. Blocks of bytes for ExtCreateRegion are built by Block,
 * broken in one way per table row or filled at random. The live counts in diag are shared by the
 * whole process, so tests compare them with a value taken at their start, and regions made along
 * the way are deleted again.
 */
#include "platform/core/region_bands.h"
#include "platform/winapi.h"

#include <gtest/gtest.h>

#include <bitset>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace win32;

// Every pixel of a region, for comparisons against plain sets of rectangles.
std::set<std::pair<int, int>> Pixels(HRGN r)
{
    std::set<std::pair<int, int>> out;
    for (const RECT& rc : diag::RegionRects(r))
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                out.insert({ x, y });
    return out;
}

// The expected side of a comparison: the union of the rectangles, moved by (dx, dy). Right and
// bottom edges are exclusive, and a pixel covered twice is held once, so overlapping rectangles
// need no special care.
std::set<std::pair<int, int>> Pixels(std::initializer_list<RECT> rects, int dx = 0, int dy = 0)
{
    std::set<std::pair<int, int>> out;
    for (const RECT& rc : rects)
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                out.insert({ x + dx, y + dy });
    return out;
}

// An RGNDATA block as bytes, with the header fields given.
std::vector<unsigned char> Block(DWORD dwSize, DWORD iType, DWORD nCount, std::vector<RECT> rects)
{
    // nCount is taken as given and may disagree with the rectangles that follow, which the
    // malformed rows need; the size field after it follows the real number, at 16 bytes a RECT.
    RGNDATAHEADER h { dwSize, iType, nCount, static_cast<DWORD>(16 * rects.size()), { 0, 0, 0, 0 } };
    std::vector<unsigned char> bytes(sizeof h + rects.size() * sizeof(RECT));
    std::memcpy(bytes.data(), &h, sizeof h);
    // An empty vector's data() may be null, which memcpy must not be given even for 0 bytes.
    if (!rects.empty())
        std::memcpy(bytes.data() + sizeof h, rects.data(), rects.size() * sizeof(RECT));
    return bytes;
}

struct BadBlock {
    const char* name;
    std::vector<unsigned char> bytes;
    // May be less than bytes.size(), to cut a block short: 31 is one byte less than the 32-byte
    // header.
    DWORD count; // the byte count handed over
};

class MalformedBlock : public testing::TestWithParam<BadBlock> {};

// The call must give 0 and read nothing past `count`: the block is copied into
// a buffer of exactly that size, so ASan catches a read beyond it.
TEST_P(MalformedBlock, GivesNoRegion)
{
    const BadBlock& b = GetParam();
    // Compared again after the call, so a region begun and then given up on a bad rectangle shows
    // as a leak.
    const int before = diag::LiveRegions();
    std::vector<unsigned char> exact(b.bytes.begin(), b.bytes.begin() + std::min<std::size_t>(b.count, b.bytes.size()));
    // At least one byte, so that a count of 0 still comes with a pointer to real storage.
    auto* heap = new unsigned char[std::max<std::size_t>(exact.size(), 1)];
    if (!exact.empty())
        std::memcpy(heap, exact.data(), exact.size());
    EXPECT_EQ(ExtCreateRegion(&IdentityXform, b.count, heap), 0U);
    delete[] heap;
    EXPECT_EQ(diag::LiveRegions(), before);
}

const RECT Car1 { 3, 1, 10, 2 };
const RECT Car2 { 2, 2, 10, 3 };

// A block of one rectangle is 32 + 16 = 48 bytes and one of two is 64, so 63 cuts the last by a
// byte. In count_huge, 0x10000001 * 16 is 0x100000010, which in 32 bits wraps to 16: a size check
// done in 32 bits would take the block for one rectangle that fits. The last row puts a good
// rectangle before the inverted one, as one bad rectangle must refuse the whole block.
INSTANTIATE_TEST_SUITE_P(Table, MalformedBlock,
    testing::Values(
        BadBlock { "zero_bytes", Block(32, 1, 1, { Car1 }), 0 },
        BadBlock { "shorter_than_header", Block(32, 1, 0, {}), 31 },
        BadBlock { "wrong_dwSize", Block(40, 1, 1, { Car1 }), 48 },
        BadBlock { "wrong_iType", Block(32, 2, 1, { Car1 }), 48 },
        BadBlock { "count_beyond_bytes", Block(32, 1, 2, { Car1 }), 48 },
        BadBlock { "count_huge", Block(32, 1, 0x10000001, { Car1 }), 48 },
        BadBlock { "last_rect_cut_short", Block(32, 1, 2, { Car1, Car2 }), 63 },
        BadBlock { "inverted_horizontally", Block(32, 1, 1, { RECT { 10, 1, 3, 2 } }), 48 },
        BadBlock { "inverted_vertically", Block(32, 1, 2, { Car1, RECT { 2, 3, 10, 2 } }), 64 }),
    [](const testing::TestParamInfo<BadBlock>& info) { return info.param.name; });

TEST(ExtCreateRegion, ReadsAValidBlockAndIgnoresSpareRoom)
{
    // Three rectangles follow a header that counts two, and the call is given 64 = 32 + 2 * 16
    // bytes. Were the third read, its 99 by 99 pixels would show in the comparison.
    std::vector<unsigned char> bytes = Block(32, 1, 2, { Car1, Car2, RECT { 0, 0, 99, 99 } });
    const HRGN r = ExtCreateRegion(&IdentityXform, 64, bytes.data());
    ASSERT_NE(r, 0U);
    EXPECT_EQ(Pixels(r), Pixels({ Car1, Car2 }));
    EXPECT_TRUE(DeleteObject(r));
}

TEST(ExtCreateRegion, RefusesATransformItCannotApply)
{
    // The same block is used for both calls, so the refusal can only come from the transform; a
    // null transform is accepted.
    std::vector<unsigned char> bytes = Block(32, 1, 1, { Car1 });
    XFORM scale = IdentityXform;
    scale.eM11 = 2;
    EXPECT_EQ(ExtCreateRegion(&scale, 48, bytes.data()), 0U);
    const HRGN r = ExtCreateRegion(nullptr, 48, bytes.data());
    EXPECT_NE(r, 0U);
    DeleteObject(r);
}

// Arbitrary bytes never crash or read past the count (run under ASan), and
// a region, when one comes back, holds exactly the pixels of the block's rectangles.
TEST(ExtCreateRegion, SurvivesRandomBytes)
{
    // A fixed seed gives the same rounds on every run, so a reported round number can be
    // reproduced.
    std::mt19937 rng(20261220);
    int made = 0;
    for (int round = 0; round < 20000; ++round) {
        const std::size_t size = rng() % 120;
        std::vector<unsigned char> bytes(size);
        for (auto& b : bytes)
            b = static_cast<unsigned char>(rng());
        // Often a plausible block with small rectangles, so the rectangle path runs too.
        if (size >= 32 && rng() % 2) {
            // Counts run from 0 to 5 whatever the size, so some blocks are too short for their
            // count and must be refused: 5 rectangles need 32 + 80 = 112 bytes.
            RGNDATAHEADER h { 32, 1, static_cast<DWORD>(rng() % 6), 0, {} };
            std::memcpy(bytes.data(), &h, sizeof h);
            for (std::size_t at = 32; at + 4 <= size; at += 4) {
                // Coordinates from -8 to 31, drawn independently, so inverted rectangles come up
                // as well as proper ones.
                const std::int32_t v = static_cast<std::int32_t>(rng() % 40) - 8;
                std::memcpy(bytes.data() + at, &v, 4);
            }
        }
        auto* exact = new unsigned char[std::max<std::size_t>(size, 1)];
        if (size > 0)
            std::memcpy(exact, bytes.data(), size);
        const HRGN r = ExtCreateRegion(&IdentityXform, static_cast<DWORD>(size), exact);
        delete[] exact;
        if (r == 0)
            continue;
        ++made;
        RGNDATAHEADER h;
        // Reading a whole header here relies on the call having refused anything shorter than 32
        // bytes.
        std::memcpy(&h, bytes.data(), sizeof h);
        std::set<std::pair<int, int>> expected;
        // Turns false at the first rectangle reaching outside the small range and stays so;
        // without it, arbitrary coordinates could mean billions of pixels to insert.
        bool small = true;
        for (DWORD i = 0; i < h.nCount; ++i) {
            RECT rc;
            std::memcpy(&rc, bytes.data() + 32 + 16 * i, sizeof rc);
            small = small && rc.left > -64 && rc.right < 64 && rc.top > -64 && rc.bottom < 64;
            if (small)
                for (auto p : Pixels({ rc }))
                    expected.insert(p);
        }
        if (small) {
            EXPECT_EQ(Pixels(r), expected) << "round " << round;
        }
        DeleteObject(r);
    }
    // Refused rounds skip the comparison, so a function that refused everything would pass without
    // this.
    EXPECT_GT(made, 100) << "the valid path must be exercised";
}

TEST(RegionAlgebra, MatchesTheRectanglesPixelByPixel)
{
    struct Case {
        const char* name;
        RECT a, b;
    };
    for (const Case& c : {
             Case { "overlapping", { 0, 0, 10, 10 }, { 5, 5, 15, 15 } },
             Case { "touching_edges", { 0, 0, 10, 10 }, { 10, 0, 20, 10 } },
             Case { "disjoint", { 0, 0, 3, 3 }, { 7, 7, 9, 9 } },
             Case { "contained", { 0, 0, 10, 10 }, { 2, 2, 4, 4 } },
             Case { "negative_coordinates", { -5, -5, 0, 0 }, { -1, -1, 2, 2 } },
         }) {
        SCOPED_TRACE(c.name);
        const HRGN a = CreateRectRgn(c.a.left, c.a.top, c.a.right, c.a.bottom);
        const HRGN b = CreateRectRgn(c.b.left, c.b.top, c.b.right, c.b.bottom);
        // The destination may be one of the sources.
        EXPECT_NE(CombineRgn(b, a, b, RGN_OR), ERROR);
        EXPECT_EQ(Pixels(b), Pixels({ c.a, c.b }));
        // Property: non-overlapping rectangles, so area equals the pixel count.
        long area = 0;
        // Pixels drops duplicates but this sum does not, so overlapping rectangles make the area
        // larger. For the first case both sides are 100 + 100 - 25 = 175.
        for (const RECT& r : diag::RegionRects(b))
            area += (long(r.right) - r.left) * (r.bottom - r.top);
        EXPECT_EQ(area, static_cast<long>(Pixels(b).size()));

        EXPECT_NE(OffsetRgn(b, -7, 3), ERROR);
        EXPECT_EQ(Pixels(b), Pixels({ c.a, c.b }, -7, 3));
        DeleteObject(a);
        DeleteObject(b);
    }
}

// A plain model of a region: one bit per pixel of a small grid, from -24 to
// 39 both ways, room enough for the rectangles drawn and their offsets.
class PixelModel {
public:
    // Edges are drawn from -6 to 13 and moved by at most 7, so what the random test sets stays
    // between -13 and 19.
    static constexpr int Low = -24, Size = 64;

    void Add(const RECT& r)
    {
        // An empty or inverted rectangle never enters the loops and so adds nothing.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                m_bits.set(Bit(x, y));
    }
    static PixelModel Of(HRGN region)
    {
        PixelModel m;
        for (const RECT& r : diag::RegionRects(region))
            m.Add(r);
        return m;
    }
    PixelModel Combined(const PixelModel& b, int mode) const
    {
        PixelModel out;
        switch (mode) {
        case RGN_AND: out.m_bits = m_bits & b.m_bits; break;
        case RGN_OR: out.m_bits = m_bits | b.m_bits; break;
        case RGN_XOR: out.m_bits = m_bits ^ b.m_bits; break;
        case RGN_DIFF: out.m_bits = m_bits & ~b.m_bits; break;
        // RGN_COPY lands here: the result is the first operand and b is ignored.
        default: out.m_bits = m_bits; break;
        }
        return out;
    }
    // Moves pixel by pixel through Bit, since shifting the whole bitset would carry pixels over a
    // row's end into the next row.
    PixelModel Offset(int dx, int dy) const
    {
        PixelModel out;
        for (int y = Low; y < Low + Size; ++y)
            for (int x = Low; x < Low + Size; ++x)
                if (m_bits.test(Bit(x, y)))
                    out.m_bits.set(Bit(x + dx, y + dy));
        return out;
    }
    bool Empty() const { return m_bits.none(); }
    friend bool operator==(const PixelModel&, const PixelModel&) = default;

private:
    static std::size_t Bit(int x, int y)
    {
        // The index alone would not show a stray x: (40, -24) gives 64, the same bit as (-24,
        // -23). On the grid, (0, 0) gives 24 * 64 + 24 = 1560.
        EXPECT_TRUE(x >= Low && x < Low + Size && y >= Low && y < Low + Size) << x << "," << y << " off the grid";
        return static_cast<std::size_t>((y - Low) * Size + (x - Low));
    }
    std::bitset<Size * Size> m_bits;
};

// Random regions of a few random rectangles each, many of them empty or
// inverted (which add nothing), combined every way and moved: each result
// holds the model's pixels, is banded as a region must be, and says by its
// result what it is. The destination is often one of the sources.
TEST(RegionAlgebra, MatchesAPixelModelOnRandomRegions)
{
    std::mt19937 rng(20270102);
    const auto coordinate = [&] { return static_cast<int>(rng() % 20) - 6; };
    const auto randomRegion = [&](PixelModel& model) {
        const HRGN region = CreateRectRgn(0, 0, 0, 0);
        for (int n = static_cast<int>(rng() % 5); n > 0; --n) {
            // Edges drawn independently: a quarter or so empty or inverted.
            const RECT r { coordinate(), coordinate(), coordinate(), coordinate() };
            const HRGN piece = CreateRectRgn(r.left, r.top, r.right, r.bottom);
            EXPECT_NE(CombineRgn(region, region, piece, RGN_OR), ERROR);
            DeleteObject(piece);
            if (r.left < r.right && r.top < r.bottom)
                model.Add(r);
        }
        return region;
    };
    const int modes[] = { RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY };
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PixelModel ma, mb;
        const HRGN a = randomRegion(ma);
        const HRGN b = randomRegion(mb);
        const int mode = modes[rng() % 5];
        const PixelModel expected = ma.Combined(mb, mode);
        HRGN into = 0;
        // The third choice is a new region that already holds pixels, which must be gone from the
        // result.
        switch (rng() % 3) {
        case 0: into = a; break;
        case 1: into = b; break;
        default: into = CreateRectRgn(1, 1, 3, 3); break;
        }
        const int type = CombineRgn(into, a, b, mode);
        const auto expectWhole = [&](HRGN region, const PixelModel& model, int result, const char* step) {
            SCOPED_TRACE(step);
            const std::vector<RECT> rects = diag::RegionRects(region);
            EXPECT_EQ(forms::core::BandingFault(rects), "");
            EXPECT_TRUE(PixelModel::Of(region) == model) << "mode " << mode;
            // Counting rectangles is enough to tell simple from complex because the banding check
            // refuses stacked bands of equal spans, so a plain rectangle cannot be held as two.
            EXPECT_EQ(result, model.Empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION);
        };
        expectWhole(into, expected, type, "combined");
        const int dx = static_cast<int>(rng() % 15) - 7, dy = static_cast<int>(rng() % 15) - 7;
        // The OffsetRgn argument is evaluated before the body of expectWhole runs, so the
        // rectangles read there are the moved ones.
        expectWhole(into, expected.Offset(dx, dy), OffsetRgn(into, dx, dy), "moved");
        // The set drops the repeat when into is a or b; a second DeleteObject on the same handle
        // would fail.
        for (HRGN r : std::set<HRGN> { a, b, into })
            EXPECT_TRUE(DeleteObject(r));
    }
}

TEST(CreateRectRgn, InvertedOrZeroSizeIsEmpty)
{
    // Zero both ways, inverted across only, and zero width with a height: each gives a valid
    // handle to an empty region, which stays empty when moved.
    for (RECT r : { RECT { 0, 0, 0, 0 }, RECT { 5, 5, 2, 9 }, RECT { 1, 1, 1, 8 } }) {
        const HRGN h = CreateRectRgn(r.left, r.top, r.right, r.bottom);
        ASSERT_NE(h, 0U);
        EXPECT_TRUE(diag::RegionRects(h).empty());
        EXPECT_EQ(OffsetRgn(h, 3, 3), NULLREGION);
        DeleteObject(h);
    }
}

TEST(Handles, AreNeverReusedAndUnknownOnesFail)
{
    const HRGN a = CreateRectRgn(0, 0, 1, 1);
    ASSERT_TRUE(DeleteObject(a));
    // Created straight after the deletion with the same rectangle, when a freed handle would be
    // the likeliest to come back.
    const HRGN b = CreateRectRgn(0, 0, 1, 1);
    EXPECT_NE(a, b);
    EXPECT_FALSE(DeleteObject(a)) << "a deleted handle stays unknown";
    EXPECT_EQ(OffsetRgn(a, 1, 1), ERROR);
    EXPECT_EQ(CombineRgn(b, a, b, RGN_OR), ERROR);
    EXPECT_FALSE(DeleteObject(0));
    DeleteObject(b);
}

TEST(Brushes, CountAndDelete)
{
    const int before = diag::LiveBrushes();
    LOGBRUSH lb { BS_SOLID, 0x00123456, 0 };
    const HBRUSH b = CreateBrushIndirect(&lb);
    ASSERT_NE(b, 0U);
    EXPECT_EQ(diag::LiveBrushes(), before + 1);
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_EQ(diag::LiveBrushes(), before);
    // A style other than BS_SOLID gives no brush.
    LOGBRUSH hatched { 2, 0, 1 };
    EXPECT_EQ(CreateBrushIndirect(&hatched), 0U);
}

} // namespace
