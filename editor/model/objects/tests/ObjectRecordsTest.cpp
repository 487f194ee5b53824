// The records of objects and objects on pipes on real tables made from the product schema: a new
// source's unique name, ground level and entity-table record; the numbering and pipe data of
// valves on a section; the valve state read back from the record.
#include "editor/model/testsupport/ObjectScheme.h"
#include "editor/model/testsupport/RecordTestEntities.h"

#include "platform/codepage/CodePage.h"

#include <gtest/gtest.h>

namespace tevra::model::testing {
namespace {

// Test strings are converted to the OEM code page so they can be compared with what the tables
// store.
std::string oem(const std::string& utf8)
{
    return fromUtf8(CodePage::Oem866, utf8);
}

// A heat-network window with the test symbols and a configured ground level.
class ObjectTablesHost : public SymbolHost<CaptionTablesHost> {
public:
    // The override returns this member, so a test can reset it to act as if no ground level were
    // configured.
    std::optional<std::string> groundLevelDefault() const override { return groundLevel; }
    std::optional<std::string> groundLevel = "123.5";
};

// A building with its own type code, hit within 5 pixels of its vertex.
class RecordConstruction : public TestObject {
public:
    RecordConstruction() : TestObject(kKindConstruction) {}
    // Tip 42 is what the owner-link test expects to find in Tip2.
    int32_t TipCode() const override { return 42; }
};

class ObjectRecords : public ::testing::Test {
protected:
    // Object classes are registered before the shape is made. TearDown puts the test entity
    // registration back after each test.
    void SetUp() override
    {
        registerObjectClasses();
        shape = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
    }
    void TearDown() override { registerTestEntities(); }

    DObject& addObject(int8_t subtype, WorldPoint at)
    {
        DEntity& added = shape->addEntity(makeObject(*shape, subtype, at));
        // The cast relies on makeObject producing a DObject.
        return static_cast<DObject&>(added);
    }
    DPolyline& addSection()
    {
        // The section is a single segment 40000 long along the x axis.
        auto line = makePolyline<DPolyline>(*shape, makeParams(kKindPolyline, {{0, 0}, {40000, 0}}));
        return static_cast<DPolyline&>(shape->addEntity(std::move(line)));
    }
    std::string shapeId() const { return std::to_string(shape->GetShapeID()); }
    static std::string id(const DEntity& entity) { return std::to_string(entity.entityId()); }

