// The entity's records written, found and changed through a small document of the test's own:
// only the entity base and the libraries below the model are involved. The files are read back
// by a reader of the dBASE layout written here, not through the table class that wrote them.
#include "editor/model/core/CaptionDescription.h"
#include "editor/model/core/Entity.h"
#include "editor/model/core/EntityDocument.h"
#include "editor/model/core/EntityTables.h"
#include "editor/model/core/RecordedChange.h"
#include "editor/model/core/tests/FakeEntityDocument.h"

#include "editor/data/tables/RecordOperations.h"
#include "platform/ui/ScriptedUiServices.h"
#include "product/tablewriter/schema_table.h"
#include "tevra/dbf/table.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tevra::model {
namespace {

// The document id FakeDocument reports; new records carry it in SHAPEID (the first test expects
// "42"), and a record holding another value is not taken as the entity's.
constexpr int64_t kShapeId = 42;

// A scheme "s1" of the heat-network library in a temporary directory, with the tables the test
// creates open.
class FakeDocument : public testing::FakeEntityDocument {
public:
    int64_t GetShapeID() const override { return kShapeId; }
    std::string GetLibraryName() const override { return library; }
    std::string GetSchemeName() const override { return "s1"; }
    // The trailing '/' lets path() append the scheme name directly, so every table file of the
    // test lies in the temporary directory.
    std::string GetSchemeDir() const override { return dir.path().string() + "/"; }
    std::string GetTemplateDir() const override { return dir.path().string() + "/tpl-"; }
    // Keyed by the same full name createTable stores under, so the entity code finds exactly the
    // tables a test created and gets null for any other.
    dbf::Table* FindOpenTable(const std::string& fullName) const override
    {
        const auto found = open.find(fullName);
        return found == open.end() ? nullptr : found->second.get();
    }
    uint8_t documentState() const override { return state; }
    // Pre-increments the mutable counter, so the first id handed out is 501 and each call gives a
    // new one even through the const interface.
    int64_t generateId() const override { return ++lastId; }

    // Creates and opens the scheme table of the suffix ("" is the entity table).
    dbf::Table& createTable(const std::string& suffix)
    {
        const std::string name = path(suffix);
        // An empty suffix selects the builtin "entity" schema; the schema lookup is dereferenced
        // unchecked, so the suffix must name a builtin schema. Creating the same suffix again
        // replaces and destroys the earlier table.
        open[name] = product::create_table(*schema::Schema::builtin().find(suffix.empty() ? "entity" : suffix), name);
        return *open[name];
    }
    // Uses at(), so asking for a table the test never created throws std::out_of_range instead of
    // returning null.
    dbf::Table& table(const std::string& suffix) { return *open.at(path(suffix)); }
    // No extension: with a directory "/tmp/x/" the bui table is "/tmp/x/s1bui", and RawDbf appends
    // ".dbf" itself.
    std::string path(const std::string& suffix) const { return GetSchemeDir() + "s1" + suffix; }

