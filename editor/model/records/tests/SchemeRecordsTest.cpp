// The document's operations on the scheme's tables, on real tables in a temporary directory:
// creating and renewing records, new identifiers, the entity table and the stored names, caption
// renewal and the order in which the layers are visited. The passes it runs through its tools
// (the status, the name check) are tried in editing/tests/SchemeRecordPassesTest.cpp.
#include "editor/model/testsupport/SchemeRecordsFixture.h"

#include "editor/model/core/CaptionDescription.h"
#include "editor/model/records/EntityTableUpdate.h"
#include "editor/model/document/Layer.h"
#include "editor/common/SilentAbort.h"
#include "editor/data/tableset/SchemeTableSet.h"
#include "platform/ui/ScriptedUiServices.h"

#include <gtest/gtest.h>

#include <set>

namespace tevra::model::testing {
namespace {

using SchemeRecords = SchemeRecordsOver<WindowlessTablesHost>;
using NameValidation = NameValidationOver<WindowlessTablesHost>;

// WriteAllRecords(false) appends one record per table for each entity with tables, filling it from
// the template's first record where one exists.
TEST_F(SchemeRecords, AddModeCreatesOneRecordPerTableFromTheTemplate)
{
    RecordObject& chamber = addObject(4);
    RecordObject& source = addObject(0);
    // This object gets no record anywhere, which is why the entity table ends up with three rows
    // rather than four.
    addObject(9); // a subtype without tables
    TestObject& building = addBuilding();
    TestPolyline& pipe = addPipe();
    for (const char* suffix : {"pos", "tk", "bui", "uch", ""})
        host.createTable(suffix);
    // Only "pos" has a template, so only the source's record takes template values; the chamber's
    // "tk" record gets just its keys.
    appendRow(host.createTemplate("pos"), "pos", {{"PRIZN_IST", "Основ."}, {"GEO_OTM", "12.5"}});

    shape->WriteAllRecords(false);

    dbf::Table& pos = host.table("pos");
    ASSERT_EQ(pos.record_count(), 1);
    EXPECT_EQ(fieldAt(pos, 1, "ShapeID"), shapeId());
    EXPECT_EQ(fieldAt(pos, 1, "EntityID"), id(source));
    EXPECT_EQ(fieldAt(pos, 1, "Status"), "1");
    EXPECT_EQ(fieldAt(pos, 1, "PRIZN_IST"), oemText("Основ.")) << "taken from the template's first record";
    // The template's "12.5" is stored with the field's two decimals.
    EXPECT_EQ(fieldAt(pos, 1, "GEO_OTM"), "12.50");
    EXPECT_EQ(fieldAt(host.table("tk"), 1, "EntityID"), id(chamber));

    dbf::Table& entities = host.table("");
    // Neither the subtype without tables nor the pipe gets an entity-table row.
    ASSERT_EQ(entities.record_count(), 3) << "the two objects with tables and the building";
    const struct {
        DEntity* entity;
        const char* kind;
        const char* layer;
    } expected[] = {{&chamber, "3", "6"}, {&source, "3", "6"}, {&building, "6", "7"}};
    for (int64_t row = 1; row <= 3; ++row) {
        const auto& e = expected[row - 1];
        EXPECT_EQ(fieldAt(entities, row, "EntityID"), id(*e.entity));
        EXPECT_EQ(fieldAt(entities, row, "Entities"), e.kind);
        EXPECT_EQ(fieldAt(entities, row, "LNumber"), e.layer);
        EXPECT_EQ(fieldAt(entities, row, "Memory"), std::to_string(e.entity->ListIndex()));
        EXPECT_EQ(fieldAt(entities, row, "Status"), "1");
    }
    // Memory holds the list index, and the source was the second object added to layer 6, so its
    // index is 1.
    EXPECT_EQ(fieldAt(entities, 2, "Memory"), "1") << "the second entry of the objects layer";
    EXPECT_EQ(fieldAt(host.table("bui"), 1, "EntityID"), id(building));

    dbf::Table& uch = host.table("uch");
    ASSERT_EQ(uch.record_count(), 1);
    EXPECT_EQ(fieldAt(uch, 1, "EntityID"), id(pipe));
    EXPECT_EQ(fieldAt(uch, 1, "Status"), "0") << "pipes are always written in update mode";
}

// When two records share an entity's identifier, update mode renews the first and marks the rest
// deleted, in the subtype table and the entity table alike.
TEST_F(SchemeRecords, UpdateModeKeepsTheFirstRecordAndDeletesDuplicates)
{
    RecordObject& source = addObject(0);
    dbf::Table& pos = host.createTable("pos");
    dbf::Table& entities = host.createTable("");
    for (const char* name : {"first", "second"})
        appendRow(pos, "pos", {{"SHAPEID", shapeId()}, {"ENTITYID", id(source)}, {"NAIM", name}, {"STATUS", "0"}});
    for (int copy = 0; copy < 2; ++copy)
        appendRow(entities, "", {{"ENTITYID", id(source)}, {"ENTITIES", "9"}, {"MEMORY", "99"}, {"STATUS", "0"}});

    // True selects update mode, so nothing is appended for records that already exist.
    shape->WriteAllRecords(true);

    ASSERT_EQ(pos.record_count(), 2) << "nothing appended";
    EXPECT_EQ(fieldAt(pos, 1, "NAIM"), "first");
    EXPECT_FALSE(deletedAt(pos, 1));
    EXPECT_EQ(fieldAt(pos, 1, "Status"), "0");
    EXPECT_TRUE(deletedAt(pos, 2));
    // The deleted duplicate gets Status 3 while the kept record's Status stays 0.
    EXPECT_EQ(fieldAt(pos, 2, "Status"), "3");

    ASSERT_EQ(entities.record_count(), 2);
    // The stale values 9 and 99 are overwritten by refilling the record from the entity.
    EXPECT_EQ(fieldAt(entities, 1, "Entities"), "3") << "the entity table's record is refilled";
    EXPECT_EQ(fieldAt(entities, 1, "Memory"), "0");
    EXPECT_EQ(fieldAt(entities, 1, "LNumber"), "6");
    EXPECT_FALSE(deletedAt(entities, 1));
    EXPECT_TRUE(deletedAt(entities, 2));
}

// RenewEntityIDs gives every entity a new identifier and rewrites that identifier into each table
// that holds its records.
TEST_F(SchemeRecords, RenewedIdentifiersReachTheRecords)
{
    RecordObject& source = addObject(0);
    TestObject& building = addBuilding();
    TestPolyline& line = add<TestPolyline>(makeParams(kKindPolyline, {{0, 0}, {10, 10}}), kKindPolyline);
    for (const char* suffix : {"pos", "bui", ""})
        host.createTable(suffix);
    shape->WriteAllRecords(false);
    const std::string oldSource = id(source);

    shape->RenewEntityIDs();

    // A set of three proves the three renewed identifiers are distinct, the polyline's included.
    std::set<int64_t> ids = {source.entityId(), building.entityId(), line.entityId()};
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_NE(id(source), oldSource);
    EXPECT_EQ(fieldAt(host.table("pos"), 1, "EntityID"), id(source));
    EXPECT_EQ(fieldAt(host.table(""), 1, "EntityID"), id(source));
    EXPECT_EQ(fieldAt(host.table(""), 2, "EntityID"), id(building));
    EXPECT_EQ(fieldAt(host.table("bui"), 1, "EntityID"), id(building));
    // The records are still found after renewal, so the seek uses the new identifier.
    EXPECT_TRUE(source.HasAllRecords(*shape));
}

// The fixture opens the tables, so UpdateEntityTable runs against the open entity table. The
// second run checks that only the name and list index are renewed, with no second append.
TEST_F(NameValidation, EntityTableGainsMissingRecordsOnce)
{
    // A source named only in its subtype table, a chamber with both records (its list index in
    // the entity table out of date), a building without any record.
    RecordObject& chamber = namedObject(4, "tk", "ТК-1");
    RecordObject& source = addObject(0);
    appendRow(host.table("pos"), "pos", {{"SHAPEID", shapeId()}, {"ENTITYID", id(source)}, {"NAIM", "Ист-1"}});
    TestObject& building = addBuilding();
    dbf::Table& entities = host.table("");
    EXPECT_EQ(entities.go(1), tevra::dbf::ErrorCode::Ok);
    // Makes the chamber's entity row hold a stale list index, so renewRecord has something to
    // correct.
    EXPECT_TRUE((storage::SetFieldText(entities, "Memory", "9")).ok());

    // The chamber's row is found and renewed. The source and the building have no row, so both
    // take the append path.
    UpdateEntityTable(*shape);

    ASSERT_EQ(entities.record_count(), 3);
    EXPECT_EQ(fieldAt(entities, 1, "Memory"), std::to_string(chamber.ListIndex()));
    EXPECT_EQ(fieldAt(entities, 1, "Add1"), oemText("ТК-1"));
    // The source has all its records: its new entity record is filled.
    EXPECT_EQ(fieldAt(entities, 2, "EntityID"), id(source));
    EXPECT_EQ(fieldAt(entities, 2, "Entities"), "3");
    EXPECT_EQ(fieldAt(entities, 2, "LNumber"), "6");
    // The source has its "pos" record and so all its records, which lets appendRecord go back to
    // the new row and fill it.
    EXPECT_EQ(fieldAt(entities, 2, "Memory"), std::to_string(source.ListIndex()));
    // The building has no bui record: only its identifier.
    EXPECT_EQ(fieldAt(entities, 3, "EntityID"), id(building));
    // The building has no "bui" record, so HasAllRecords is false and only EntityID is written;
    // Entities stays blank.
    EXPECT_EQ(fieldAt(entities, 3, "Entities"), "");

    // Run again after a rename: no new record, only the name and the list index renewed.
    dbf::Table& pos = host.table("pos");
    EXPECT_EQ(pos.go(1), tevra::dbf::ErrorCode::Ok);
    // Renames the source in its own table only. The next run must carry the new name into Add1,
    // because its trimmed text now differs.
    EXPECT_TRUE((storage::SetFieldText(pos, "NAIM", oemText("Ист-7"))).ok());
    UpdateEntityTable(*shape);
    ASSERT_EQ(entities.record_count(), 3);
    EXPECT_EQ(fieldAt(entities, 2, "Add1"), oemText("Ист-7"));
    // The building has no stored name, so renewRecord leaves its Add1 blank.
    EXPECT_EQ(fieldAt(entities, 3, "Add1"), "");
}

// Checks that the model's lookups return the same description objects as the window's table set
// built for the same library.
TEST(EntityTables, TheModelsDescriptionsAreTheWindowsTableSet)
{
    storage::SchemeTableSet set;
    storage::BuildTableDescriptions(set, kHeatNetworkLibrary, "s1", {12, 2, 3});
    // Subtypes run past the set's size, so the out-of-range null answer is checked as well.
    for (int subtype = 0; subtype < 14; ++subtype) {
        const auto at = static_cast<size_t>(subtype);
        EXPECT_EQ(ObjectSubtypeTables(subtype), at < set.SymbolTableLists.size() ? set.SymbolTableLists[at] : nullptr)
            << subtype;
    }
    for (int kind = 0; kind < 12; ++kind)
        if (kind != kKindProportionalConstruction) {
            EXPECT_EQ(KindTables(kind), storage::KindTables(set, kind)) << kind;
        }
    // Constructions keep their records in the tables of their construction symbol.
    EXPECT_EQ(KindTables(kKindProportionalConstruction), set.ConstructionTableLists[0]);
    // Equality with both construction lists means the two symbols share one description object.
    EXPECT_EQ(KindTables(kKindProportionalConstruction), set.ConstructionTableLists[1]);
}

// GetName answers from the table while the record can be found. Once it cannot, GetName answers
// the text it last read; an entity whose record was never found has no name at all.
TEST_F(NameValidation, StoredNameBridgesMissingRecords)
{
    RecordObject& named = namedObject(4, "tk", "ТК-3");
    RecordObject& unnamed = addObject(4);
    EXPECT_EQ(unnamed.GetName(*shape), nullptr) << "no record, no name ever read";
    // SetName with false does not create a stored name, so GetName stays null.
    unnamed.SetName(*shape, "X", false);
    EXPECT_EQ(unnamed.GetName(*shape), nullptr) << "SetName gives no stored name";

    ASSERT_NE(named.GetName(*shape), nullptr);
    EXPECT_EQ(host.table("tk").select_tag(""), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(host.table("tk").go(1), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(host.table("tk").set_deleted(true), tevra::dbf::ErrorCode::Ok);
    // The record is both deleted and given another identifier, so no seek can reach it again.
    EXPECT_TRUE((storage::SetFieldText(host.table("tk"), "EntityID", "1")).ok());
    ASSERT_NE(named.GetName(*shape), nullptr) << "the record is gone: the name read last time";
    EXPECT_EQ(storage::TrimBlanks(*named.GetName(*shape)), oemText("ТК-3"));

    // With another library, GetName returns the stored string itself, so writing through the
    // pointer changes what later calls return.
    host.library = "PLAN.CML";
    *named.GetName(*shape) = "kept";
    EXPECT_EQ(*named.GetName(*shape), "kept") << "other libraries answer the stored name";
}

// Default names are prefixes that MakeUniqueObjectNameIn completes; kinds without a name table get
// an empty prefix.
TEST_F(SchemeRecords, DefaultObjectNames)
{
    RecordObject& chamber = addObject(-4);
    RecordObject& source = addObject(0);
    TestObject& building = addBuilding();
    DEntityParams proportional = makeParams(kKindProportionalConstruction, {{0, 0}});
    // This byte is the 2 that appears in the expected "К2-" prefix.
    proportional.perKindByte = 2;
    TestObject& construction = add<TestObject>(proportional, kKindProportionalConstruction);
    TestPolyline& line = add<TestPolyline>(makeParams(kKindPolyline, {{0, 0}, {10, 10}}), kKindPolyline);

    EXPECT_EQ(shape->DefaultObjectName(chamber), oemText("ТК-")) << "the absolute subtype";
    EXPECT_EQ(shape->DefaultObjectName(source), oemText("Ист-"));
    EXPECT_EQ(shape->DefaultObjectName(building), oemText("Дом-"));
    EXPECT_EQ(shape->DefaultObjectName(construction), oemText("К2-"));
    EXPECT_EQ(shape->DefaultObjectName(line), "");
}

// WriteField cuts a number to the field's decimals rather than rounding, and treats a missing
// field or null table as nothing to write.
TEST_F(SchemeRecords, WrittenNumbersAreCutToTheFieldsDecimals)
{
    RecordObject& source = addObject(0);
    dbf::Table& pos = host.createTable("pos");
    appendRow(pos, "pos", {{"SHAPEID", shapeId()}, {"ENTITYID", id(source)}});
    EXPECT_TRUE((source.WriteField(*shape, true, &pos, "GEO_OTM", "12.3456")).ok());
    EXPECT_TRUE((source.WriteField(*shape, true, &pos, "DK1", "12.3456")).ok());
    // An unknown field name and a null table both report success with nothing written.
    EXPECT_TRUE((source.WriteField(*shape, true, &pos, "NoSuchField", "1")).ok());
    EXPECT_TRUE((source.WriteField(*shape, true, nullptr, "GEO_OTM", "1")).ok());
    EXPECT_EQ(fieldAt(pos, 1, "GEO_OTM"), "12.34") << "cut, not rounded";
    EXPECT_EQ(fieldAt(pos, 1, "DK1"), "12");
    // ReadField returns the stored text as it is, padded to the field's width.
    EXPECT_EQ(source.ReadField(*shape, true, &pos, "GEO_OTM"), "   12.34");
}

// A fill that throws for one table is reported once and does not stop the entity's other tables
// from being written, nor WriteRecords from answering true.
TEST_F(SchemeRecords, FillErrorIsReportedAndTheNextTableWritten)
{
    class FailingSource : public RecordObject {
    public:
        FailingSource() : RecordObject(0) {}
        void FillRecord(EntityDocument& document, dbf::Table& table, const std::string& suffix) override
        {
            if (suffix == "pos")
                throw std::runtime_error("field missing");
            RecordObject::FillRecord(document, table, suffix);
        }
    };
    add<FailingSource>(makeParams(kKindObject, {{0, 0}}));
    host.createTable("pos");
    host.createTable("");
    ScriptedUiServices ui;
    ScopedUiServices scope(ui);

    EXPECT_TRUE(shape->layer(6).entities().front()->WriteRecords(*shape, false));

    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].caption, "Нарушение структуры базы данных");
    EXPECT_EQ(ui.shown()[0].text, "База данных <pos> - (добавление параметров)");
    EXPECT_EQ(ui.shown()[0].kind, MessageKind::Error);
    // The "pos" record was appended before its fill threw, so it stays.
    EXPECT_EQ(host.table("pos").record_count(), 1);
    EXPECT_EQ(host.table("").record_count(), 1);
}

// A source with the caption expressions of a heat source: its name, a head line, a line that
// comes out blank, and an expression naming a field the table lacks.
DResTextDescription sourceCaption()
{
    DResTextDescription description;
    description.table = {true, "pos"};
    // Gives one line per expression: the name, the formatted height, the IIF that yields blanks,
    // and an expression naming an absent field.
    description.expressions = {"NAIM", oemText("\"Нг=\"+STR(GEO_OTM,6,1)"), "IIF(GEO_OTM>100,\"big\",\"  \")",
                               "NO_FIELD+1"};
    return description;
}

TEST_F(SchemeRecords, CaptionLinesFromTheRecord)
{
    RecordObject& source = addObject(0);
    RecordObject& unrecorded = addObject(0);
    dbf::Table& pos = host.createTable("pos");
    appendRow(pos, "pos", {{"SHAPEID", shapeId()}, {"ENTITYID", id(source)}, {"NAIM", "Ист-1"}, {"GEO_OTM", "12.46"}});
    ScriptedUiServices ui;
    ScopedUiServices scope(ui);

    std::vector<std::string> lines = {"old"};
    // Without a record there is nothing to evaluate: false is returned and the caller's lines are
    // left as they were.
    EXPECT_FALSE(unrecorded.EvaluateCaptionLines(*shape, sourceCaption(), lines));
    EXPECT_EQ(lines, std::vector<std::string>{"old"}) << "no record: the lines stay";

    ASSERT_TRUE(source.EvaluateCaptionLines(*shape, sourceCaption(), lines));
    // The failing fourth expression produces no line but one message. STR(12.46,6,1) gives "
    // 12.5", six characters wide.
    EXPECT_EQ(lines, (std::vector<std::string>{ansi("Ист-1"), ansi("Нг=  12.5"), "   "}));
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].caption, "Создание надписи над объектом");
    EXPECT_EQ(ui.shown()[0].text, "Добавление объекта: надпись не формируется.\n\r"
                                  "Ошибка в выражении для надписи над объектом.\n\rNO_FIELD+1");

