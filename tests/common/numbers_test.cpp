/*
 * Pins down the rounding rules of the unit conversions: nearest whole number with ties to even,
 * limits for values outside 32 bits, and truncation toward zero once both operands of a division
 * are rounded. Two tables drive parameterized tests, and separate tests cover integer division,
 * single-precision multiplication and the work area sum. Expected results are literals, so a
 * changed rule shows up as a failing row.
 */
#include "common/numbers.h"

#include <gtest/gtest.h>

namespace {

struct RoundCase {
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char* name;
    double value;
    std::int32_t expected;
};

class CIntTest : public testing::TestWithParam<RoundCase> {};

TEST_P(CIntTest, RoundsToNearestTiesToEven)
{
    EXPECT_EQ(numbers::CInt(GetParam().value), GetParam().expected);
}

// The halves are exact in binary, so these rows meet true ties; 14.4 and 0.51 check ordinary
// rounding on either side of one.
INSTANTIATE_TEST_SUITE_P(Table, CIntTest,
    testing::Values(
        RoundCase { "tie_2_5_down", 2.5, 2 },
        RoundCase { "tie_7_5_up", 7.5, 8 },
        RoundCase { "tie_22_5_down", 22.5, 22 },
        RoundCase { "tie_37_5_up", 37.5, 38 },
        RoundCase { "tie_82_5_down", 82.5, 82 },
        RoundCase { "divisor_14_4", 14.4, 14 },
        RoundCase { "negative_tie_minus_2_5", -2.5, -2 },
        RoundCase { "negative_tie_minus_3_5", -3.5, -4 },
        RoundCase { "negative_below_half", -0.4, 0 },
        RoundCase { "above_half", 0.51, 1 },
        RoundCase { "nan_is_zero", std::numeric_limits<double>::quiet_NaN(), 0 },
        RoundCase { "saturates_high", 1e12, std::numeric_limits<std::int32_t>::max() },
        RoundCase { "saturates_low", -1e12, std::numeric_limits<std::int32_t>::min() }),
    [](const testing::TestParamInfo<RoundCase>& info) { return info.param.name; });

struct ConversionCase {
    const char* name;
    // A function pointer lets one table cover conversions in both directions as well as snapping.
    std::int32_t (*convert)(double, float);
    double value;
    float twipsPerPixel;
    std::int32_t expected;
};

class ConversionTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTest, MatchesFigure)
{
    const auto& c = GetParam();
    EXPECT_EQ(c.convert(c.value, c.twipsPerPixel), c.expected);
}

// Rounding the divisor first matters: 7.5 becomes 8, so 3000 twips give 375 pixels, not 400, and
// 14.4 becomes 14, so 28 twips give 2, not 1. Snapping 14750 goes through 983 whole pixels and
// back to 14745.
INSTANTIATE_TEST_SUITE_P(Table, ConversionTest,
    testing::Values(
        ConversionCase { "twips_3014_truncates_to_200", numbers::TwipToPixel, 3014, 15, 200 },
        ConversionCase { "twips_14_is_0", numbers::TwipToPixel, 14, 15, 0 },
        ConversionCase { "twips_minus_20_truncates_toward_zero", numbers::TwipToPixel, -20, 15, -1 },
        ConversionCase { "twips_22_5_rounds_before_dividing", numbers::TwipToPixel, 22.5, 15, 1 },
        ConversionCase { "twips_37_5_rounds_before_dividing", numbers::TwipToPixel, 37.5, 15, 2 },
        ConversionCase { "divisor_7_5_rounds_to_8", numbers::TwipToPixel, 3000, 7.5F, 375 },
        ConversionCase { "divisor_14_4_rounds_to_14", numbers::TwipToPixel, 28, 14.4F, 2 },
        ConversionCase { "pixels_200_at_15", numbers::PixelToTwip, 200, 15, 3000 },
        ConversionCase { "pixels_11_at_7_5_tie_to_even", numbers::PixelToTwip, 11, 7.5F, 82 },
        ConversionCase { "pixels_11_at_15", numbers::PixelToTwip, 11, 15, 165 },
        ConversionCase { "snap_3014", numbers::SnapToPixel, 3014, 15, 3000 },
        ConversionCase { "snap_14750", numbers::SnapToPixel, 14750, 15, 14745 }),
    [](const testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

TEST(IntDiv, RoundsBothOperandsThenTruncates)
{
    EXPECT_EQ(numbers::IntDiv(-20, 15), -1);
    EXPECT_EQ(numbers::IntDiv(29.5, 14.5), 2);   // 30 \ 14
    EXPECT_EQ(numbers::IntDiv(-29.5, 14.5), -2); // -30 \ 14
}

TEST(PixelToTwip, MultipliesInSinglePrecision)
{
    // 2^24 + 1 has no float: a double product would keep the odd pixel.
    const double px = 16777217.0;
    // A factor of 1 leaves the narrowing to float as the sole cause of the lost pixel.
    EXPECT_EQ(numbers::PixelToTwip(px, 1.0F), 16777216);
}

TEST(WorkAreaTwips, ScalesTheSumInDouble)
{
    // Both rows scale 1010 + 23 = 1033 pixels.
    EXPECT_EQ(numbers::WorkAreaTwips(1010, 23, 15), 15495);
    EXPECT_EQ(numbers::WorkAreaTwips(1010, 23, 7.5F), 7748); // 7747.5, tie to even
}

} // namespace