    tevra::testing::TempDir dir;
    // Starts as the heat-network library so records are written; a test switches it to show that
    // no tables are written for another library.
    std::string library = kHeatNetworkLibrary;
    uint8_t state = 0;
    mutable int64_t lastId = 500;
    // Owns the open tables; they close when the document is destroyed.
    std::map<std::string, std::unique_ptr<dbf::Table>> open;
};

// A building: its records are in `bui` and in the entity table.
class Building : public DEntity {
public:
    uint8_t kind() const override { return kKindConstruction; }
    // Geometry plays no part in record writing, so the bounds methods do nothing.
    void calcBounds() override {}
    void calcScreenBounds(const DShape& /*shape*/) override {}
    int32_t TipCode() const override { return 7; }
};

// What a recorded change keeps: the states in the order added.
class KeptChange : public RecordedChange {
public:
    // The states are kept in the order the entity adds them, so a test can replay them as redo or
    // undo.
    void addState(DRecordState state) override { states.push_back(std::move(state)); }
    std::vector<DRecordState> states;
};

// The fields of the records of a dBASE III file, read from its bytes: the header gives the
// record count (4..7), the header size (8..9) and the record size (10..11); 32-byte field
// descriptors follow from byte 32 up to the 0x0D mark, each with its name (0..10), type (11) and
// length (16). A record starts with its deletion flag.
class RawDbf {
public:
    explicit RawDbf(const std::string& path)
    {
        std::ifstream in(path + ".dbf", std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Offset 1, because byte 0 of every record is the deletion flag. With a first field of
        // length 10, that field sits at 1 and the next at 11.
        size_t offset = 1;
        // Stops at the 0x0D terminator or at the end of the bytes; a missing file leaves the bytes
        // empty and no fields, and records() then throws from at().
        for (size_t at = 32; at + 32 <= bytes_.size() && bytes_[at] != 0x0D; at += 32) {
            std::string name(reinterpret_cast<const char*>(&bytes_[at]), 11);
            // The 11 name bytes are cut at the first NUL, so "ENTITYID" is stored without its
            // padding.
            name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
            // The length byte is unsigned, so a field can be up to 255 bytes long.
            fields_[name] = {offset, bytes_[at + 16]};
            offset += bytes_[at + 16];
        }
    }
    // The record count is little-endian in bytes 4..7 and includes records marked deleted.
    int records() const { return static_cast<int>(word32(4)); }
    bool deleted(int record) const { return bytes_.at(start(record)) == '*'; }
    // The field's text with the blanks around it trimmed; the field name in upper case.
    std::string field(int record, const std::string& name) const
    {
        // at() throws for a name not in the header; names must be given as stored, in upper case.
        const auto& [offset, length] = fields_.at(name);
        std::string text(reinterpret_cast<const char*>(&bytes_.at(start(record) + offset)), length);
        const size_t first = text.find_first_not_of(' ');
        // "  42 " becomes "42"; a field of only blanks becomes empty.
        return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
    }

private:
    // Record numbers are 1-based: record 1 starts right after the header, record n at header size
    // + (n - 1) * record size.
    size_t start(int record) const { return word16(8) + static_cast<size_t>(record - 1) * word16(10); }
    // The bytes are unsigned char, so they widen to int before the shift and give a little-endian
    // 16-bit value.
    uint32_t word16(size_t at) const { return bytes_.at(at) | (bytes_.at(at + 1) << 8); }
    uint32_t word32(size_t at) const { return word16(at) | (word16(at + 2) << 16); }

    std::vector<unsigned char> bytes_;
    std::map<std::string, std::pair<size_t, unsigned char>> fields_;
};

class EntityRecordsAlone : public ::testing::Test {
protected:
    EntityRecordsAlone()
    {
        // Both tables exist before each test; the bui table is created first.
        document.createTable("bui");
        document.createTable("");
        building.params().EntityID = 1001;
        building.params().layer = 3;
        // The test expects this list index to be written as MEMORY 4, the 0-based index.
        building.setListIndex(5);
    }
    // Reads the file again on each call, so it shows whatever the table has written to disk by
    // then.
    RawDbf raw(const std::string& suffix) const { return RawDbf(document.path(suffix)); }

