// Sizing a card's text fields from the table opened, putting fields back from a record copy,
// and posting a card's record.
#include "editor/cards/dataaware/CardTableOperations.h"
#include "editor/cards/dataaware/TableDataSet.h"
#include "editor/cards/testsupport/CardTestTables.h"
#include "platform/ui/ScriptedUiServices.h"

#include <gtest/gtest.h>

namespace tevra::cards {
namespace {

class CardTableOperationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::CopyTemplate("oid", dir_.path(), "s1");
        directory_ = dir_.path().string() + "/";
        oid_.setDatabaseDir(directory_);
        oid_.setTableName("s1oid");
        oid_.addField("REZIM", FieldKind::String);
        oid_.addField("DOP_INF", FieldKind::String, 5);
        oid_.addField("T_NV", FieldKind::Float);
        oid_.addField("R_T_NV", FieldKind::Float);
        oid_.open();
    }

    tevra::testing::TempDir dir_;
    std::string directory_;
    ScriptedUiServices ui_;
    ScopedUiServices scope_{ui_};
    TableDataSet oid_;
};

TEST_F(CardTableOperationsTest, StringFieldsTakeTheWidthsOfTheTableOpened)
{
    // Whatever width a card declared (DOP_INF 5) or left out (REZIM), opening gives each text
    // field its width in the table; numbers keep theirs.
    EXPECT_EQ(oid_.fieldByName("REZIM").size(), 11);
    EXPECT_EQ(oid_.fieldByName("DOP_INF").size(), 200);
    EXPECT_EQ(oid_.fieldByName("T_NV").size(), 0);
    // A field added while the table is open takes its width at once.
    EXPECT_EQ(oid_.addField("PODBOR_EL", FieldKind::String, 3).size(), 14);
    // The width bounds what a field takes.
    oid_.edit();
    oid_.fieldByName("REZIM").setAsString("123456789012345");
    EXPECT_EQ(oid_.fieldByName("REZIM").asString(), "12345678901");
    oid_.cancel();
}

TEST_F(CardTableOperationsTest, AFieldComesBackFromARecordCopy)
{
    storage::DRecord copy = RecordFromDataSet(oid_);
    oid_.edit();
    oid_.fieldByName("T_NV").setAsFloat(-40);
    oid_.fieldByName("R_T_NV").clear();
    RestoreFieldFromRecord(oid_, copy, {"T_NV", "T_NV"});
    RestoreFieldFromRecord(oid_, copy, {"R_T_NV", "t_nv"}); // another field's value, names in any case
    EXPECT_EQ(oid_.fieldByName("T_NV").asFloat(), -26);
    EXPECT_EQ(oid_.fieldByName("R_T_NV").asFloat(), -26);
    EXPECT_TRUE(ui_.shown().empty());

    struct Case {
        std::pair<std::string, std::string> names;
    };
    for (const Case& c : {Case{{"NO_FIELD", "T_NV"}}, Case{{"T_NV", "NO_FIELD"}}}) {
        ui_.clear();
        RestoreFieldFromRecord(oid_, copy, c.names);
        ASSERT_EQ(ui_.shown().size(), 1u);
        EXPECT_EQ(ui_.shown()[0].caption, "Нарушение структуры базы данных");
        EXPECT_EQ(ui_.shown()[0].text, "Поле " + c.names.first + " отсутствует в базе данных s1oid");
    }
    EXPECT_EQ(oid_.fieldByName("T_NV").asFloat(), -26);
    EXPECT_TRUE(PostCardTable(oid_));
    EXPECT_EQ(oid_.state(), DataSetState::Browse);
    EXPECT_TRUE(PostCardTable(oid_)); // nothing to post
}

TEST_F(CardTableOperationsTest, AFailedWriteIsReportedAsNotSaved)
{
    oid_.edit();
    oid_.fieldByName("T_NV").setAsFloat(-30);
    // Another program cut the table short meanwhile: the record is gone, the write cannot be made.
    auto path = dir_.path() / "s1oid.dbf";
    std::filesystem::resize_file(path, oid_.structure().header_length);
    EXPECT_FALSE(PostCardTable(oid_));
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].text, "Изменения не сохранены");
    EXPECT_EQ(ui_.shown()[0].caption, "Закрытие карточки");
    EXPECT_EQ(oid_.state(), DataSetState::Edit);
}

} // namespace
} // namespace tevra::cards
