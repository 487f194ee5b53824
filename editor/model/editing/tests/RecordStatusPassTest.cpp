// Marking the records of every entity with one status, each table read once: exactly the records
// a seek by the entity's identifier finds get the status (the first record of the identifier,
// when it is the scheme's), every other record keeps its own, on tables with duplicates, other
// schemes' records, longer identifiers beginning with an entity's, deleted records and a table
// without ShapeID.
#include "editor/model/testsupport/RecordTestEntities.h"

#include "editor/model/document/Layer.h"
#include "platform/ui/ScriptedUiServices.h"

#include <gtest/gtest.h>

#include <map>

namespace tevra::model::testing {
namespace {

class RecordStatusPassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTestEntities();
        shape = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
    }
    RecordObject& addObject(WorldPoint at)
    {
        return addNewEntity<RecordObject>(*shape, makeParams(kKindObject, {at}), 0);
    }
    // Status of every record of the table in record order, "*" after a deleted one.
    static std::vector<std::string> statuses(dbf::Table& table)
    {
        std::vector<std::string> all;
        for (int64_t recno = 1; recno <= table.record_count(); ++recno)
            all.push_back(fieldAt(table, recno, "Status") + (deletedAt(table, recno) ? "*" : ""));
        return all;
    }

    TablesHost host;
    std::unique_ptr<DShape> shape;
};

TEST_F(RecordStatusPassTest, WritesExactlyTheRecordsASeekByIdentifierFinds)
{
    RecordObject& a = addObject({0, 0});
    RecordObject& b = addObject({1000, 0});
    RecordObject& c = addObject({2000, 0});
    RecordObject& d = addObject({3000, 0});
    const std::string own = std::to_string(shape->GetShapeID());
    auto id = [](const DEntity& entity) { return std::to_string(entity.entityId()); };
    dbf::Table& pos = host.createTable("pos");
    appendRow(pos, "pos", {{"SHAPEID", "77"}, {"ENTITYID", id(a)}, {"STATUS", "1"}}); // found first: not the scheme's
    appendRow(pos, "pos", {{"SHAPEID", own}, {"ENTITYID", id(a)}, {"STATUS", "1"}});
    appendRow(pos, "pos", {{"SHAPEID", own}, {"ENTITYID", id(b)}, {"STATUS", "3"}});
    appendRow(pos, "pos", {{"SHAPEID", own}, {"ENTITYID", id(b)}, {"STATUS", "1"}});       // a later duplicate
    appendRow(pos, "pos", {{"SHAPEID", own}, {"ENTITYID", id(c) + "5"}, {"STATUS", "1"}}); // not c's
    appendRow(pos, "pos", {{"SHAPEID", own}, {"ENTITYID", id(d)}, {"STATUS", "1"}}, true);
    dbf::Table& entities = host.createTable("");
    appendRow(entities, "", {{"ENTITYID", id(b)}, {"STATUS", "0"}});
    appendRow(entities, "", {{"ENTITYID", "0" + id(c)}, {"STATUS", "1"}}); // not c's either
    appendRow(entities, "", {{"ENTITYID", id(a)}, {"STATUS", "1"}});
    appendRow(entities, "", {{"ENTITYID", id(c)}, {"STATUS", "3"}});

    // The oracle: the record each entity's own seek finds, before anything is written.
    std::map<dbf::Table*, std::vector<std::string>> expected = {{&pos, statuses(pos)}, {&entities, statuses(entities)}};
    for (const DEntity* entity : {&a, &b, &c, &d})
        for (dbf::Table* table : {&pos, &entities})
            if (entity->SeekRecord(*shape, table)) {
                std::string& status = expected[table][static_cast<size_t>(table->record_number() - 1)];
                status = "0" + std::string(status.back() == '*' ? "*" : "");
            }
    // The same worked out by hand from the rows above.
    EXPECT_EQ(expected[&pos], (std::vector<std::string>{"1", "1", "0", "1", "1", "0*"}));
    EXPECT_EQ(expected[&entities], (std::vector<std::string>{"0", "1", "0", "0"}));

    shape->SetRecordsStatus({-1}, 0);
    EXPECT_EQ(pos.selected_tag(), "ENTITYID");
    EXPECT_EQ(entities.selected_tag(), "ENTITYID");
    EXPECT_EQ(statuses(pos), expected[&pos]);
    EXPECT_EQ(statuses(entities), expected[&entities]);
    // The pass let its locks go and left the tag a seek by identifier selects.
    for (dbf::Table* table : {&pos, &entities}) {
        auto other = dbf::Table::open(table->file_name());
        ASSERT_TRUE(other);
        EXPECT_EQ(other->lock_file(), dbf::ErrorCode::Ok) << table->file_name();
        other->unlock();
    }
    // Found again afterwards by a seek, as every later lookup of the records does.
    for (const DEntity* entity : {&b, &d}) {
        ASSERT_TRUE(entity->SeekRecord(*shape, &pos));
        EXPECT_EQ(storage::TrimmedField(pos, "Status"), "0");
    }
}

// A Status write the table refuses (another program holds the table locked) is not skipped
// unseen: the pass shows it once, however many records it could not write, and the records keep
// their Status.
TEST_F(RecordStatusPassTest, AStatusTheTableRefusesIsReportedOnceForThePass)
{
    RecordObject& a = addObject({0, 0});
    RecordObject& b = addObject({1000, 0});
    const std::string own = std::to_string(shape->GetShapeID());
    dbf::Table& pos = host.createTable("pos");
    appendRow(pos, "pos", {{"SHAPEID", own}, {"ENTITYID", std::to_string(a.entityId())}, {"STATUS", "1"}});
    appendRow(pos, "pos", {{"SHAPEID", own}, {"ENTITYID", std::to_string(b.entityId())}, {"STATUS", "1"}});
    pos.unlock();
    auto other = dbf::Table::open(pos.file_name());
    ASSERT_TRUE(other);
    ASSERT_EQ(other->lock_file(), dbf::ErrorCode::Ok);

    ScriptedUiServices ui;
    ScopedUiServices scope(ui);
    shape->SetRecordsStatus({-1}, 0);
    ASSERT_EQ(ui.shown().size(), 1u) << "one box for the pass";
    EXPECT_EQ(ui.shown()[0].caption, "Ошибка");
    EXPECT_EQ(ui.shown()[0].kind, MessageKind::Error);
    other->unlock();
    EXPECT_EQ(statuses(pos), (std::vector<std::string>{"1", "1"}));

    // Once the other program lets go, the next pass writes them, and says nothing.
    shape->SetRecordsStatus({-1}, 0);
    EXPECT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(statuses(pos), (std::vector<std::string>{"0", "0"}));
}

} // namespace
} // namespace tevra::model::testing