    // In the captions-renewal state the same bad expression is evaluated without a message, so a
    // full renewal does not show one per object.
    shape->setDocumentState(DShape::kStateUpdatingCaptions);
    ASSERT_TRUE(source.EvaluateCaptionLines(*shape, sourceCaption(), lines));
    EXPECT_EQ(ui.shown().size(), 1u) << "no message while every caption is renewed";
    EXPECT_EQ(lines.back(), "   ");
}

// An entity that logs the record operations the document runs on it.
class LoggingEntity : public TestObject {
public:
    // The log is shared with the test, so it must outlive every entity made with it.
    LoggingEntity(uint8_t kind, std::vector<std::string>& log) : TestObject(kind), log_(log) {}
    // Logs the layer number and the mode instead of touching any table, so only the visiting order
    // is tested.
    bool WriteRecords(EntityDocument&, bool update) override
    {
        log_.push_back("write " + std::to_string(layerNumber()) + (update ? " update" : " add"));
        return true;
    }
    void UpdateOwnerLink(DShape&) override { log_.push_back("owner " + std::to_string(layerNumber())); }
    void SyncFromRecord(EntityDocument&) override { log_.push_back("sync " + std::to_string(layerNumber())); }

private:
    std::vector<std::string>& log_;
};

TEST_F(SchemeRecords, LayersAreVisitedInTheirOrder)
{
    std::vector<std::string> log;
    // The objects are added out of layer order, so any order in the log comes from the document,
    // not from insertion.
    const int layers[] = {7, 6, 4, 3, 12, 1};
    for (int layer : layers) {
        DEntityParams params = makeParams(kKindObject, {{0, 0}});
        params.layer = static_cast<uint8_t>(layer);
        add<LoggingEntity>(params, kKindObject, log);
    }
    DEntityParams inLine = makeParams(kKindInLineObject, {{0, 0}});
    auto valve = makeEntity<LoggingEntity>(*shape, inLine, kKindInLineObject, log);
    // Layer 5 holds only the raw pointer while the test owns the valve.
    shape->layer(5).AddEntity(valve.get());

    shape->WriteAllRecords(false);
    // Add-mode writes run over layers 1, 3, 6, 7 and 12 in ascending order. Layer 4 follows in
    // update mode, then the owner links of layers 4 and 6; the valve on layer 5 is not written.
    EXPECT_EQ(log, (std::vector<std::string>{"write 1 add", "write 3 add", "write 6 add", "write 7 add", "write 12 add",
                                             "write 4 update", "owner 4", "owner 6"}));
    log.clear();
    shape->RefreshRecordStates();
    // Record states are refreshed only for layers 4 to 7.
    EXPECT_EQ(log, (std::vector<std::string>{"sync 4", "sync 5", "sync 6", "sync 7"}));
    log.clear();
    RefreshInLineObjectStates(*shape);
    // Only the in-line objects' layer is synced.
    EXPECT_EQ(log, (std::vector<std::string>{"sync 5"}));
    // Empties the entry that points at the test-owned valve before the valve is destroyed at the
    // end of the test.
    shape->layer(5).EmptyEntry(0);
}

