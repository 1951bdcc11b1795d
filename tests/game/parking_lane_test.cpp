/*
 * Checks the rules of the parking lane without a window, with a fixed screen, a settable car and a
 * snapping drawing in their place. A fixture wires these to one lane and starts the game, so each
 * of its cases begins with an empty row. A case sets the car's left edge, then either launches it
 * and ticks until an outcome comes back, or sets the speed to zero so that the next tick parks it.
 * Rows are also arranged by writing straight to the lane's slots and count, which the rules read
 * on the next tick.
 */
#include "game/parking_lane.h"
#include "game/substitutes.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

// 1280 x 1033 pixels at 15 twips per pixel.
class ParkingLaneTest : public testing::Test {
protected:
    ParkingLaneTest() { lane.StartGame(); }

    // Lets go of the car at `left` and ticks until it parks. Returns the outcome
    // and counts the ticks that moved the car.
    ParkOutcome LaunchFrom(float left)
    {
        // Must be left of the start at 3000, or there is no launch: the speed is the pull-back in
        // twips, so 1500 gives 1500.
        car.left = left;
        EXPECT_TRUE(lane.LaunchCar());
        return RollToPark();
    }

    ParkOutcome RollToPark()
    {
        movingTicks = 0;
        for (;;) {
            // Read before the tick, because the last moving tick takes Speed from 15 to 0 and
            // still returns no outcome; the park comes one tick later.
            const bool moving = lane.Speed > 0;
            if (auto outcome = lane.TickCar())
                return *outcome;
            EXPECT_TRUE(moving || movingTicks == 0) << "a tick without speed must park";
            ++movingTicks;
            EXPECT_LT(movingTicks, 100000);
        }
    }

    // Puts a parked car at `left` as the newest of the row without playing it.
    void ParkedAt(std::int32_t left)
    {
        // ParkedCount is also the index of the next free slot. It starts at 1, since slot 0 holds
        // the screen edge, so the first car goes to slot 1.
        lane.ParkedLeft[static_cast<std::size_t>(lane.ParkedCount)] = left;
        ++lane.ParkedCount;
    }

    // Parks the car where it stands (Speed used up).
    ParkOutcome ParkAt(float left)
    {
        car.left = left;
        lane.Speed = 0;
        // With no speed left, one tick parks the car. A missing outcome fails the case here, and
        // the fallback value below only lets the helper return.
        auto outcome = lane.TickCar();
        EXPECT_TRUE(outcome.has_value());
        return outcome.value_or(ParkOutcome::KeepPlaying);
    }

    // The lane works on these three objects, so they are declared, and therefore constructed,
    // before it.
    FixedScreen desktop;
    ExactCar car;
    SnappingLane drawing { desktop };
    ParkingLane lane { desktop, car, drawing };
    int movingTicks { 0 };
};

TEST_F(ParkingLaneTest, StartState)
{
    for (std::int32_t slot : lane.ParkedLeft)
        EXPECT_EQ(slot, 19200);
    EXPECT_EQ(lane.ParkedCount, 1);
    EXPECT_EQ(lane.Score, 100);
    EXPECT_EQ(lane.Speed, 0);
    EXPECT_FALSE(lane.Crashed);
    EXPECT_EQ(car.left, 3000);
    EXPECT_EQ(car.top, 15495 - 165);
    EXPECT_EQ(drawing.draws, 1);
}

TEST_F(ParkingLaneTest, StartSlotsRoundTheScreenWidthThenSnapOnlyDrawnOnes)
{
    // Drawing writes whole-pixel positions back to the slots it covers, and the border lies
    // between slots 50 and 51. 19208 is no multiple of 15, so a snapped slot can be told from an
    // untouched one.
    desktop.screenWidth = 19207.5F; // rounds to 19208 (even); the drawn slots snap to 19200
    lane.StartGame();
    EXPECT_EQ(lane.ParkedLeft[0], 19200);
    EXPECT_EQ(lane.ParkedLeft[50], 19200);
    EXPECT_EQ(lane.ParkedLeft[51], 19208);
    EXPECT_EQ(lane.ParkedLeft[100], 19208);
}

TEST_F(ParkingLaneTest, LetGoAtOrRightOfStartIsNoLaunch)
{
    for (float left : { 3000.0F, 3001.0F, 9000.0F }) {
        car.left = left;
        // An odd height, to show that a refused launch also puts the car back on the baseline.
        car.top = 123;
        EXPECT_FALSE(lane.LaunchCar()) << left;
        EXPECT_LE(lane.Speed, 0);
        EXPECT_EQ(car.left, 3000);
        EXPECT_EQ(car.top, 15330);
    }
}

