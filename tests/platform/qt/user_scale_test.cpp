/*
 * Checks how UserScale turns the text of two Qt scaling variables into one factor. The strings are
 * passed in as arguments, so no case has to change the environment of the test process.
 */
#include "platform/qt/user_scale.h"

#include <gtest/gtest.h>

namespace {

struct ScaleCase {
    const char* name;
    const char* scaleFactor;   // QT_SCALE_FACTOR, null when unset
    const char* screenFactors; // QT_SCREEN_SCALE_FACTORS, null when unset
    double expected;
};

class UserScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(UserScaleTest, MultipliesTheSettingsOfTheFirstScreen)
{
    EXPECT_DOUBLE_EQ(forms::backend::UserScale(GetParam().scaleFactor, GetParam().screenFactors), GetParam().expected);
}

// A list counts by its first entry, with any screen name dropped: "DP-1=1.25;HDMI-1=2" gives 1.25.
// Text that is not entirely a positive, finite number counts as 1, so "2x" gives 1 and not 2.
INSTANTIATE_TEST_SUITE_P(Table, UserScaleTest,
    testing::Values(
        ScaleCase { "nothing_set", nullptr, nullptr, 1 },
        ScaleCase { "scale_factor", "2", nullptr, 2 },
        ScaleCase { "fractional", "1.5", nullptr, 1.5 },
        ScaleCase { "screen_list", nullptr, "2;1", 2 },
        ScaleCase { "named_screens", nullptr, "DP-1=1.25;HDMI-1=2", 1.25 },
        ScaleCase { "both_multiply", "2", "1.5", 3 },
        ScaleCase { "empty_list", "2", "", 2 },
        ScaleCase { "not_a_number", "big", nullptr, 1 },
        ScaleCase { "trailing_text", "2x", nullptr, 1 },
        ScaleCase { "zero", "0", nullptr, 1 },
        ScaleCase { "negative", "-2", nullptr, 1 },
        ScaleCase { "infinite", "inf", nullptr, 1 }),
    [](const testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

} // namespace