// An object whose caption renewal makes a new caption object, renews the old one in place, or
// fails; it notes the document state it ran in.
class CaptionedObject : public TestObject {
public:
    // The three outcomes UpdateCaptions must handle: a replacement caption object, a renewal in
    // place, or an exception.
    enum class Renewal { NewObject, InPlace, Fails };
    CaptionedObject(Renewal renewal, std::vector<int>& states)
        : TestObject(kKindObject), renewal_(renewal), states_(states)
    {}
    // Records the document state first, so the test can check which state every renewal ran in.
    bool UpdateCaption(EntityDocument& document) override
    {
        DShape& shape = ShapeOf(document);
        states_.push_back(shape.documentState());
        if (renewal_ == Renewal::Fails)
            throw std::runtime_error("caption failed");
        if (renewal_ == Renewal::InPlace)
            return true;
        // The replacement caption is placed on layer 10 like the old ones. It is not added to the
        // layer here; the document has to give it an entry.
        auto caption = makeEntity<TestText>(shape, makeParams(kKindText, {{0, 8000}}));
        caption->params().layer = 10;
        setCaption(std::move(caption));
        return true;
    }

private:
    Renewal renewal_;
    std::vector<int>& states_;
};

// A replacement caption must take its old caption's layer entry, list index and bound record,
// while an owner that had no caption gets its new one appended.
TEST_F(SchemeRecords, NewCaptionsTakeTheOldEntries)
{
    std::vector<int> states;
    using Renewal = CaptionedObject::Renewal;
    auto& withCaption = add<CaptionedObject>(makeParams(kKindObject, {{0, 0}}), Renewal::NewObject, states);
    auto& withoutCaption = add<CaptionedObject>(makeParams(kKindObject, {{0, 0}}), Renewal::NewObject, states);
    auto& inPlace = add<CaptionedObject>(makeParams(kKindObject, {{0, 0}}), Renewal::InPlace, states);
    DLayer& captions = shape->layer(10);
    for (CaptionedObject* owner : {&withCaption, &inPlace}) {
        auto caption = makeEntity<TestText>(*shape, makeParams(kKindText, {{0, 8000}}));
        caption->params().layer = 10;
        captions.AddEntity(caption.get());
        owner->setCaption(std::move(caption));
    }
    const DEntity* unchanged = inPlace.caption();
    // Reindexes after the captions are added straight into the layer, so UpdateCaptions can find
    // each old caption's entry.
    shape->RebuildIndexes();

    shape->UpdateCaptions();

    // All three renewals ran in state 5, and the state is back to 0 once UpdateCaptions returns.
    EXPECT_EQ(states, (std::vector<int>{5, 5, 5}));
    EXPECT_EQ(shape->documentState(), 0);
    ASSERT_EQ(captions.Count(), 3);
    // The new caption sits in entry 0, which the replaced caption occupied.
    EXPECT_EQ(captions.entities()[0], withCaption.caption()) << "in the old caption's entry";
    EXPECT_EQ(captions.entities()[0]->ListIndex(), 0);
    EXPECT_NE(captions.entities()[0]->boundRecord(), nullptr) << "with the old bound record";
    EXPECT_EQ(captions.entities()[1], unchanged);
    EXPECT_EQ(captions.entities()[2], withoutCaption.caption()) << "appended";
}