    ObjectTablesHost host;
    std::unique_ptr<DShape> shape;
};

TEST_F(ObjectRecords, NewSourceGetsItsTipAUniqueNameTheGroundLevelAndAnEntityRecord)
{
    dbf::Table& pos = host.createTable("pos");
    // The table created under an empty name is the entity table the test checks below.
    dbf::Table& entities = host.createTable("");
    // "Ист-1" is taken by another source already.
    appendRow(entities, "", {{"EntityID", "77"}, {"Entities", "3"}, {"Add1", "Ист-1"}});
    DObject& source = addObject(0, {1000, 1000});

    EXPECT_TRUE(source.WriteRecords(*shape, false));

    ASSERT_EQ(pos.record_count(), 1);
    EXPECT_EQ(fieldAt(pos, 1, "EntityID"), id(source));
    EXPECT_EQ(fieldAt(pos, 1, "Tip"), "34");
    EXPECT_EQ(fieldAt(pos, 1, "Naim"), oem("Ист-2"));
    // The configured "123.5" is stored with two decimals.
    EXPECT_EQ(fieldAt(pos, 1, "Geo_Otm"), "123.50");
    ASSERT_EQ(entities.record_count(), 2);
    EXPECT_EQ(fieldAt(entities, 2, "EntityID"), id(source));
    EXPECT_EQ(fieldAt(entities, 2, "Entities"), "3");
    EXPECT_EQ(fieldAt(entities, 2, "LNumber"), "6");
    EXPECT_EQ(fieldAt(entities, 2, "Subtype1"), "0");
    EXPECT_EQ(fieldAt(entities, 2, "Add1"), oem("Ист-2")) << "the name just written into pos";
    EXPECT_EQ(fieldAt(entities, 2, "Status"), "1");
}

TEST_F(ObjectRecords, WithoutAConfiguredGroundLevelTheTemplatesValueStays)
{
    // With no configured level, the template's 12.5 is kept and stored as "12.50".
    host.groundLevel.reset();
    dbf::Table& pos = host.createTable("pos");
    appendRow(host.createTemplate("pos"), "pos", {{"GEO_OTM", "12.5"}});
    addObject(0, {1000, 1000}).WriteRecords(*shape, false);
    EXPECT_EQ(fieldAt(pos, 1, "Geo_Otm"), "12.50");
}

// Valves on one section are numbered per pipe in order. The first gets F 1 and B 2, the second
// gets 3 and 4, and the subtype -9 object between them is skipped. Both diameter fields of each
// pipe come from the section's uch record.
TEST_F(ObjectRecords, SecondValveOfASectionIsNumberedThreeAndFourAndTakesThePipesDiameters)
{
    dbf::Table& zad = host.createTable("zad");
    host.createTable("");
    dbf::Table& uch = host.createTable("uch");
    DPolyline& section = addSection();
    appendRow(uch, "uch", {{"ShapeID", shapeId()}, {"EntityID", id(section)}, {"F_Diam", "200"}, {"B_Diam", "150"}});
    DInLineObject& first = putOnPolyline(*shape, section, -kValve, {0, 0.3f});
    // This object sits between the two valves but must not shift their numbering.
    putOnPolyline(*shape, section, -9, {0, 0.5f}); // a compensator between them does not count
    DInLineObject& second = putOnPolyline(*shape, section, -kValve, {0, 0.7f});

    ASSERT_TRUE(first.WriteRecords(*shape, false));
    ASSERT_TRUE(second.WriteRecords(*shape, false));

    ASSERT_EQ(zad.record_count(), 2);
    EXPECT_EQ(fieldAt(zad, 1, "F_NAIM"), "1");
    EXPECT_EQ(fieldAt(zad, 1, "B_NAIM"), "2");
    EXPECT_EQ(fieldAt(zad, 2, "EntityID"), id(second));
    EXPECT_EQ(fieldAt(zad, 2, "F_NAIM"), "3");
    EXPECT_EQ(fieldAt(zad, 2, "B_NAIM"), "4");
    EXPECT_EQ(fieldAt(zad, 2, "Tip"), "46");
    EXPECT_EQ(fieldAt(zad, 2, "Tip2"), "18");
    EXPECT_EQ(fieldAt(zad, 2, "Nomer2"), id(section));
    EXPECT_EQ(fieldAt(zad, 2, "F_DIAM"), "200");
    EXPECT_EQ(fieldAt(zad, 2, "F_DIAM_TR"), "200");
    EXPECT_EQ(fieldAt(zad, 2, "B_DIAM"), "150");
    EXPECT_EQ(fieldAt(zad, 2, "B_DIAM_TR"), "150");
}

// Only the exact open text counts as open. A return field of "xyz" gives kReturnClosed. When a
// record exists it overrides perKindByte, as the both-open case stored as 3 shows. Without a
// record, the stored state and its colour are kept.
TEST_F(ObjectRecords, ValveStateComesFromTheRecordAndShowsByColour)
{
    dbf::Table& zad = host.createTable("zad");
    DPolyline& section = addSection();
    const std::string open = oem("Открыта");
    const std::string closed = oem("Закрыта");
    const struct {
        const char* name;
        bool record;
        std::string supply, returnLine;
        uint8_t storedState;
        uint8_t state;
        Colour colour;
    } cases[] = {
        {"supply open, return anything else", true, open, "xyz", 0, kReturnClosed, 0x00FFFF},
        {"both open", true, open, open, 3, 0, 0xFFFFFF},
        {"both closed", true, closed, closed, 0, 3, 0x000000},
        {"supply closed", true, closed, open, 0, kSupplyClosed, 0xFF00FF},
        {"no record: the stored state shows", false, "", "", kSupplyClosed, kSupplyClosed, 0xFF00FF},
    };
    for (const auto& c : cases) {
        // Each case puts a new valve on the same section, and its record is found by its own
        // EntityID among those appended to zad.
        DInLineObject& valve = putOnPolyline(*shape, section, -kValve, {0, 0.5f});
        valve.params().perKindByte = c.storedState;
        if (c.record) {
            dbf::Table& table = zad;
            EXPECT_EQ(table.append_blank(), tevra::dbf::ErrorCode::Ok);
            EXPECT_TRUE((storage::SetFieldText(table, "ShapeID", shapeId())).ok());
            EXPECT_TRUE((storage::SetFieldText(table, "EntityID", id(valve))).ok());
            EXPECT_TRUE((storage::SetFieldText(table, "F_POLOG", c.supply)).ok());
            EXPECT_TRUE((storage::SetFieldText(table, "B_POLOG", c.returnLine)).ok());
            // The table is released before SyncFromRecord reads it.
            table.unlock();
        }
        valve.SyncFromRecord(*shape);
        EXPECT_EQ(valve.params().perKindByte, c.state) << c.name;
        EXPECT_EQ(valve.params().fillColour, c.colour) << c.name;
    }
}

// The inside object stands at the building's vertex and gets Tip2 42 and Nomer2 set to the
// building's id. The outside object's stale link is cleared. The subtype 8 object is written
// without a link.
TEST_F(ObjectRecords, OwnerLinkNamesTheContainingConstructionOrNothing)
{
    dbf::Table& pos = host.createTable("pos");
    auto building = makeEntity<RecordConstruction>(*shape, makeParams(kKindConstruction, {{1000, 1000}}));
    const DEntity& container = shape->addEntity(std::move(building));
    DObject& inside = addObject(0, {1000, 1000});
    DObject& outside = addObject(0, {90000, 90000});
    DObject& valveHouse = addObject(8, {1000, 1000}); // no owner link in its table
    for (DObject* object : {&inside, &outside, &valveHouse})
        object->WriteRecords(*shape, false);
    // A stale link of the outside object, to be emptied.
    EXPECT_EQ(pos.select_tag(""), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(pos.go(2), tevra::dbf::ErrorCode::Ok);
    EXPECT_TRUE((storage::SetFieldText(pos, "Tip2", "99")).ok());
    pos.unlock();

    inside.UpdateOwnerLink(*shape);
    outside.UpdateOwnerLink(*shape);
    EXPECT_EQ(fieldAt(pos, 1, "Tip2"), "42");
    EXPECT_EQ(fieldAt(pos, 1, "Nomer2"), id(container));
    EXPECT_EQ(fieldAt(pos, 2, "Tip2"), "") << "outside every construction the link is emptied";
    EXPECT_EQ(fieldAt(pos, 2, "Nomer2"), "");
}

TEST_F(ObjectRecords, OtherLibrariesWriteNothing)
{
    // With another library, WriteRecords still reports success but appends no record.
    host.library = "OTHER.CML";
    dbf::Table& pos = host.createTable("pos");
    EXPECT_TRUE(addObject(0, {1000, 1000}).WriteRecords(*shape, false));
    EXPECT_EQ(pos.record_count(), 0);
}

} // namespace
} // namespace tevra::model::testing
