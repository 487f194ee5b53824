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

// One field copied from a record of one description into a record of another: the bytes of a
// like field, the same value in the other field's own form, or refused with the field left as it
// was. Every expected field is worked out by hand.
TEST(CopyStoredField, KeepsBytesConvertsExactlyOrRefuses)
{
    struct Case {
        const char* name;
        dbf::FieldSpec from;
        const char* stored;
        dbf::FieldSpec to;
        const char* arrives; // nullptr: refused
    };
    const Case cases[] = {
        // Like fields: the bytes as they stand.
        {"mark in a like numeric field", {"F", 'N', 2, 0}, "NN", {"F", 'N', 2, 0}, "NN"},
        {"wide mark in a like numeric field", {"F", 'N', 10, 2}, "NNNNNNNNNN", {"F", 'N', 10, 2}, "NNNNNNNNNN"},
        {"mark in a like text field", {"F", 'C', 5, 0}, "NNNNN", {"F", 'C', 5, 0}, "NNNNN"},
        {"number kept as stored", {"F", 'N', 8, 3}, "  12.500", {"F", 'N', 8, 3}, "  12.500"},
        {"blank kept", {"F", 'N', 4, 0}, "    ", {"F", 'N', 4, 0}, "    "},
        // Other descriptions: the same value in the new field's form.
        {"mark refilled over a wider numeric field", {"F", 'N', 2, 0}, "NN", {"F", 'N', 5, 0}, "NNNNN"},
        {"mark refilled over a narrower numeric field", {"F", 'N', 10, 2}, "NNNNNNNNNN", {"F", 'N', 4, 1}, "NNNN"},
        {"number to fewer decimals, no digit lost", {"F", 'N', 8, 3}, "  12.500", {"F", 'N', 6, 1}, "  12.5"},
        {"number into a narrower field that holds it", {"F", 'N', 12, 2}, "      101.25", {"F", 'N', 8, 2}, "  101.25"},
        {"negative number to more decimals", {"F", 'N', 5, 0}, "  -17", {"F", 'N', 8, 2}, "  -17.00"},
        {"float field to numeric", {"F", 'F', 10, 3}, "    -0.500", {"F", 'N', 6, 2}, " -0.50"},
        {"blank number to another width", {"F", 'N', 6, 2}, "      ", {"F", 'N', 8, 3}, "        "},
        {"one letter N is a text, padded", {"F", 'C', 6, 0}, "N     ", {"F", 'C', 10, 0}, "N         "},
        {"text into a narrower field that holds it", {"F", 'C', 10, 0}, "TK-1      ", {"F", 'C', 4, 0}, "TK-1"},
        {"number into a text field", {"F", 'N', 8, 2}, "   12.50", {"F", 'C', 5, 0}, "12.50"},
        {"number's text into a numeric field", {"F", 'C', 6, 0}, "12.5  ", {"F", 'N', 6, 2}, " 12.50"},
        // A value that would change does not fit.
        {"number too wide", {"F", 'N', 12, 2}, "123456789.25", {"F", 'N', 8, 2}, nullptr},
        {"number that would be rounded", {"F", 'N', 8, 3}, "  12.255", {"F", 'N', 6, 2}, nullptr},
        {"more digits than a number holds", {"F", 'N', 18, 0}, "123456789012345678", {"F", 'N', 19, 0}, nullptr},
        {"text that would be cut", {"F", 'C', 10, 0}, "TK-1234567", {"F", 'C', 5, 0}, nullptr},
        {"letters N in a text field are no mark", {"F", 'C', 10, 0}, "NNNNNNNNNN", {"F", 'C', 4, 0}, nullptr},
        {"letter N in a text field into a number", {"F", 'C', 6, 0}, "N     ", {"F", 'N', 6, 0}, nullptr},
        {"number too long for a text field", {"F", 'N', 8, 2}, " 1234.50", {"F", 'C', 5, 0}, nullptr},
        {"text that is no number", {"F", 'C', 3, 0}, "abc", {"F", 'N', 3, 0}, nullptr},
        {"logical into text", {"F", 'L', 1, 0}, "T", {"F", 'C', 1, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dbf::Record source(structureOf(c.from));
        source.set_raw(0, c.stored);
        ASSERT_EQ(source.field(0), c.stored) << "the case's stored text fills its field";
        dbf::Record destination(structureOf(c.to));
        const std::string before(static_cast<size_t>(c.to.length), '?');
        destination.set_raw(0, before);
        EXPECT_EQ(CopyStoredField(source, 0, destination, 0), c.arrives != nullptr);
        EXPECT_EQ(destination.field(0), c.arrives != nullptr ? std::string(c.arrives) : before);
    }
}

// A record whose value does not fit is not copied at all: the destination record keeps every
// byte, and the refusal names the source's table, record and field.
TEST(CopyRecordFields, AValueThatDoesNotFitLeavesTheWholeRecordAsItWas)
{
    tevra::testing::TempDir dir;
    auto source = dbf::Table::create((dir.path() / "s1tk").string(),
                                     {{"NAIM", 'C', 6, 0}, {"GEO_OTM", 'N', 12, 2}, {"NOMER", 'C', 5, 0}});
    ASSERT_TRUE(source);
    for (const char* geo : {"       12.50", "123456789.25"}) {
        dbf::Record record = source->blank_record();
        record.set_raw(0, "N");
        record.set_raw(1, geo);
        record.set_raw(2, "7");
        ASSERT_EQ(source->append(record), dbf::ErrorCode::Ok);
    }
    auto destination = dbf::Table::create((dir.path() / "s2tk").string(),
                                          {{"NAIM", 'C', 10, 0}, {"GEO_OTM", 'N', 8, 2}, {"NOMER", 'C', 5, 0}});
    ASSERT_TRUE(destination);
    dbf::Record old = destination->blank_record();
    old.set_raw(0, "OLD");
    old.set_raw(1, "    1.00");
    old.set_raw(2, "1");
    ASSERT_EQ(destination->append(old), dbf::ErrorCode::Ok);
    const std::string oldBytes = destination->read_record()->bytes();

    ASSERT_EQ(source->go(1), dbf::ErrorCode::Ok);
    const FieldWriteResult fits = CopyRecordFields(*source, *destination);
    EXPECT_TRUE(fits.ok()) << FieldWriteFailureText(fits);
    EXPECT_EQ(destination->read_record()->bytes(), std::string(" ") + "N         " + "   12.50" + "7    ");

    ASSERT_EQ(destination->write_record(dbf::Record(old.structure_ptr(), oldBytes, 1)), dbf::ErrorCode::Ok);
    ASSERT_EQ(source->go(2), dbf::ErrorCode::Ok);
    const FieldWriteResult refused = CopyRecordFields(*source, *destination);
    EXPECT_EQ(refused.status, FieldWriteStatus::DoesNotFit);
    EXPECT_EQ(refused.field, "GEO_OTM");
    EXPECT_EQ(refused.record, 2);
    EXPECT_EQ(refused.tableFile, source->file_name());
    const std::string text = FieldWriteFailureText(refused);
    for (const std::string& named : {source->file_name(), std::string("запись 2"), std::string("поле GEO_OTM")})
        EXPECT_NE(text.find(named), std::string::npos) << text;
    EXPECT_EQ(destination->read_record()->bytes(), oldBytes);

    // Appending a copy appends nothing for the record that does not fit.
    const FieldWriteResult notAppended = AppendRecordCopy(*source, *destination);
    EXPECT_EQ(notAppended.status, FieldWriteStatus::DoesNotFit);
    EXPECT_EQ(destination->record_count(), 1);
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
    calculated.set_raw(5, "\x8f\xae\xe2\xa5"
                          "1");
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
