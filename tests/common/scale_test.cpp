/*
 * Checks that a screen density is turned into a whole enlargement factor relative to 96 DPI,
 * always paired with 15 twips per pixel. A single table feeds one parameterized test with common
 * densities, values beside the switching points, and a density of 0.
 */
#include "common/scale.h"

#include <gtest/gtest.h>

namespace {

struct ScaleCase {
    const char* name;
    double dpi;
    scale::Choice expected;
};

class ChooseScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ChooseScaleTest, GivesTheNearestWholeFactorAtFifteenTwipsPerPixel)
{
    EXPECT_EQ(scale::ChooseScale(GetParam().dpi), GetParam().expected);
}

// Halves round up here, unlike the ties to even in CInt: 240 / 96 = 2.5 gives 3. A density of 40
// would round to 0, but the factor is held at 1.
INSTANTIATE_TEST_SUITE_P(Table, ChooseScaleTest,
    testing::Values(
        // The common densities: each the 96 DPI picture in whole blocks.
        ScaleCase { "dpi_96", 96, { 1, 15 } },
        ScaleCase { "dpi_100", 100, { 1, 15 } },
        ScaleCase { "dpi_120_125_percent", 120, { 1, 15 } },
        ScaleCase { "dpi_144_150_percent_half_rounds_up", 144, { 2, 15 } },
        ScaleCase { "dpi_168", 168, { 2, 15 } },
        ScaleCase { "dpi_192", 192, { 2, 15 } },
        ScaleCase { "dpi_216", 216, { 2, 15 } },
        ScaleCase { "dpi_240_half_rounds_up", 240, { 3, 15 } },
        ScaleCase { "dpi_288", 288, { 3, 15 } },
        // The edges between them.
        ScaleCase { "dpi_95_below_one", 95, { 1, 15 } },
        ScaleCase { "dpi_143_rounds_to_1", 143, { 1, 15 } },
        ScaleCase { "dpi_145_rounds_to_2", 145, { 2, 15 } },
        ScaleCase { "dpi_239_rounds_to_2", 239, { 2, 15 } },
        ScaleCase { "dpi_241_rounds_to_3", 241, { 3, 15 } },
        ScaleCase { "dpi_336_half_rounds_up", 336, { 4, 15 } },
        ScaleCase { "dpi_40_at_least_1", 40, { 1, 15 } },
        ScaleCase { "unknown_as_96", 0, { 1, 15 } }),
    [](const testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

} // namespace
