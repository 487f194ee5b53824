// Seeking an entity's record by identifier, writing fields by name and marking records deleted,
// on a real entity table.
#include "editor/data/tables/RecordOperations.h"
#include "EntityTableFixture.h"
#include "platform/ui/ScriptedUiServices.h"

#include <gtest/gtest.h>

#include <memory>

namespace tevra::storage {
namespace {

using testing::makeEntityTable;

// The stored keys 1234 and 12345 both begin with 123, yet the seek for 123 must fail, so
// SeekEntityID only reports a record whose identifier is the whole number sought. A field name the
// table lacks gives false rather than an exception.
TEST(SeekEntityID, ExactIdentifierOnly)
{
    tevra::testing::TempDir dir;
    // The first value of each row is what the seeks below find in EntityID and the last is what
    // they read back from Add1.
    auto table = makeEntityTable(dir, {{"1234", 3, "A"}, {"12345", 3, "B"}, {"-7", 3, "C"}});
    EXPECT_EQ(table->select_tag("entityID"), tevra::dbf::ErrorCode::Ok);
    // 12345 is sought before 1234, and Add1 is read after each seek, which shows the table is left
    // on the matched record and not on the other key with the same leading digits.
    EXPECT_TRUE(SeekEntityID(*table, "EntityID", 12345));
    EXPECT_EQ(TrimmedField(*table, "Add1"), "B");
    EXPECT_TRUE(SeekEntityID(*table, "EntityID", 1234));
    EXPECT_EQ(TrimmedField(*table, "Add1"), "A");
    EXPECT_TRUE(SeekEntityID(*table, "EntityID", -7));
    EXPECT_FALSE(SeekEntityID(*table, "EntityID", 123)) << "a prefix of a stored key";
    EXPECT_FALSE(SeekEntityID(*table, "EntityID", 99));
    EXPECT_FALSE(SeekEntityID(*table, "NoSuchField", 1234));
}

// A stored identifier that cannot be read as a number makes the seek throw FieldValueError instead
// of returning false, so a caller can tell a bad record from an identifier that is not there.
TEST(SeekEntityID, NonNumericFieldIsAnError)
{
    tevra::testing::TempDir dir;
    auto table = makeEntityTable(dir, {{"12x", 3, "A"}});
    EXPECT_EQ(table->select_tag("entityID"), tevra::dbf::ErrorCode::Ok);
    EXPECT_THROW(SeekEntityID(*table, "EntityID", 12), FieldValueError);
}

// Both writes go through the record the seek left current. The checks then reach records 1 and 2
// by number, which shows the writes landed on record 2 only.
TEST(RecordOperations, SetFieldTextAndMarkDeleted)
{
    tevra::testing::TempDir dir;
    auto table = makeEntityTable(dir, {{"1", 3, "A"}, {"2", 3, "B"}});
    EXPECT_EQ(table->select_tag("entityID"), tevra::dbf::ErrorCode::Ok);
    ASSERT_TRUE(SeekEntityID(*table, "EntityID", 2));
    EXPECT_TRUE(SetFieldText(*table, "Add1", "Renamed").ok());
    // A missing field is reported with the NoField status, and ok() counts that as success.
    EXPECT_TRUE(SetFieldText(*table, "NoSuchField", "x").ok()) << "a missing field is no failure";
    EXPECT_TRUE((MarkRecordDeleted(*table)).ok());

    // Clearing the tag returns the table to natural order, so go(n) reaches the record numbered n.
    EXPECT_EQ(table->select_tag(""), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(table->go(2), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(TrimmedField(*table, "Add1"), "Renamed");
    // MarkRecordDeleted writes Status 3 as well as setting the deletion flag. Record 1 keeps its
    // 0.
    EXPECT_EQ(TrimmedField(*table, "Status"), "3");
    EXPECT_TRUE(table->deleted());
    EXPECT_EQ(table->go(1), tevra::dbf::ErrorCode::Ok);
    EXPECT_FALSE(table->deleted());
    EXPECT_EQ(TrimmedField(*table, "Status"), "0");
}

// Each outcome of the one field writer, with what the table holds afterwards and the text a
// refusal is reported with.
TEST(RecordOperations, SetFieldTextTellsEveryOutcome)
{
    struct Case {
        const char* name;
        const char* field;
        const char* text;
        bool lockedElsewhere; // another handle (another program) holds the record's lock
        FieldWriteStatus status;
        dbf::ErrorCode code;
        const char* storedAdd1; // Add1 of the record afterwards
    };
    const Case cases[] = {
        {"written", "Add1", "New", false, FieldWriteStatus::Written, dbf::ErrorCode::Ok, "New"},
        {"no such field", "NoSuchField", "x", false, FieldWriteStatus::NoField, dbf::ErrorCode::Ok, "B"},
        {"locked record", "Add1", "New", true, FieldWriteStatus::Refused, dbf::ErrorCode::Locked, "B"},
        {"no number", "Status", "abc", false, FieldWriteStatus::Refused, dbf::ErrorCode::FieldType, "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own directory and table, so one case's write cannot change what the
        // next case reads.
        tevra::testing::TempDir dir;
        auto table = makeEntityTable(dir, {{"1", 3, "A"}, {"2", 3, "B"}});
        ASSERT_EQ(table->select_tag("entityID"), dbf::ErrorCode::Ok);
        ASSERT_TRUE(SeekEntityID(*table, "EntityID", 2));
        std::unique_ptr<dbf::Table> other;
        if (c.lockedElsewhere) {
            // A second handle on the same file locks the seeked record, so the write through the
            // first handle meets a lock it does not hold.
            other = dbf::Table::open(table->file_name());
            ASSERT_TRUE(other);
            ASSERT_EQ(other->lock_record(table->record_number()), dbf::ErrorCode::Ok);
        }
        const FieldWriteResult written = SetFieldText(*table, c.field, c.text);
        EXPECT_EQ(written.status, c.status);
        EXPECT_EQ(written.code, c.code);
        EXPECT_EQ(written.ok(), c.status != FieldWriteStatus::Refused);
        EXPECT_EQ(written.field, c.field);
        EXPECT_EQ(written.tableFile, table->file_name());
        // In every case except "written", Add1 still holds B, so neither a refusal nor a missing
        // field changes the record.
        EXPECT_EQ(TrimmedField(*table, "Add1"), c.storedAdd1);
        // A lock gets a fixed message that names neither file nor field. Any other refusal names
        // the table file, the field and dbf::error_number of its code.
        if (c.code == dbf::ErrorCode::Locked) {
            EXPECT_EQ(FieldWriteFailureText(written), "База данных заблокирована. Изменения не были сохранены");
        } else if (!written.ok()) {
            EXPECT_EQ(FieldWriteFailureText(written), "Ошибка записи в базу данных " + table->file_name() + ": поле " +
                                                          c.field + " (" + std::to_string(dbf::error_number(c.code)) +
                                                          ")");
        }
    }
}

// A refused write among several is the one reported, and a deletion mark is not set when the
// record's Status could not be written.
TEST(RecordOperations, FirstRefusalOfSeveralWrites)
{
    tevra::testing::TempDir dir;
    auto table = makeEntityTable(dir, {{"1", 3, "A"}});
    ASSERT_EQ(table->select_tag("entityID"), dbf::ErrorCode::Ok);
    ASSERT_TRUE(SeekEntityID(*table, "EntityID", 1));
    // FieldWrites keeps the first refusal it is given. The later write to Memory does not replace
    // the Status failure.
    FieldWrites writes;
    writes += SetFieldText(*table, "Add1", "C");
    EXPECT_TRUE(writes.ok());
    writes += SetFieldText(*table, "Status", "x");
    writes += SetFieldText(*table, "Memory", "y");
    ASSERT_FALSE(writes.ok());
    EXPECT_EQ(writes.failure().field, "Status");

    // With the record locked elsewhere, MarkRecordDeleted returns Locked. Once the other handle is
    // closed, the record is neither flagged deleted nor given a new Status.
    auto other = dbf::Table::open(table->file_name());
    ASSERT_TRUE(other);
    ASSERT_EQ(other->lock_record(table->record_number()), dbf::ErrorCode::Ok);
    const FieldWriteResult marked = MarkRecordDeleted(*table);
    EXPECT_EQ(marked.code, dbf::ErrorCode::Locked);
    other.reset();
    EXPECT_FALSE(table->deleted());
    EXPECT_EQ(TrimmedField(*table, "Status"), "0");
}

// A batch shows its first refusal once, at its end; a caller that takes the refusal out reports
// it itself (in other names, say), so the batch's end shows nothing for it, and a refusal
// reported after the take is shown again.
TEST(RecordOperations, ABatchShowsItsFirstRefusalUnlessTakenOut)
{
    // The scripted services collect what would be shown, so ui.shown() reveals each report.
    // EngineWriteResult builds results without any table.
    ScriptedUiServices ui;
    ScopedUiServices installUi{ui};
    const FieldWriteResult full = EngineWriteResult("/d/~1_0.dbf", "Naim", dbf::ErrorCode::WriteFailed);
    const FieldWriteResult locked = EngineWriteResult("/d/net.dbf", "Naim", dbf::ErrorCode::Locked);
    {
        // While the batch lives, reports are only held. When it ends, only the first one (full) is
        // shown, and only once.
        FieldWriteReportBatch batch;
        ReportFieldWriteFailure("Ошибка", full);
        ReportFieldWriteFailure("Ошибка", locked);
        EXPECT_TRUE(ui.shown().empty());
    }
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, FieldWriteFailureText(full));
    ui.clear();
    {
        FieldWriteReportBatch batch;
        ReportFieldWriteFailure("Ошибка", full);
        // Take hands the held refusal to the caller and clears it, so a second Take gives a
        // Written result. The locked report that follows becomes the batch's refusal and is shown
        // at its end.
        const FieldWriteResult taken = batch.Take();
        EXPECT_EQ(taken.tableFile, "/d/~1_0.dbf");
        EXPECT_EQ(batch.Take().status, FieldWriteStatus::Written) << "taken once";
        ReportFieldWriteFailure("Ошибка", locked);
    }
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, FieldWriteFailureText(locked));
}

} // namespace
} // namespace tevra::storage
