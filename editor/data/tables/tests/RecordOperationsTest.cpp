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
    table->select_tag("entityID");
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
    table->select_tag("entityID");
    EXPECT_THROW(SeekEntityID(*table, "EntityID", 12), FieldValueError);
}

TEST(RecordOperations, SetFieldTextAndMarkDeleted)
{
    tevra::testing::TempDir dir;
    auto table = makeEntityTable(dir, {{"1", 3, "A"}, {"2", 3, "B"}});
    table->select_tag("entityID");
    ASSERT_TRUE(SeekEntityID(*table, "EntityID", 2));
    EXPECT_TRUE(SetFieldText(*table, "Add1", "Renamed"));
    EXPECT_TRUE(SetFieldText(*table, "NoSuchField", "x")) << "a missing field is no failure";
    MarkRecordDeleted(*table);

    table->select_tag("");
    table->go(2);
    EXPECT_EQ(TrimmedField(*table, "Add1"), "Renamed");
    EXPECT_EQ(TrimmedField(*table, "Status"), "3");
    EXPECT_TRUE(table->deleted());
    table->go(1);
    EXPECT_FALSE(table->deleted());
    EXPECT_EQ(TrimmedField(*table, "Status"), "0");
}

} // namespace
} // namespace tevra::storage