TEST_F(ParkingLaneTest, DraggedUpTheCarDropsOnTheBaselineAndRollsFromWhereItWasLetGo)
{
    car.left = 2985;
    car.top = 600;
    ASSERT_TRUE(lane.LaunchCar());
    EXPECT_EQ(car.top, 15330);
    EXPECT_EQ(car.left, 2985);
}

TEST_F(ParkingLaneTest, OnePixelPullBackMovesOnceThenParks)
{
    car.left = 2985;
    ASSERT_TRUE(lane.LaunchCar());
    EXPECT_EQ(lane.Speed, 15);

    EXPECT_FALSE(lane.TickCar().has_value());
    EXPECT_EQ(car.left, 2985.75F);
    EXPECT_EQ(lane.Speed, 0);

    // The first car scores 100 wherever it stops; this one is inside the room limit.
    EXPECT_EQ(lane.TickCar(), ParkOutcome::RecordEnd);
    // 2985.75 goes into the slot as 2985, which is 199 whole pixels.
    EXPECT_EQ(lane.ParkedLeft[1], 2985);
    EXPECT_EQ(lane.Score, 100);
    EXPECT_EQ(lane.Record(), 1);
}

TEST_F(ParkingLaneTest, HundredPixelPullBackRollsTheWorkedFigures)
{
    // Each tick moves the car by Speed / 20 and then takes 15 off Speed: 75, 74.25 and so on down
    // to 0.75, over 100 ticks, makes 3787.5 twips.
    EXPECT_EQ(LaunchFrom(1500), ParkOutcome::KeepPlaying);
    EXPECT_EQ(movingTicks, 100);
    EXPECT_EQ(car.left, 1500 + 3787.5F);
    EXPECT_EQ(lane.ParkedLeft[1], 5280); // 5287 snapped down to whole pixels
    EXPECT_EQ(lane.Score, 100);
    EXPECT_EQ(PointsText(lane.Score), "100pt");
}

TEST_F(ParkingLaneTest, FirstCarAtTheRoomLimit)
{
    struct Case { float left; ParkOutcome outcome; };
    // The limit is the start plus one car width, 3000 + 240, and it is inclusive: one pixel
    // further right the game goes on.
    for (const Case& c : { Case { 3240, ParkOutcome::RecordEnd }, Case { 3255, ParkOutcome::KeepPlaying } }) {
        lane.StartGame();
        EXPECT_EQ(ParkAt(c.left), c.outcome) << c.left;
        EXPECT_EQ(lane.Score, 100);
        EXPECT_EQ(lane.Record(), 1);
    }
}

TEST_F(ParkingLaneTest, RunningIntoTheScreenEdgeCrashes)
{
    // 13000 twips of speed would roll about 282000 twips, far past the edge, so contact is
    // certain.
    EXPECT_EQ(LaunchFrom(-10000), ParkOutcome::CrashEnd);
    EXPECT_TRUE(lane.Crashed);
    EXPECT_EQ(lane.ParkedLeft[0], 19230);
    EXPECT_TRUE(lane.Empty(0)) << "the edge, pushed on, is no car";
    EXPECT_GT(lane.ParkedLeft[1] + 240, 19200);
    EXPECT_FALSE(lane.Empty(1));
    EXPECT_EQ(lane.Speed, 0);
}

// The lane draws only the slots a car took: the others hold the start's edge,
// which a wider screen would show.
TEST_F(ParkingLaneTest, OnlyTheSlotsACarTookHoldACar)
{
    for (std::size_t i = 0; i < ParkingLane::SlotCount; ++i)
        EXPECT_TRUE(lane.Empty(i)) << "slot " << i << " at the start";
    EXPECT_EQ(ParkAt(15000), ParkOutcome::KeepPlaying);
    EXPECT_FALSE(lane.Empty(1));
    EXPECT_TRUE(lane.Empty(0));
    EXPECT_TRUE(lane.Empty(2));
    // A push changes a slot's position but not whether it holds a car: slot 1 stays taken, and the
    // crashed car takes slot 2.
    EXPECT_EQ(LaunchFrom(-10000), ParkOutcome::CrashEnd); // pushes the first car on
    EXPECT_FALSE(lane.Empty(1));
    EXPECT_FALSE(lane.Empty(2));
    EXPECT_TRUE(lane.Empty(3));
}

