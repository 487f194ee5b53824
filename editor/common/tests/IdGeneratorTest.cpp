// Identifier generation with a fake clock.
#include "editor/common/CommonState.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tevra {
namespace {

class IdGeneratorTest : public ::testing::Test {
protected:
    ClockReading now_{2026, 12, 13, 20, 38, 41, 123};
    // The program's common state for the test: its generator reads the fake clock.
    CommonState state_{.settings = {}, .ids = IdGenerator([this] { return now_; }), .strings = {}};
    ProgramCommonState::Scope scope_{state_};
};

TEST_F(IdGeneratorTest, DigitsOfTheClock)
{
    EXPECT_EQ(std::to_string(GenerateID()), "261213203841123"); // 0261213203841123
    now_ = {2009, 1, 2, 3, 4, 5, 6};
    state_.ids = IdGenerator([this] { return now_; }); // a new run's generator
    EXPECT_EQ(GenerateID(), 90102030405006);           // 0090102030405006
}

TEST_F(IdGeneratorTest, ThreeIdsInOneMillisecond)
{
    EXPECT_EQ(GenerateID(), 261213203841123);
    EXPECT_EQ(GenerateID(), 2612132038411230);
    EXPECT_EQ(GenerateID(), 2612132038411231);
}

TEST_F(IdGeneratorTest, FifteenHundredIdsInOneMillisecondAreAllDistinct)
{
    std::vector<int64_t> ids;
    std::set<int64_t> distinct;
    for (int i = 0; i < 1500; ++i) {
        ids.push_back(GenerateID());
        distinct.insert(ids.back());
    }
    EXPECT_EQ(distinct.size(), 1500u);
    // The plain id, its repeats 0..1000, then the next millisecond.
    EXPECT_EQ(ids[1001], 2612132038411231000);
    EXPECT_EQ(ids[1002], 261213203841124);
    EXPECT_EQ(ids[1003], 2612132038411240);
    // Every identifier keeps the format: 16 digits plus 0 to 4 counter digits.
    for (int64_t id : ids) {
        const size_t length = std::to_string(id).size() + 1; // the leading year digit 0
        EXPECT_GE(length, 16u);
        EXPECT_LE(length, 20u);
    }
}

TEST_F(IdGeneratorTest, ClockSteppingBackNeverRepeatsAnIdentifier)
{
    std::set<int64_t> distinct;
    const std::vector<ClockReading> readings = {
        {2026, 12, 13, 20, 38, 41, 123}, {2026, 12, 13, 20, 38, 41, 125},
        {2026, 12, 13, 20, 38, 41, 123}, // stepped back
        {2026, 12, 13, 20, 38, 41, 124}, {2026, 12, 13, 20, 38, 41, 125},
        {2026, 12, 13, 19, 0, 0, 0}, // an hour back (daylight saving)
        {2026, 12, 13, 20, 38, 41, 126},
    };
    size_t count = 0;
    for (const auto& reading : readings) {
        now_ = reading;
        for (int i = 0; i < 3; ++i) {
            distinct.insert(GenerateID());
            ++count;
        }
    }
    EXPECT_EQ(distinct.size(), count);
    // A clock behind the last millisecond continues that millisecond's repeats.
    now_ = {2026, 12, 13, 20, 38, 41, 126};
    state_.ids = IdGenerator([this] { return now_; }); // a new run's generator
    EXPECT_EQ(GenerateID(), 261213203841126);
    now_ = {2026, 12, 13, 20, 38, 41, 100};
    EXPECT_EQ(GenerateID(), 2612132038411260);
}

TEST_F(IdGeneratorTest, ExhaustedMillisecondCarriesIntoTheNextDayAndYear)
{
    now_ = {2026, 12, 31, 23, 59, 59, 999};
    for (int i = 0; i < 1002; ++i) {
        GenerateID();
    }
    EXPECT_EQ(GenerateID(), 270101000000000); // 0270101000000000: 1 January 2027, 00:00:00.000
}

TEST(IdGeneratorClock, LocalClockGivesAPlausibleReading)
{
    const ClockReading now = readLocalClock();
    EXPECT_GE(now.year, 2020);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.millisecond, 0);
    EXPECT_LE(now.millisecond, 999);
}

} // namespace
} // namespace tevra
