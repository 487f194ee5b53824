// Seeking an entity's record by identifier, writing fields by name and marking records deleted,
// on a real entity table.
#include "editor/data/tables/RecordOperations.h"
#include "EntityTableFixture.h"

#include <gtest/gtest.h>

namespace tevra::storage {
namespace {

using testing::makeEntityTable;

TEST(SeekEntityID, ExactIdentifierOnly)
{
    tevra::testing::TempDir dir;
    auto table = makeEntityTable(dir, {{"1234", 3, "A"}, {"12345", 3, "B"}, {"-7", 3, "C"}});
    EXPECT_EQ(table->select_tag("entityID"), tevra::dbf::ErrorCode::Ok);
    EXPECT_TRUE(SeekEntityID(*table, "EntityID", 12345));
    EXPECT_EQ(TrimmedField(*table, "Add1"), "B");
    EXPECT_TRUE(SeekEntityID(*table, "EntityID", 1234));
    EXPECT_EQ(TrimmedField(*table, "Add1"), "A");
    EXPECT_TRUE(SeekEntityID(*table, "EntityID", -7));
    EXPECT_FALSE(SeekEntityID(*table, "EntityID", 123)) << "a prefix of a stored key";
    EXPECT_FALSE(SeekEntityID(*table, "EntityID", 99));
    EXPECT_FALSE(SeekEntityID(*table, "NoSuchField", 1234));
}

TEST(SeekEntityID, NonNumericFieldIsAnError)
{
    tevra::testing::TempDir dir;
    auto table = makeEntityTable(dir, {{"12x", 3, "A"}});
    EXPECT_EQ(table->select_tag("entityID"), tevra::dbf::ErrorCode::Ok);
    EXPECT_THROW(SeekEntityID(*table, "EntityID", 12), FieldValueError);
}

TEST(RecordOperations, SetFieldTextAndMarkDeleted)
{
    tevra::testing::TempDir dir;
    auto table = makeEntityTable(dir, {{"1", 3, "A"}, {"2", 3, "B"}});
    EXPECT_EQ(table->select_tag("entityID"), tevra::dbf::ErrorCode::Ok);
    ASSERT_TRUE(SeekEntityID(*table, "EntityID", 2));
    EXPECT_TRUE(SetFieldText(*table, "Add1", "Renamed").ok());
    EXPECT_TRUE(SetFieldText(*table, "NoSuchField", "x").ok()) << "a missing field is no failure";
    EXPECT_TRUE((MarkRecordDeleted(*table)).ok());

    EXPECT_EQ(table->select_tag(""), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(table->go(2), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(TrimmedField(*table, "Add1"), "Renamed");
    EXPECT_EQ(TrimmedField(*table, "Status"), "3");
    EXPECT_TRUE(table->deleted());
    EXPECT_EQ(table->go(1), tevra::dbf::ErrorCode::Ok);
    EXPECT_FALSE(table->deleted());
    EXPECT_EQ(TrimmedField(*table, "Status"), "0");
}

} // namespace
} // namespace tevra::storage
