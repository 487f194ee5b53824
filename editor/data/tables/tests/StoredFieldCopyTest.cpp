// Copying records between tables as they are stored: the calculation engine's not-calculated
// marks (letters N over a field's width, "NN" in a numeric field) arrive unchanged, and only
// fields described differently in the two tables are converted.
#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/StoredFieldCopy.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace tevra::storage {
namespace {

std::shared_ptr<const dbf::Structure> structureOf(const dbf::FieldSpec& spec)
{
    return std::make_shared<const dbf::Structure>(dbf::structure_from_specs({spec}));
}

// One field copied from a record of one description into a record of another.
TEST(CopyStoredField, KeepsTheBytesOfLikeFieldsAndConvertsOnlyDifferentOnes)
{
    struct Case {
        const char* name;
        dbf::FieldSpec from;
        const char* stored;
        dbf::FieldSpec to;
        dbf::ErrorCode code;
        const char* arrives;
    };
    const Case cases[] = {
        {"mark in a like numeric field", {"F", 'N', 2, 0}, "NN", {"F", 'N', 2, 0}, dbf::ErrorCode::Ok, "NN"},
        {"wide mark in a like numeric field",
         {"F", 'N', 10, 2},
         "NNNNNNNNNN",
         {"F", 'N', 10, 2},
         dbf::ErrorCode::Ok,
         "NNNNNNNNNN"},
        {"mark in a like text field", {"F", 'C', 5, 0}, "NNNNN", {"F", 'C', 5, 0}, dbf::ErrorCode::Ok, "NNNNN"},
        {"number kept as stored", {"F", 'N', 8, 3}, "  12.500", {"F", 'N', 8, 3}, dbf::ErrorCode::Ok, "  12.500"},
        {"blank kept", {"F", 'N', 4, 0}, "    ", {"F", 'N', 4, 0}, dbf::ErrorCode::Ok, "    "},
        {"mark refilled over a wider field", {"F", 'N', 2, 0}, "NN", {"F", 'N', 5, 0}, dbf::ErrorCode::Ok, "NNNNN"},
        {"mark refilled over a narrower text",
         {"F", 'C', 10, 0},
         "NNNNNNNNNN",
         {"F", 'C', 4, 0},
         dbf::ErrorCode::Ok,
         "NNNN"},
        {"number converted to other decimals",
         {"F", 'N', 8, 3},
         "  12.500",
         {"F", 'N', 6, 1},
         dbf::ErrorCode::Ok,
         "  12.5"},
        {"text that is no number refused", {"F", 'C', 3, 0}, "abc", {"F", 'N', 3, 0}, dbf::ErrorCode::FieldType, "   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dbf::Record source(structureOf(c.from));
        source.set_raw(0, c.stored);
        dbf::Record destination(structureOf(c.to));
        EXPECT_EQ(CopyStoredField(source, 0, destination, 0), c.code);
        EXPECT_EQ(destination.field(0), c.arrives);
    }
}

// The copy of a calculated record into another scheme's table: no refusal, every byte as it was.
TEST(CopyRecordFields, ACalculatedRecordArrivesByteForByte)
{
    tevra::testing::TempDir dir;
    const std::vector<dbf::FieldSpec> fields = {
        {"ENTITYID", 'C', 20, 0}, {"KOL_D_GVS", 'N', 2, 0}, {"SUM_RASH_2", 'N', 10, 2},
        {"NAME_CTP", 'C', 10, 0}, {"GEO_OTM", 'N', 8, 2},   {"NAIM", 'C', 10, 0},
    };
    auto source = dbf::Table::create((dir.path() / "s1pot").string(), fields);
    ASSERT_TRUE(source);
    dbf::Record calculated = source->blank_record();
    calculated.set_raw(0, "17");
    calculated.set_raw(1, "NN");
    calculated.set_raw(2, "NNNNNNNNNN");
    calculated.set_raw(3, "NNNNNNNNNN");
    calculated.set_raw(4, "  101.25");
    calculated.set_raw(5, "\x8f\xae\xe2\xa51");
    ASSERT_EQ(source->append(calculated), dbf::ErrorCode::Ok);

    // The destination has the fields in another order and one of its own.
    std::vector<dbf::FieldSpec> otherOrder(fields.rbegin(), fields.rend());
    otherOrder.push_back({"STATUS", 'N', 2, 0});
    auto destination = dbf::Table::create((dir.path() / "s2pot").string(), otherOrder);
    ASSERT_TRUE(destination);
    ASSERT_EQ(destination->append_blank(), dbf::ErrorCode::Ok);

    const FieldWriteResult copied = CopyRecordFields(*source, *destination);
    EXPECT_TRUE(copied.ok()) << FieldWriteFailureText(copied);
    for (int i = 0; i < source->field_count(); ++i) {
        const int target = destination->field_index(source->field(i).name);
        EXPECT_EQ(destination->field_text(target), source->field_text(i)) << source->field(i).name;
    }
    EXPECT_EQ(destination->field_text(destination->field_index("STATUS")), "  ") << "a field of its own stays";
}

} // namespace
} // namespace tevra::storage
