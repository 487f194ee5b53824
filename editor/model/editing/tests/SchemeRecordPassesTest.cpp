// The passes the document runs over the scheme's tables through its tools, on real tables in a
// temporary directory: the status written into the listed layers' records of this scheme only,
// and the name check with the name dialog.
#include "editor/model/testsupport/SchemeRecordsFixture.h"

#include "editor/model/document/Layer.h"

#include <gtest/gtest.h>

namespace tevra::model::testing {
namespace {

using SchemeRecords = SchemeRecordsOver<TablesHost>;
using NameValidation = NameValidationOver<TablesHost>;

// With the host's library set to PLAN.CML, neither pass adds a record to any of the four tables,
// yet the layer-6 entity's own WriteRecords still returns true.
TEST_F(SchemeRecords, OtherLibrariesHaveNoTables)
{
    host.library = "PLAN.CML";
    addObject(0);
    addBuilding();
    addPipe();
    for (const char* suffix : {"pos", "bui", "uch", ""})
        host.createTable(suffix);
    shape->WriteAllRecords(false);
    shape->SetRecordsStatus({-1}, 0);
    for (const char* suffix : {"pos", "bui", "uch", ""})
        EXPECT_EQ(host.table(suffix).record_count(), 0) << suffix;
    EXPECT_TRUE(shape->layer(6).entities().front()->WriteRecords(*shape, false));
}

TEST_F(SchemeRecords, StatusGoesOnlyIntoTheListedLayers)
{
    addObject(0);
    addBuilding();
    addPipe();
    for (const char* suffix : {"pos", "bui", "uch", ""})
        host.createTable(suffix);
    shape->WriteAllRecords(false);
    // Layer 6 holds the object: its pos record and its record in the unsuffixed table take 3,
    // while the building's records keep 1 and the uch record keeps 0.
    shape->SetRecordsStatus({6}, 3);
    EXPECT_EQ(fieldAt(host.table("pos"), 1, "Status"), "3");
    EXPECT_EQ(fieldAt(host.table(""), 1, "Status"), "3") << "the object's entity record";
    EXPECT_EQ(fieldAt(host.table(""), 2, "Status"), "1") << "the building's entity record";
    EXPECT_EQ(fieldAt(host.table("bui"), 1, "Status"), "1");
    EXPECT_EQ(fieldAt(host.table("uch"), 1, "Status"), "0");

    // Listing layers 4, 6 and 7 reaches the records of all three entities, including the
    // building's entity record.
    shape->SetRecordsStatus({4, 6, 7}, 0);
    for (const char* suffix : {"pos", "bui", "uch"})
        EXPECT_EQ(fieldAt(host.table(suffix), 1, "Status"), "0") << suffix;
    EXPECT_EQ(fieldAt(host.table(""), 2, "Status"), "0");
}

TEST_F(SchemeRecords, RecordsOfAnotherSchemeAreNotTouched)
{
    RecordObject& source = addObject(0);
    dbf::Table& pos = host.createTable("pos");
    // The only record carries scheme 77, so the pass leaves its Status at 1, and a seek by the
    // object's identifier finds nothing.
    appendRow(pos, "pos", {{"SHAPEID", "77"}, {"ENTITYID", id(source)}, {"STATUS", "1"}});
    shape->SetRecordsStatus({-1}, 0);
    EXPECT_EQ(fieldAt(pos, 1, "Status"), "1");
    EXPECT_FALSE(source.SeekRecord(*shape, &pos));
}

TEST_F(NameValidation, BlankAndDuplicateNamesAreAskedFor)
{
    // first and twin share a name in the tk table, blank has an empty name in pos, and the
    // building's name appears only once.
    RecordObject& first = namedObject(4, "tk", "ТК-1");
    RecordObject& twin = namedObject(4, "tk", "ТК-1");
    RecordObject& blank = namedObject(0, "pos", "");
    TestObject& building = addBuilding();
    appendRow(host.table("bui"), "bui", {{"SHAPEID", shapeId()}, {"ENTITYID", id(building)}, {"NAIM", "Дом-1"}});
    appendRow(host.table(""), "", {{"ENTITYID", id(building)}, {"ENTITIES", "6"}, {"ADD1", "Дом-1"}});
    // Answers are used in the order the questions come: first is renamed to ТК-7, and the empty
    // answer for blank cancels its dialog.
    host.dialog.answers = {ansi("ТК-7"), ""};

    shape->ValidateObjectNames();

    // Both holders of "ТК-1" clash; once the first is renamed the second is unique.
    ASSERT_EQ(host.dialog.questions.size(), 2u);
    EXPECT_EQ(host.dialog.questions[0].entity, &first);
    EXPECT_EQ(host.dialog.questions[0].proposal, ansi("ТК-2"));
    EXPECT_EQ(host.dialog.questions[0].mode, 0);
    EXPECT_EQ(host.dialog.questions[1].entity, &blank);
    EXPECT_EQ(host.dialog.questions[1].proposal, ansi("Ист-1"));
    // host.centred lists the entities asked about, in the same order as the questions.
    EXPECT_EQ(host.centred, (std::vector<DEntity*>{&first, &blank}));

    EXPECT_EQ(fieldAt(host.table("tk"), 1, "NAIM"), oemText("ТК-7"));
    // The new name is written both to first's tk record and to the ADD1 field of record 1 in the
    // unsuffixed table, and GetName reads it back.
    EXPECT_EQ(fieldAt(host.table(""), 1, "ADD1"), oemText("ТК-7"));
    ASSERT_NE(first.GetName(*shape), nullptr);
    EXPECT_EQ(storage::TrimBlanks(*first.GetName(*shape)), oemText("ТК-7"));
    EXPECT_EQ(fieldAt(host.table("tk"), 2, "NAIM"), oemText("ТК-1")) << "the twin keeps its name";
    EXPECT_EQ(fieldAt(host.table("pos"), 1, "NAIM"), "") << "a cancelled dialog changes nothing";
    EXPECT_EQ(fieldAt(host.table("bui"), 1, "NAIM"), oemText("Дом-1"));

    host.dialog.questions.clear();
    shape->ValidateObjectNames();
    ASSERT_EQ(host.dialog.questions.size(), 1u) << "only the still blank name";
    EXPECT_EQ(host.dialog.questions[0].entity, &blank);
    (void)twin;
}

TEST_F(NameValidation, NothingWithoutTheEntityTable)
{
    addObject(0);
    // With the scheme directory's "s1" entry taken out of host.open, the pass has nothing to check
    // and asks no question.
    host.open.erase(host.schemeDir() + "s1");
    shape->ValidateObjectNames();
    EXPECT_TRUE(host.dialog.questions.empty());
}

} // namespace
} // namespace tevra::model::testing