struct SecondCarCase {
    const char* name;
    float startLeft; // where the tick starts
    std::int32_t speed;
    bool contact;
    std::int32_t parkedAt;
    // Compared only when there is no contact.
    std::int32_t score;
};

class SecondCarTest : public ParkingLaneTest, public testing::WithParamInterface<SecondCarCase> {};

TEST_P(SecondCarTest, BehindAFirstCarAt15000)
{
    const auto& c = GetParam();
    ParkedAt(15000);
    car.left = c.startLeft;
    lane.Speed = c.speed;
    // Contact sets Speed to 0, which also ends this loop. The touching tick itself returns no
    // outcome; CrashEnd comes with the park below.
    while (lane.Speed > 0)
        ASSERT_FALSE(lane.TickCar().has_value());

    EXPECT_EQ(lane.Crashed, c.contact);
    EXPECT_EQ(lane.ParkedLeft[1], c.contact ? 15030 : 15000) << "the car ahead is pushed 2 pixels";
    const ParkOutcome outcome = ParkAt(car.left);
    EXPECT_EQ(lane.ParkedLeft[2], c.parkedAt);
    if (c.contact) {
        EXPECT_EQ(outcome, ParkOutcome::CrashEnd);
    } else {
        EXPECT_EQ(outcome, ParkOutcome::KeepPlaying);
        EXPECT_EQ(lane.Score, c.score);
    }
}

// Contact needs an overlap: 14759.25 + 0.75 + 240 is exactly 15000 and does not touch, while 14760
// + 15 + 240 is 15015 and does. In the last case the car stops at 14750 and is snapped to 14745
// before it scores, 17 pixels behind: 100 - 17 / 2 = 92 in whole numbers.
INSTANTIATE_TEST_SUITE_P(Table, SecondCarTest,
    testing::Values(
        SecondCarCase { "seventeen_pixels_behind", 14744.25F, 15, false, 14745, 92 },
        SecondCarCase { "exactly_sixteen_pixels_is_no_contact", 14759.25F, 15, false, 14760, 92 },
        SecondCarCase { "fifteen_pixels_behind_touches", 14760, 300, true, 14775, 0 },
        SecondCarCase { "park_left_snapped_before_scoring", 14749.25F, 15, false, 14745, 92 }),
    [](const testing::TestParamInfo<SecondCarCase>& info) { return info.param.name; });

struct RowCase {
    const char* name;
    std::int32_t newestLeft;
    std::int32_t score;
    const char* text;
};

class RowLengthTest : public ParkingLaneTest, public testing::WithParamInterface<RowCase> {};

TEST_P(RowLengthTest, PointsFallWithTheRowAndEndTheGameAtZero)
{
    const auto& c = GetParam();
    ParkedAt(15000);
    const ParkOutcome outcome = ParkAt(static_cast<float>(c.newestLeft));
    EXPECT_EQ(lane.Score, c.score);
    EXPECT_EQ(PointsText(lane.Score), c.text);
    EXPECT_EQ(outcome, c.score <= 0 ? ParkOutcome::RecordEnd : ParkOutcome::KeepPlaying);
    EXPECT_EQ(lane.Record(), 2);
}

// The score is 100 less half the pixels back to the first car, halved in whole numbers: 199 / 2 is
// 99 and leaves 1, while 200 and 201 both give 100 and leave 0. Zero already ends the game.
INSTANTIATE_TEST_SUITE_P(Table, RowLengthTest,
    testing::Values(
        RowCase { "one_point_left", 15000 - 199 * 15, 1, "1pt" },
        RowCase { "two_hundred_pixels", 15000 - 200 * 15, 0, "0pt" },
        RowCase { "two_hundred_one_pixels", 15000 - 201 * 15, 0, "0pt" },
        RowCase { "negative_keeps_its_sign", 15000 - 208 * 15, -4, "-4pt" }),
    [](const testing::TestParamInfo<RowCase>& info) { return info.param.name; });

TEST(OutcomeTexts, AreExact)
{
    EXPECT_EQ(PointsText(92), "92pt");
    EXPECT_EQ(PointsText(-4), "-4pt");
    EXPECT_EQ(RecordText(7), "記録は7台でした。");
    EXPECT_STREQ(CrashText, "あっあてちゃった・・・");
    EXPECT_STREQ(GameOverText, "おしまい");
}

