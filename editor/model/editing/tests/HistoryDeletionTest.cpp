// Deletions through the document's tools in the history: the redo tail dropped by a new change
// frees what it held once, and deleted entities are freed only when the deletion is kept.
#include "editor/model/testsupport/HistoryTestSupport.h"

#include <gtest/gtest.h>

namespace tevra::model::testing {
namespace {

TEST(History, NewChangeDropsTheTailAndFreesWhatItHeldOnce)
{
    HistoryScheme s;
    CountedPolyline::destructions() = 0;
    CountedPolyline::doubleDestructions() = 0;
    DEntity& kept = s.shape->addEntity(countedLine(*s.shape, 0, 0));
    DEntity& created = AddCreatedEntity(s.history, *s.shape, countedLine(*s.shape, 0, 5000));
    ASSERT_TRUE(s.shape->DeleteEntities(true, {&kept}));
    EXPECT_TRUE(kept.testState(kStateRemoved));

    s.history.Undo(); // kept restored
    s.history.Undo(); // created taken away, still held by its record
    EXPECT_FALSE(kept.testState(kStateRemoved));
    EXPECT_TRUE(created.testState(kStateRemoved));
    EXPECT_EQ(CountedPolyline::destructions(), 0);

    std::vector<std::string> log;
    s.history.Add(std::make_unique<LoggingRecord>("new", log));
    EXPECT_EQ(CountedPolyline::destructions(), 1) << "the undone creation frees its entity";
    EXPECT_FALSE(CountedPolyline::isLive(&created));
    EXPECT_TRUE(CountedPolyline::isLive(&kept)) << "an undone deletion frees nothing";
    EXPECT_EQ(s.shape->layer(kLineLayer).GetEntity(1), nullptr);
    EXPECT_EQ(s.history.Count(), 1);

    s.history.ClearAll(true);
    s.shape.reset();
    EXPECT_EQ(CountedPolyline::destructions(), 2);
    EXPECT_EQ(CountedPolyline::doubleDestructions(), 0);
}

TEST(History, DeletedEntitiesAreFreedOnlyWhenTheDeletionBecomesPermanent)
{
    struct Case {
        const char* what;
        bool clearKeeping;
        int freedByHistory;
    };
    for (const Case& c : {Case{"closing keeps the changes", true, 1}, Case{"closing rolls back", false, 0}}) {
        HistoryScheme s;
        CountedPolyline::destructions() = 0;
        DEntity& line = s.shape->addEntity(countedLine(*s.shape, 0, 0));
        ASSERT_TRUE(s.shape->DeleteEntities(true, {&line}));
        s.history.ClearAll(c.clearKeeping);
        EXPECT_EQ(CountedPolyline::destructions(), c.freedByHistory) << c.what;
        EXPECT_EQ(s.shape->layer(kLineLayer).GetEntity(0) == nullptr, c.freedByHistory == 1) << c.what;
        s.shape.reset();
        EXPECT_EQ(CountedPolyline::destructions(), 1) << c.what;
    }
}

} // namespace
} // namespace tevra::model::testing