    FakeDocument document;
    Building building;
};

TEST_F(EntityRecordsAlone, NewRecordsCarryTheDocumentTheIdAndTheKindFields)
{
    // false is the add mode: a new record in each table, written with STATUS 1.
    ASSERT_TRUE(building.WriteRecords(document, false));

    const RawDbf buildings = raw("bui");
    ASSERT_EQ(buildings.records(), 1);
    EXPECT_EQ(buildings.field(1, "SHAPEID"), "42");
    EXPECT_EQ(buildings.field(1, "ENTITYID"), "1001");
    EXPECT_EQ(buildings.field(1, "STATUS"), "1") << "a record written in add mode";

    const RawDbf entities = raw("");
    ASSERT_EQ(entities.records(), 1);
    EXPECT_EQ(entities.field(1, "ENTITYID"), "1001");
    EXPECT_EQ(entities.field(1, "ENTITIES"), "6") << "the kind";
    EXPECT_EQ(entities.field(1, "LNUMBER"), "3");
    EXPECT_EQ(entities.field(1, "MEMORY"), "4") << "the 0-based index in the layer";
}

TEST_F(EntityRecordsAlone, RenewingKeepsOneRecordAndWritesNothingOutsideAHeatNetworkScheme)
{
    ASSERT_TRUE(building.WriteRecords(document, false));
    // true renews: the record found under the entity id is rewritten, and no second record is
    // appended.
    ASSERT_TRUE(building.WriteRecords(document, true));
    EXPECT_EQ(raw("bui").records(), 1) << "the record found is renewed, not added again";
    EXPECT_EQ(raw("").records(), 1);

    document.library = "OTHER.CML";
    Building other;
    other.params().EntityID = 2002;
    // With another library the entity has no table description, so there is nothing to write, and
    // that still counts as success.
    EXPECT_TRUE(other.WriteRecords(document, false)) << "no tables to write is no failure";
    EXPECT_EQ(raw("bui").records(), 1);
    EXPECT_EQ(other.TableDescription(document), nullptr);
}

TEST_F(EntityRecordsAlone, WrittenNumbersAreCutToTheFieldsDecimals)
{
    ASSERT_TRUE(building.WriteRecords(document, false));
    struct Case {
        const char* field;
        const char* value;
        const char* stored;
    };
    // S_SUM is N 9 1, ETA is N 3 0.
    for (const Case& c : {Case{"S_SUM", "123.456", "123.4"}, Case{"S_SUM", "7.99", "7.9"}, Case{"ETA", "12.9", "12"}}) {
        const storage::FieldWriteResult written =
            building.WriteField(document, true, &document.table("bui"), c.field, c.value);
        EXPECT_TRUE(written.ok()) << c.field << " " << c.value;
        EXPECT_EQ(raw("bui").field(1, c.field), c.stored) << c.field << " " << c.value;
        EXPECT_EQ(storage::TrimBlanks(building.ReadField(document, true, &document.table("bui"), c.field)), c.stored);
    }
}

TEST_F(EntityRecordsAlone, AFieldOrRecordThatIsNotThereIsSaidSo)
{
    Building unwritten;
    unwritten.params().EntityID = 3003;
    // The field exists but entity 3003 has no record, hence NoRecord.
    EXPECT_EQ(unwritten.WriteField(document, true, &document.table("bui"), "S_SUM", "1").status,
              storage::FieldWriteStatus::NoRecord);
    // An unknown field is reported as NoField even when there is no record; a null table reports
    // NoField as well.
    EXPECT_EQ(unwritten.WriteField(document, true, &document.table("bui"), "NO_FIELD", "1").status,
              storage::FieldWriteStatus::NoField);
    EXPECT_EQ(unwritten.WriteField(document, true, nullptr, "S_SUM", "1").status, storage::FieldWriteStatus::NoField);
    // Reading from a missing record gives an empty string, not an error.
    EXPECT_EQ(unwritten.ReadField(document, true, &document.table("bui"), "NAIM"), "");
}

TEST_F(EntityRecordsAlone, ARecordOfAnotherDocumentIsNotTheEntitys)
{
    ASSERT_TRUE(building.WriteRecords(document, false));
    ASSERT_TRUE(building.SeekRecord(document, &document.table("bui")));
    // SeekRecord left the table positioned on the entity's record, so this sets ShapeID on exactly
    // that record.
    ASSERT_TRUE(storage::SetFieldText(document.table("bui"), "ShapeID", "77").ok());
    EXPECT_FALSE(building.SeekRecord(document, &document.table("bui")));
    EXPECT_FALSE(building.HasAllRecords(document)) << "the bui record belongs to scheme 77";
    // The entity table has no ShapeID field, so there the record is still matched by the entity id
    // alone.
    EXPECT_TRUE(building.SeekRecord(document, &document.table(""))) << "the entity table has no ShapeID";
}

TEST_F(EntityRecordsAlone, StatusAndIdentifierChangeInEveryTable)
{
    ASSERT_TRUE(building.WriteRecords(document, false));
    EXPECT_TRUE(building.HasAllRecords(document));

    building.SetRecordsStatus(document, 0);
    EXPECT_EQ(raw("bui").field(1, "STATUS"), "0");
    EXPECT_EQ(raw("").field(1, "STATUS"), "0");

    // Changes the id held by the object and in both tables; HasAllRecords then finds every record
    // under 1500.
    building.ChangeEntityID(document, 1500);
    EXPECT_EQ(building.entityId(), 1500);
    EXPECT_EQ(raw("bui").field(1, "ENTITYID"), "1500");
    EXPECT_EQ(raw("").field(1, "ENTITYID"), "1500");
    EXPECT_TRUE(building.HasAllRecords(document));
}

TEST_F(EntityRecordsAlone, TheNameGoesIntoTheEntityTableAndIsReadFromTheKindTable)
{
    ASSERT_TRUE(building.WriteRecords(document, false));
    // The name goes into ADD1 of the entity table, while GetName below reads NAIM from the kind
    // table; the two are not kept in step.
    building.SetName(document, "K1-7", false);
    EXPECT_EQ(raw("").field(1, "ADD1"), "K1-7");

    ASSERT_TRUE(building.WriteField(document, true, &document.table("bui"), "NAIM", "B-12").ok());
    const std::string* name = building.GetName(document);
    ASSERT_NE(name, nullptr);
    // The returned name is padded to the field width, hence TrimBlanks.
    EXPECT_EQ(storage::TrimBlanks(*name), "B-12");
}

TEST_F(EntityRecordsAlone, RecordsAreCopiedUnderANewIdentifier)
{
    ASSERT_TRUE(building.WriteRecords(document, false));
    ASSERT_TRUE(building.WriteField(document, true, &document.table("bui"), "ADRESS", "Lenina 5").ok());
    const std::string dir = document.GetSchemeDir();

    // Source and target are the same scheme, so the copies are appended to the same tables as
    // record 2 under id 9009.
    ASSERT_TRUE(building.CopyRecords(document, 0, "s1", dir, "s1", dir, 9009));

    const RawDbf buildings = raw("bui");
    ASSERT_EQ(buildings.records(), 2);
    EXPECT_EQ(buildings.field(2, "ENTITYID"), "9009");
    EXPECT_EQ(buildings.field(2, "ADRESS"), "Lenina 5") << "the copy keeps the fields";
    // The copy gets STATUS 0 while every other field is taken from the source.
    EXPECT_EQ(buildings.field(2, "STATUS"), "0");
    EXPECT_EQ(buildings.field(1, "ENTITYID"), "1001") << "the source stays";
    EXPECT_EQ(raw("").field(2, "MEMORY"), "4");
}

TEST_F(EntityRecordsAlone, ADeletionKeepsEachStatusChangeWithTheChange)
{
    ASSERT_TRUE(building.WriteRecords(document, false));
    KeptChange change;
    building.SaveDeletionState(document, change, true);

    // One state per table: the bui table and the entity table.
    ASSERT_EQ(change.states.size(), 2u) << "one state per table";
    for (const DRecordState& state : change.states) {
        ASSERT_NE(state.table, nullptr);
        EXPECT_EQ(state.recordNumber, 1);
        // Redo writes the new value, undo the old one.
        ASSERT_TRUE(state.record.WriteValues(*state.table, false).ok());
    }
    EXPECT_EQ(raw("bui").field(1, "STATUS"), "3");
    EXPECT_EQ(raw("").field(1, "STATUS"), "3");
    for (const DRecordState& state : change.states)
        ASSERT_TRUE(state.record.WriteValues(*state.table, true).ok());
    EXPECT_EQ(raw("bui").field(1, "STATUS"), "1");
    EXPECT_EQ(raw("").field(1, "STATUS"), "1");
}

TEST_F(EntityRecordsAlone, CaptionLinesAreComputedFromTheRecord)
{
    ASSERT_TRUE(building.WriteRecords(document, false));
    ASSERT_TRUE(building.WriteField(document, true, &document.table("bui"), "NAIM", "B-12").ok());
    ASSERT_TRUE(building.WriteField(document, true, &document.table("bui"), "ETA", "9").ok());
    DResTextDescription description;
    description.table.prefixed = true;
    description.table.suffix = "bui";
    // Four expressions give three lines: the line of the empty-string expression is dropped, and
    // the one that does not parse is reported once.
    description.expressions = {"TRIM(NAIM)", "STR(ETA,3,0)", "NAIM +", "\"\""};

    ScriptedUiServices ui;
    // Installs the scripted UI for this scope, so messages are counted in shown() and no dialog
    // appears.
    ScopedUiServices installed(ui);
    std::vector<std::string> lines;
    ASSERT_TRUE(building.EvaluateCaptionLines(document, description, lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"B-12", "9", "   "})) << "an empty line is left out";
    EXPECT_EQ(ui.shown().size(), 1u) << "the expression that does not parse is reported";

    // While every caption is being renewed, parse errors are not reported, so the count stays at
    // 1.
    document.state = EntityDocument::kStateUpdatingCaptions;
    ASSERT_TRUE(building.EvaluateCaptionLines(document, description, lines));
    EXPECT_EQ(ui.shown().size(), 1u) << "no message while every caption is renewed";

    Building unwritten;
    unwritten.params().EntityID = 3003;
    lines = {"kept"};
    // Without a record the result is false, and the lines passed in stay exactly as they were.
    EXPECT_FALSE(unwritten.EvaluateCaptionLines(document, description, lines));
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});
}

} // namespace
} // namespace tevra::model