// Checks that a failing renewal leaves the document in state 0, whether the error comes from the
// entity or from the document itself.
TEST_F(SchemeRecords, CaptionRenewalFailures)
{
    std::vector<int> states;
    using Renewal = CaptionedObject::Renewal;
    add<CaptionedObject>(makeParams(kKindObject, {{0, 0}}), Renewal::Fails, states);
    // The entity's exception passes through unchanged rather than being caught.
    EXPECT_THROW(shape->UpdateCaptions(), std::runtime_error);
    EXPECT_EQ(shape->documentState(), 0) << "the state is reset when an error passes";

    auto other = DShape::Create(host, testScreen(), {}, builtInShapeColors(0));
    auto owner = makeEntity<CaptionedObject>(*other, makeParams(kKindObject, {{0, 0}}), Renewal::NewObject, states);
    // The caption is never added to its layer, so the document cannot find an entry for the
    // replacement and aborts with a message.
    owner->setCaption(makeEntity<TestText>(*other, makeParams(kKindText, {{0, 8000}}))); // not in its layer
    other->addEntity(std::move(owner));
    try {
        other->UpdateCaptions();
        FAIL() << "a caption missing from its layer must abort";
    } catch (const SilentAbort& abort) {
        // Exactly this text is expected as the abort's message.
        EXPECT_STREQ(abort.what(), "Ошибка в процессе обмена текстовой информации");
    }
    EXPECT_EQ(other->documentState(), 0);
}

} // namespace
} // namespace tevra::model::testing