// Launch position (at a multiple of 15 twips) that stops the car as close as
// possible before `limit` without touching it: m pixels of pull-back roll
// 0.375 m (m + 1) twips.
float TightLaunch(std::int32_t ahead)
{
    // The moves add up to 0.75 * (1 + 2 + ... + m), hence the 0.375 m (m + 1).
    auto stop = [](int m) { return 3000 - 15.0 * m + 0.375 * m * (m + 1); };
    int m = 1;
    // Tries m + 1 before taking it, so m is the last pull-back that fits. For the edge at 19200, m
    // = 226 stops at 18848.25 and fits below 18960, while 227 would stop at 19003.5.
    while (stop(m + 1) + 240 <= ahead)
        ++m;
    return static_cast<float>(3000 - 15 * m);
}

TEST_F(ParkingLaneTest, TightGameEndsWithTheRecordWhenPointsRunOut)
{
    std::vector<std::int32_t> scores;
    ParkOutcome outcome = ParkOutcome::KeepPlaying;
    while (outcome == ParkOutcome::KeepPlaying) {
        // The newest slot is the edge for the first car and the car just parked after that.
        outcome = LaunchFrom(TightLaunch(lane.ParkedLeft[static_cast<std::size_t>(lane.ParkedCount - 1)]));
        scores.push_back(lane.Score);
        // Without contact each car stands at least 16 pixels behind the last and costs 8 points,
        // so 14 cars are enough to reach zero.
        ASSERT_LT(scores.size(), 20U);
    }
    EXPECT_EQ(outcome, ParkOutcome::RecordEnd);
    EXPECT_FALSE(lane.Crashed);
    EXPECT_EQ(lane.Record(), static_cast<std::int32_t>(scores.size()));
    EXPECT_LE(lane.Score, 0);
    EXPECT_EQ(scores.front(), 100);
    for (std::size_t i = 1; i < scores.size(); ++i)
        EXPECT_LE(scores[i], scores[i - 1] - 8) << "each car costs at least 8 points";
    for (std::int32_t k = 1; k < lane.ParkedCount; ++k) {
        // Slots run from right to left, each car ending at or before the left edge of the one
        // ahead; for the first car that is the screen edge in slot 0.
        EXPECT_LE(lane.ParkedLeft[k] + 240, lane.ParkedLeft[k - 1]) << k;
        EXPECT_EQ(lane.ParkedLeft[k] % 15, 0) << "drawn slots are whole pixels";
    }
}

TEST_F(ParkingLaneTest, GameEndsInACrashWhenTheSecondCarIsTooFast)
{
    EXPECT_EQ(LaunchFrom(TightLaunch(19200)), ParkOutcome::KeepPlaying);
    const std::int32_t first = lane.ParkedLeft[1];
    EXPECT_EQ(LaunchFrom(-10000), ParkOutcome::CrashEnd);
    EXPECT_EQ(lane.ParkedLeft[1], first + 30);
    // The car that crashed counts in the record too.
    EXPECT_EQ(lane.Record(), 2);
}

// A window realises whole pixels, and each tick starts from what it reports:
// steps of 7.5 twips or more round up to a pixel, shorter ones round back.
TEST(ParkingLaneOnPixels, EachTickStartsFromTheRealisedPosition)
{
    FixedScreen desktop;
    PixelCar car { desktop };
    SnappingLane drawing { desktop };
    ParkingLane lane { desktop, car, drawing };
    lane.StartGame();
    EXPECT_EQ(car.Left(), 3000);

    car.SetLeft(1500);
    ASSERT_TRUE(lane.LaunchCar());
    std::int32_t expectedPx = 100;
    for (std::int32_t speed = 1500; speed > 0; speed -= 15) {
        ASSERT_FALSE(lane.TickCar().has_value());
        // Follows the car in whole pixels, rounding after each step: 100 goes to 105 at speed
        // 1500, then 109.95 becomes 110 at 1485. From speed 135 down a step is under half a pixel,
        // so the car stands still for the last nine moving ticks.
        expectedPx = numbers::CInt((expectedPx * 15 + speed / 20.0) / 15);
        ASSERT_EQ(car.Left(), expectedPx * 15.0F) << "speed " << speed;
    }
    EXPECT_EQ(lane.TickCar(), ParkOutcome::KeepPlaying);
    EXPECT_EQ(lane.ParkedLeft[1], expectedPx * 15);
    EXPECT_NE(expectedPx * 15.0F, 1500 + 3787.5F);
}

} // namespace
} // namespace game
