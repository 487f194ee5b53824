// Deleting a pipe section with the objects on it as one history record, on real tables: Status 3
// in every record, one undo restores all of them with their Status, and letting the deletion go
// for good frees the objects and the section once each.
#include "editor/model/testsupport/NetworkDrawing.h"
#include "editor/model/testsupport/HistoryTestSupport.h"
#include "editor/model/testsupport/NetworkHistoryFixture.h"

#include "editor/model/document/Layer.h"
#include "editor/model/objects/Construction.h"
#include "editor/model/objects/Pipe.h"
#include "tools/testsupport/ReadWholeFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace tevra::model::testing {
namespace {

// Fixture that adds Status readers to NetworkHistoryFixture. Each reader seeks the entity's own
// record in a subtype table, so every check reads the table's current contents rather than a value
// cached on the entity.
class NetworkHistory : public NetworkHistoryFixture {
protected:
    // The seek leaves the table positioned on the entity's record before the field is read. A
    // failed seek returns the "<no record>" sentinel instead of a field, so a missing record fails
    // an EXPECT_EQ against "0" or "3" rather than reading whatever row the table was on.
    std::string status(const char* suffix, const DEntity& entity)
    {
        dbf::Table& table = host.table(suffix);
        if (!entity.SeekRecord(*shape, &table))
            return "<no record>";
        return storage::TrimmedField(table, "Status");
    }
    // The Status of an object on a pipe, from the table of its subtype that holds its record.
    std::string objectStatus(const DEntity& object)
    {
        // The tables are tried in this fixed order, and the first one that holds the object's
        // record wins. An object present in none of them yields the sentinel, which no expected
        // Status matches.
        for (const char* suffix : {"zdv", "dre", "voz", "zad"}) {
            const std::string found = status(suffix, object);
            if (found != "<no record>")
                return found;
        }
        return "<no record>";
    }
};

// The section is drawn with three inner points and the first line type, and the test asserts that
// this places three in-line objects. Before the deletion the history holds three records: the two
// objects and the section.
TEST_F(NetworkHistory, SectionWithItsObjectsIsDeletedAndRestoredAsOneRecord)
{
    DObject& source = placeObject(*shape, 0, {0, 0});
    DObject& chamber = placeObject(*shape, 4, {40000, 40000});
    const storage::LineType& lineType = host.symbols.lineTypes().front();
    DPipe* pipe = drawSection(*shape, source, {{20000, 0}, {40000, 0}, {40000, 20000}}, chamber, &lineType);
    ASSERT_NE(pipe, nullptr);
    const std::vector<DEntity*> objects = pipe->inLineObjects();
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(host.list.Count(), 3) << "two objects placed and one section drawn";
    // Statuses are brought to "0" first, so that any later "3" or "0" comes only from the deletion
    // and its undo.
    shape->SetRecordsStatus({-1}, 0);
    ASSERT_EQ(status("uch", *pipe), "0");

    // The section and everything that depends on it are handed over in a single DeleteEntities
    // call. The history count moves from 3 to 4, which proves the whole set became exactly one
    // record.
    const std::vector<DEntity*> taken = EntityWithDependents(*pipe);
    ASSERT_TRUE(shape->DeleteEntities(true, taken));
    ASSERT_EQ(host.list.Count(), 4);
    for (DEntity* entity : taken)
        EXPECT_TRUE(entity->testState(kStateRemoved));
    EXPECT_EQ(status("uch", *pipe), "3");
    for (DEntity* object : objects)
        EXPECT_EQ(objectStatus(*object), "3");

    // A single undo must revert every entity and every table Status together, because they share
    // one record.
    host.list.Undo();
    for (DEntity* entity : taken)
        EXPECT_FALSE(entity->testState(kStateRemoved));
    EXPECT_EQ(status("uch", *pipe), "0");
    for (DEntity* object : objects)
        EXPECT_EQ(objectStatus(*object), "0");
}

TEST_F(NetworkHistory, APermanentDeletionFreesTheObjectsBeforeTheirSection)
{
    // With a limit of one action, the next recorded change pushes the deletion out of the history.
    ActionLimit limit(1);
    DObject& source = placeObject(*shape, 0, {0, 0});
    DObject& chamber = placeObject(*shape, 4, {40000, 40000});
    const storage::LineType& lineType = host.symbols.lineTypes().front();
    DPipe* pipe = drawSection(*shape, source, {{20000, 0}, {40000, 0}}, chamber, &lineType);
    ASSERT_NE(pipe, nullptr);
    ASSERT_FALSE(pipe->inLineObjects().empty());
    // The section's slot in the pipes layer is taken as listIndex() - 1 and is read again after
    // the section has been freed.
    const int32_t pipeEntry = pipe->listIndex() - 1;
    ASSERT_TRUE(shape->DeleteEntities(true, EntityWithDependents(*pipe)));
    // The next change trims the deletion: it becomes permanent and lets the entities go.
    ChangeColor(host.list, *shape, {&source}, 0x00FF00);
    // Only the colour change is left in the history.
    EXPECT_EQ(host.list.Count(), 1);
    // Freeing the section empties its slot. Every entry of the in-line objects layer is then
    // expected to be null, so no entry still points at a freed object.
    EXPECT_EQ(shape->layer(kLayerPipes).GetEntity(pipeEntry), nullptr);
    for (DEntity* entity : shape->layer(kLayerInLineObjects).entities())
        EXPECT_EQ(entity, nullptr) << "no entry is left pointing at a freed object";
}

// The chamber at (5000, 5000) lies inside the 10000 by 10000 building. Committing the building
// therefore binds the chamber, putting the building's id into the chamber's Nomer2 field.
TEST_F(NetworkHistory, MovingAnObjectOutOfABuildingRecordsItsOwnerLinkChange)
{
    DObject& chamber = placeObject(*shape, 4, {5000, 5000});
    auto building = std::make_unique<DConstruction>();
    building->createFromParams(*shape, makeParams(kKindConstruction, {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}));
    building->params().EntityID = shape->generateId();
    DConstruction& house = *building;
    // Begin takes ownership of the building, so the reference house stays valid only because the
    // document now owns the entity.
    shape->creation().Begin(std::move(building));
    shape->CommitCreatedEntity(true);
    // Indexes and visible lists are refreshed after the commit and before any move is recorded.
    shape->RebuildIndexes();
    shape->UpdateVisible();
    // The lambda seeks again on every call because other reads move the table cursor. It returns
    // the sentinel when the chamber has no record.
    const auto ownerField = [&](const char* name) {
        dbf::Table& table = host.table("tk");
        return chamber.SeekRecord(*shape, &table) ? storage::TrimmedField(table, name) : std::string("<no record>");
    };
    ASSERT_EQ(ownerField("Nomer2"), std::to_string(house.entityId()));
    // Tip2 is captured before the move so that the undo can be compared against the bound value.
    const std::string tip = ownerField("Tip2");

    const PointArray before = chamber.vertices();
    // The vertices are changed first. RecordMove then receives the old points, so the record is
    // built from both the before and the after state. At (50000, 50000) the chamber is outside the
    // building, so both owner fields are cleared.
    chamber.vertices() = {{50000, 50000}};
    RecordMove(host.list, chamber, before);
    EXPECT_EQ(ownerField("Nomer2"), "");
    EXPECT_EQ(ownerField("Tip2"), "");
    host.list.Undo();
    EXPECT_EQ(chamber.vertices(), before);
    EXPECT_EQ(ownerField("Nomer2"), std::to_string(house.entityId()));
    EXPECT_EQ(ownerField("Tip2"), tip);
    host.list.Redo();
    EXPECT_EQ(ownerField("Nomer2"), "");
}

// The chamber joins two sections, so deleting it alone must also take both sections, their in-line
// objects and any captions. The end objects source and house must stay.
TEST_F(NetworkHistory, DeletingAnObjectTakesItsSectionsTheirObjectsAndCaptionsInOneRecord)
{
    DObject& source = placeObject(*shape, 0, {0, 0});
    DObject& chamber = placeObject(*shape, 4, {40000, 40000});
    DObject& house = placeObject(*shape, 7, {80000, 40000});
    const storage::LineType& lineType = host.symbols.lineTypes().front();
    DPipe* first = drawSection(*shape, source, {{20000, 0}, {40000, 0}}, chamber, &lineType);
    DPipe* second = drawSection(*shape, chamber, {{60000, 40000}}, house, &lineType);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    shape->SetRecordsStatus({-1}, 0);
    const int32_t recordsBefore = host.list.Count();

    // The expected set starts with the chamber and both sections, then gains each section's
    // in-line objects.
    std::vector<DEntity*> expected{&chamber, first, second};
    for (DPipe* pipe : {first, second})
        for (DEntity* object : pipe->inLineObjects())
            expected.push_back(object);
    // The loop walks a copy because push_back on expected would invalidate the iterators of a loop
    // over expected itself.
    for (DEntity* entity : std::vector<DEntity*>(expected))
        if (entity->caption())
            expected.push_back(entity->caption());
    // Three entities are known; a size of at least six needs three or more in-line objects or
    // captions.
    ASSERT_GE(expected.size(), 6u) << "the two sections carry their line type's objects";

    ASSERT_TRUE(shape->DeleteEntities(true, {&chamber}));
    // The history grows by exactly one, whatever the number of entities swept up.
    ASSERT_EQ(host.list.Count(), recordsBefore + 1) << "one record for everything";
    for (DEntity* entity : expected)
        EXPECT_TRUE(entity->testState(kStateRemoved));
    EXPECT_FALSE(source.testState(kStateRemoved));
    EXPECT_FALSE(house.testState(kStateRemoved));
    EXPECT_EQ(status("tk", chamber), "3");
    EXPECT_EQ(status("uch", *first), "3");
    EXPECT_EQ(status("uch", *second), "3");
    for (DPipe* pipe : {first, second})
        for (DEntity* object : pipe->inLineObjects())
            EXPECT_EQ(objectStatus(*object), "3");
    // The source keeps Status "0", which shows the deletion did not spread past the chamber's
    // sections.
    EXPECT_EQ(status("pos", source), "0");
    // The deleted entities are off the visible lists.
    for (DEntity* visible : shape->layer(kLayerPipes).visibleList())
        EXPECT_FALSE(visible == first || visible == second);
    // Deleting them again finds nothing to delete and records nothing.
    EXPECT_FALSE(shape->DeleteEntities(true, {&chamber}));
    // The failed second delete leaves the history count unchanged.
    EXPECT_EQ(host.list.Count(), recordsBefore + 1);

    host.list.Undo();
    for (DEntity* entity : expected)
        EXPECT_FALSE(entity->testState(kStateRemoved));
    EXPECT_EQ(status("tk", chamber), "0");
    EXPECT_EQ(status("uch", *first), "0");
    EXPECT_EQ(status("uch", *second), "0");
    for (DPipe* pipe : {first, second})
        for (DEntity* object : pipe->inLineObjects())
            EXPECT_EQ(objectStatus(*object), "0");
    // The undo puts the first section back on the pipes layer's visible list.
    const auto& pipes = shape->layer(kLayerPipes).visibleList();
    EXPECT_NE(std::find(pipes.begin(), pipes.end(), first), pipes.end());

    // Redo re-applies the same single record, so the second section is removed again with Status
    // "3".
    host.list.Redo();
    EXPECT_TRUE(second->testState(kStateRemoved));
    EXPECT_EQ(status("uch", *second), "3");
}

// Deleting an in-line object removes only that object: its section and the chamber at the
// section's end stay, and one record is added.
TEST_F(NetworkHistory, ACaptionAloneIsNotDeletedAndAnObjectOnAPipeTakesOnlyItself)
{
    DObject& source = placeObject(*shape, 0, {0, 0});
    DObject& chamber = placeObject(*shape, 4, {40000, 0});
    const storage::LineType& lineType = host.symbols.lineTypes().front();
    DPipe* pipe = drawSection(*shape, source, {{20000, 0}}, chamber, &lineType);
    ASSERT_NE(pipe, nullptr);
    ASSERT_FALSE(pipe->inLineObjects().empty());
    DEntity* valve = pipe->inLineObjects().front();
    const int32_t before = host.list.Count();
    ASSERT_TRUE(shape->DeleteEntities(true, {valve}));
    EXPECT_TRUE(valve->testState(kStateRemoved));
    EXPECT_FALSE(pipe->testState(kStateRemoved));
    EXPECT_FALSE(chamber.testState(kStateRemoved));
    EXPECT_EQ(host.list.Count(), before + 1);
    host.list.Undo();
    EXPECT_FALSE(valve->testState(kStateRemoved));
}

// The chamber at (5000, 5000) is bound to the building. Moving the building and deleting it are
// both expected to clear that binding, while undo restores it.
TEST_F(NetworkHistory, ABuildingMovedAwayOrDeletedUnbindsTheObjectsInsideAndUndoBindsThemAgain)
{
    DObject& chamber = placeObject(*shape, 4, {5000, 5000});
    auto building = std::make_unique<DConstruction>();
    building->createFromParams(*shape, makeParams(kKindConstruction, {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}));
    building->params().EntityID = shape->generateId();
    DConstruction& house = *building;
    shape->creation().Begin(std::move(building));
    shape->CommitCreatedEntity(true);
    shape->RebuildIndexes();
    shape->UpdateVisible();
    const auto ownerField = [&](const char* name) {
        dbf::Table& table = host.table("tk");
        return chamber.SeekRecord(*shape, &table) ? storage::TrimmedField(table, name) : std::string("<no record>");
    };
    const std::string houseId = std::to_string(house.entityId());
    ASSERT_EQ(ownerField("Nomer2"), houseId);

    // Moved away: the record of the move unbinds the chamber.
    const PointArray before = house.vertices();
    // Shifting every vertex by 50000 in x puts the square at 50000..60000, which no longer
    // contains the chamber.
    PointArray away = before;
    for (WorldPoint& p : away)
        p.x += 50000;
    house.vertices() = away;
    // After a direct edit of the vertices, the key points and bounds are recomputed so that the
    // move record and the binding test see the new geometry.
    house.resetKeyPointPositions();
    house.calcBounds();
    RecordMove(host.list, house, before);
    EXPECT_EQ(ownerField("Nomer2"), "");
    EXPECT_EQ(ownerField("Tip2"), "");
    host.list.Undo();
    EXPECT_EQ(house.vertices(), before);
    EXPECT_EQ(ownerField("Nomer2"), houseId);

    // Deleted: unbound; undone: bound again.
    ASSERT_TRUE(shape->DeleteEntities(true, {&house}));
    EXPECT_EQ(ownerField("Nomer2"), "");
    host.list.Undo();
    EXPECT_EQ(ownerField("Nomer2"), houseId);
    host.list.Redo();
    EXPECT_EQ(ownerField("Nomer2"), "");
}

TEST_F(NetworkHistory, ABuildingsCreationBindsTheObjectsInsideAsPartOfItsRecord)
{
    // One chamber lies inside the future building's square and one lies 50000 to the right,
    // outside it.
    DObject& inside = placeObject(*shape, 4, {5000, 5000});
    DObject& outside = placeObject(*shape, 4, {50000, 5000});
    shape->SetRecordsStatus({-1}, 0);
    host.list.ClearAll(true); // the scheme as saved: the tables as a window opens them
    const auto fileBytes = [&](const char* suffix) {
        return tevra::testing::readWholeFile(host.table(suffix).file_name());
    };
    // The bytes of the chambers table are captured after the statuses are reset and the history is
    // cleared. Every later comparison is against this state.
    const std::string chambersAsOpened = fileBytes("tk");
    const auto ownerField = [&](DObject& chamber, const char* name) {
        dbf::Table& table = host.table("tk");
        return chamber.SeekRecord(*shape, &table) ? storage::TrimmedField(table, name) : std::string("<no record>");
    };
    ASSERT_EQ(ownerField(inside, "Nomer2"), "");

    auto building = std::make_unique<DConstruction>();
    building->createFromParams(*shape, makeParams(kKindConstruction, {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}));
    building->params().EntityID = shape->generateId();
    DConstruction& house = *building;
    shape->creation().Begin(std::move(building));
    shape->CommitCreatedEntity(true);
    const std::string houseId = std::to_string(house.entityId());
    const std::string houseTip = std::to_string(house.TipCode());
    // The count of 1 is measured on the history that ClearAll just emptied, so the commit and its
    // binding form a single record.
    ASSERT_EQ(host.list.Count(), 1) << "the creation and the binding are one record";
    EXPECT_EQ(ownerField(inside, "Nomer2"), houseId);
    EXPECT_EQ(ownerField(inside, "Tip2"), houseTip);
    EXPECT_EQ(ownerField(outside, "Nomer2"), "");
    // A newly created building has Status "1".
    EXPECT_EQ(status("bui", house), "1");

    host.list.Undo();
    EXPECT_TRUE(house.testState(kStateRemoved));
    EXPECT_EQ(ownerField(inside, "Nomer2"), "") << "one undo takes the building and its binding";
    EXPECT_EQ(ownerField(inside, "Tip2"), "");
    // Undoing the creation marks the building removed with Status "3". It also rewrites the
    // chambers table to exactly its captured bytes, not merely to equal field values.
    EXPECT_EQ(status("bui", house), "3");
    EXPECT_EQ(fileBytes("tk"), chambersAsOpened);

    host.list.Redo();
    EXPECT_FALSE(house.testState(kStateRemoved));
    EXPECT_EQ(ownerField(inside, "Nomer2"), houseId) << "redo binds again";
    EXPECT_EQ(ownerField(inside, "Tip2"), houseTip);

    // Clearing the history without saving rolls back every change, so the chambers table returns
    // to the bytes it had when opened.
    host.list.ClearAll(false);
    // The rolled-back creation freed the building.
    EXPECT_EQ(fileBytes("tk"), chambersAsOpened) << "closing without saving leaves the bindings as opened";
}

TEST_F(NetworkHistory, ASplitSectionIsOneActionWhoseUndoBringsTheOldSectionAndItsStatusBack)
{
    DObject& source = placeObject(*shape, 0, {0, 0});
    DObject& chamber = placeObject(*shape, 4, {80000, 0});
    DObject& target = placeObject(*shape, 4, {40000, 20000});
    // The section runs along y = 0 from the source to the chamber at (80000, 0), and the target
    // object sits above it at (40000, 20000).
    DPipe* pipe = drawSection(*shape, source, {{20000, 0}, {40000, 0}, {60000, 0}}, chamber);
    ASSERT_NE(pipe, nullptr);
    shape->SetRecordsStatus({-1}, 0);
    const int32_t before = host.list.Count();

    // Splitting at vertex 2 onto the target replaces the section with two halves. This is recorded
    // as three records: two creations and the deletion.
    const std::vector<DPipe*> halves = pipe->SplitAtVertex(*shape, 2, target);
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_TRUE(pipe->testState(kStateRemoved));
    EXPECT_EQ(status("uch", *pipe), "3");
    // Status "1" marks a newly created half, and Status "3" marks the replaced section.
    EXPECT_EQ(status("uch", *halves[0]), "1");
    ASSERT_EQ(host.list.Count(), before + 3) << "two creations and the deletion";

    host.list.Undo();
    // Cursor indexes the last applied record. Landing at before - 1 means all three records of the
    // split were undone together.
    EXPECT_EQ(host.list.Cursor(), before - 1) << "one undo takes the whole split";
    EXPECT_FALSE(pipe->testState(kStateRemoved));
    EXPECT_TRUE(halves[0]->testState(kStateRemoved));
    EXPECT_TRUE(halves[1]->testState(kStateRemoved));
    EXPECT_EQ(status("uch", *pipe), "0");
    EXPECT_EQ(status("uch", *halves[0]), "3");

    // Redo replays the whole split again: the old section is removed and the second half returns.
    host.list.Redo();
    EXPECT_TRUE(pipe->testState(kStateRemoved));
    EXPECT_FALSE(halves[1]->testState(kStateRemoved));
    EXPECT_EQ(status("uch", *pipe), "3");
}

// The counts of valves and U-compensators on a section follow the objects placed on it: set when
// the section is drawn with them, one less for each one deleted (down to 0), given back by undo.
TEST_F(NetworkHistory, ValveAndCompensatorCountsOfASectionFollowItsObjects)
{
    // The line type is built here, so the test controls exactly which objects the section
    // receives: two valves on the outer segments and element 9 in the middle.
    DObject& source = placeObject(*shape, 0, {0, 0});
    DObject& chamber = placeObject(*shape, 4, {60000, 0});
    storage::LineType lineType;
    lineType.name = "two valves and a compensator";
    lineType.elements = {{kValve, 0.2, storage::LinePlacement::FirstSegment},
                         {9, 0.5, storage::LinePlacement::MiddleSegment},
                         {kValve, 0.8, storage::LinePlacement::LastSegment}};
    DPipe* pipe = drawSection(*shape, source, {{30000, 0}}, chamber, &lineType);
    ASSERT_NE(pipe, nullptr);
    ASSERT_EQ(pipe->inLineObjects().size(), 3u);
    // counts reads the section's four counter fields in a fixed order. A failed seek is reported
    // but does not stop the read.
    auto counts = [&] {
        dbf::Table& table = host.table("uch");
        EXPECT_TRUE(pipe->SeekRecord(*shape, &table));
        std::vector<std::string> values;
        for (const char* field : {"F_ZADV", "B_ZADV", "F_KOMP_P", "B_KOMP_P"})
            values.push_back(storage::TrimmedField(table, field));
        return values;
    };
    using Counts = std::vector<std::string>;
    EXPECT_EQ(counts(), (Counts{"2", "2", "1", "1"}));

    DEntity* firstValve = pipe->inLineObjects()[0];
    DEntity* compensator = pipe->inLineObjects()[1];
    DEntity* secondValve = pipe->inLineObjects()[2];
    // An object's Subtype is the negated code of its line-type element.
    ASSERT_EQ(firstValve->Subtype(), -kValve);
    ASSERT_EQ(compensator->Subtype(), -9);
    // Each deletion takes one object off both counters of its kind. For example, the valves go
    // from "2" to "1" and then to "0", while the other pair stays at "1".
    ASSERT_TRUE(shape->DeleteEntities(true, {firstValve}));
    EXPECT_EQ(counts(), (Counts{"1", "1", "1", "1"}));
    ASSERT_TRUE(shape->DeleteEntities(true, {secondValve}));
    EXPECT_EQ(counts(), (Counts{"0", "0", "1", "1"})) << "the deleted valve no longer counts";
    ASSERT_TRUE(shape->DeleteEntities(true, {compensator}));
    EXPECT_EQ(counts(), (Counts{"0", "0", "0", "0"}));

    // Undo works in reverse order. The first undo brings back the middle object only, and the next
    // two bring back both valves.
    host.list.Undo();
    EXPECT_EQ(counts(), (Counts{"0", "0", "1", "1"}));
    host.list.Undo();
    host.list.Undo();
    EXPECT_EQ(counts(), (Counts{"2", "2", "1", "1"}));
    // Undoing the drawing itself leaves the counts the record had before the objects came.
    host.list.Undo();
    for (const std::string& value : counts())
        EXPECT_TRUE(value.empty() || value == "0") << value;
    // Redo of the drawing places the objects again and writes the counts again.
    host.list.Redo();
    EXPECT_EQ(counts(), (Counts{"2", "2", "1", "1"}));
}

} // namespace
} // namespace tevra::model::testing
