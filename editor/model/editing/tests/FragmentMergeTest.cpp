// Inserting a fragment into a heat-network scheme with real tables: inserted twice, every merged
// entity has an identifier of its own in the drawing and in the tables and every object a name
// of its own; a cancelled insertion leaves the drawing and the table files untouched; one undo
// takes a merge back (Status 3, the fragment back on its layer) and redo does it again.
#include "editor/model/testsupport/FragmentTestSupport.h"

#include "editor/data/tables/RecordOperations.h"
#include "editor/model/objects/Construction.h"
#include "platform/ui/ScriptedUiServices.h"

#include <gtest/gtest.h>

#include <set>

namespace tevra::model::testing {
namespace {

// Key code used twice by insertAndMerge: through createKeyDown it drops the fragment that follows
// the mouse, and through editKeyDown it merges the dropped fragment.
constexpr int kKeyEnter = 13;

// Each test starts from a scheme with real network tables: two placed objects joined by one
// section, a body copied from those three, and an empty history. The counts the tests expect are
// the scheme's three entities plus the copies.
class FragmentMerge : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.createNetworkTables();
        shape = makeNetworkShape(host);
        host.owner.shape = shape.get();
        host.canvas = &canvas;
        // tableOf sends subtype 4 to the "tk" table and any other subtype to "pos". So the source,
        // placed with subtype 0, has its record in "pos", and the chamber, with subtype 4, has its
        // record in "tk".
        source = &placeObject(*shape, 0, {0, 0});
        chamber = &placeObject(*shape, 4, {40000, 40000});
        // The section runs from the source through two world points to the chamber. A null result
        // ends the test here, before any later code uses the pointer.
        pipe = drawSection(*shape, *source, {{20000, 0}, {40000, 0}}, *chamber);
        ASSERT_NE(pipe, nullptr);
        shape->RebuildIndexes();
        shape->UpdateVisible();
        // The three entities are selected only so ChosenBody copies them as the body. The
        // selection is cleared again and the history emptied, so setup leaves nothing selected and
        // no record, and tests such as the cancelled insertion can expect a count of 0.
        for (DEntity* entity :
             {static_cast<DEntity*>(source), static_cast<DEntity*>(chamber), static_cast<DEntity*>(pipe)})
            entity->SetSelected(*shape, true);
        // The clipboard of this scheme: its tables are the source of the copied records.
        sourceName = host.schemeDir() + "s1.wgrf";
        body = ChosenBody(*shape, sourceName);
        shape->ClearSelection();
        host.list.ClearAll(true);
    }
    void TearDown() override
    {
        // The history is cleared while the shape still exists, and only then is the shape reset.
        host.list.ClearAll(true);
        shape.reset();
        registerTestEntities();
    }

    // Reads the body as a fragment following the mouse, drops it at the world point and merges
    // every layer (Enter on the dropped fragment).
    DInsertedFragment& insertAndMerge(WorldPoint at)
    {
        // Every call reads the same body from its start, so two calls insert two separate copies
        // of the three entities.
        tevra::ByteReader in(body);
        DInsertedFragment* fragment = DInsertedFragment::CreateFromFragment(sourceName, *shape, in);
        const PixelPoint screen = shape->WorldToScreen(at);
        // The mouse move places the fragment at the screen point of `at`. Enter then drops it: the
        // creation slot is empty and the fragment sits on the insertions layer. The second Enter,
        // sent to the dropped fragment, merges it.
        fragment->createMouseMove(*shape, 0, screen.x, screen.y);
        fragment->createKeyDown(*shape, kKeyEnter, 0);
        EXPECT_EQ(shape->creation().entity(), nullptr);
        EXPECT_EQ(fragment->layerNumber(), kLayerInsertions);
        fragment->editKeyDown(*shape, kKeyEnter, 0);
        return *fragment;
    }

    // Null slots and entities flagged as removed are skipped. An undone merge leaves its entities
    // in the layer with kStateRemoved set, so a plain layer count would include them.
    std::vector<DEntity*> live(int layer) const
    {
        std::vector<DEntity*> entities;
        for (DEntity* entity : shape->layer(layer).entities())
            if (entity && !entity->testState(kStateRemoved))
                entities.push_back(entity);
        return entities;
    }

    // The trimmed field of the entity's record in the table of the suffix, "<no record>" when none.
    std::string field(const char* suffix, const DEntity& entity, const char* name)
    {
        dbf::Table& table = host.table(suffix);
        // SeekRecord positions the table on the entity's record. When no record is found, the
        // sentinel string turns the problem into a readable mismatch in EXPECT_EQ instead of a
        // read from the wrong record.
        if (!entity.SeekRecord(*shape, &table))
            return "<no record>";
        return storage::TrimmedField(table, name);
    }

    const char* tableOf(const DEntity& entity) const
    {
        if (entity.kind() == kKindPipe)
            return "uch";
        // The absolute value is taken, so subtype -4 also maps to "tk".
        return std::abs(entity.Subtype()) == 4 ? "tk" : "pos";
    }

    FragmentHost host;
    NullCanvas canvas;
    std::unique_ptr<DShape> shape;
    DObject* source = nullptr;
    DObject* chamber = nullptr;
    DPipe* pipe = nullptr;
    std::string sourceName;
    std::string body;
};

TEST_F(FragmentMerge, InsertingTwiceGivesEveryEntityItsOwnIdentifierRecordAndName)
{
    // Two drops at different points, each merged at once, put two copies of the body into the
    // scheme next to the originals.
    insertAndMerge({100000, 0});
    insertAndMerge({200000, 0});

    const std::vector<DEntity*> objects = live(kLayerObjects);
    const std::vector<DEntity*> pipes = live(kLayerPipes);
    // 2 scheme objects + 2 insertions × 2 objects = 6, and 1 scheme section + 2 inserted sections
    // = 3 pipes.
    ASSERT_EQ(objects.size(), 6u) << "two objects of the scheme and two of each insertion";
    ASSERT_EQ(pipes.size(), 3u);
    // Objects and pipes share one set of identifiers, so an identifier repeated across the two
    // layers also fails the test.
    std::set<int64_t> ids;
    for (const auto* list : {&objects, &pipes})
        for (const DEntity* entity : *list)
            EXPECT_TRUE(ids.insert(entity->entityId()).second) << "identifier " << entity->entityId() << " twice";

    // Each entity has its own record under its identifier, in use; the object names are unique.
    std::set<std::string> names;
    for (const auto* list : {&objects, &pipes})
        for (DEntity* entity : *list) {
            // Status "1" marks a record in use. The undo test below expects "3" on the same
            // records once the merge is taken back.
            EXPECT_EQ(field(tableOf(*entity), *entity, "Status"), "1") << entity->entityId();
            if (entity->kind() != kKindObject)
                continue;
            const std::string name = field(tableOf(*entity), *entity, "Naim");
            EXPECT_EQ(field("", *entity, "Add1"), name) << "the entity table names it the same";
            EXPECT_TRUE(names.insert(name).second) << "name " << name << " twice";
        }
    // One record per entity in each table: "pos" holds the source and its two copies, "tk" the
    // chamber and its two copies, and "uch" the section and its two copies, 3 in each.
    EXPECT_EQ(host.table("pos").record_count(), 3);
    EXPECT_EQ(host.table("tk").record_count(), 3);
    EXPECT_EQ(host.table("uch").record_count(), 3);

    // The merged section joins the merged objects, not those of the scheme.
    for (DEntity* merged : pipes) {
        // The scheme's own section is skipped. Every other section must start and end at copied
        // objects, and its first vertex must coincide with its start object's first vertex.
        if (merged == pipe)
            continue;
        auto* section = dynamic_cast<DPipe*>(merged);
        ASSERT_NE(section, nullptr);
        EXPECT_NE(section->startObject(), source);
        EXPECT_NE(section->endObject(), chamber);
        EXPECT_EQ(section->vertices().front(), section->startObject()->vertices().front());
    }
    EXPECT_TRUE(host.changed);
}

TEST_F(FragmentMerge, CancelledInsertionLeavesDrawingAndTablesUntouched)
{
    // Snapshots of the table file contents, the geometry and the entity count. After the right
    // button press on the fragment that follows the mouse, all three must compare equal.
    const std::map<std::string, std::string> tablesBefore = TableFiles(host.dir.path());
    const std::string drawingBefore = Geometry(*shape);
    const int32_t countBefore = shape->entityCount();

    tevra::ByteReader in(body);
    DInsertedFragment* fragment = DInsertedFragment::CreateFromFragment(sourceName, *shape, in);
    const PixelPoint screen = shape->WorldToScreen({100000, 0});
    fragment->createMouseMove(*shape, 0, screen.x, screen.y);
    fragment->createMouseDown(*shape, kButtonRight, kShiftRightButton, screen.x, screen.y);

    EXPECT_EQ(shape->creation().entity(), nullptr);
    EXPECT_EQ(shape->entityCount(), countBefore);
    EXPECT_EQ(Geometry(*shape), drawingBefore);
    // Nothing reached the history, and the table files stay byte for byte the same.
    EXPECT_EQ(host.list.Count(), 0);
    EXPECT_EQ(TableFiles(host.dir.path()), tablesBefore);
}

TEST_F(FragmentMerge, OneUndoTakesTheMergeBackAndRedoDoesItAgain)
{
    DInsertedFragment& fragment = insertAndMerge({100000, 0});
    std::vector<DEntity*> merged;
    // Removing the scheme's two objects from the list leaves exactly the two merged copies.
    for (DEntity* entity : live(kLayerObjects))
        if (entity != source && entity != chamber)
            merged.push_back(entity);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_TRUE(fragment.testState(kStateRemoved)) << "the merge removes the fragment";
    // 3 = the two merged objects + the merged section.
    EXPECT_EQ(shape->SelectedCount(), 3) << "the merged objects and section are selected";

    // After undo the copies stay in their layer with the removed flag set, and their records carry
    // Status "3" rather than being deleted.
    host.list.Undo();
    for (DEntity* entity : merged) {
        EXPECT_TRUE(entity->testState(kStateRemoved));
        EXPECT_EQ(field(tableOf(*entity), *entity, "Status"), "3");
    }
    EXPECT_FALSE(fragment.testState(kStateRemoved)) << "the fragment is back on its layer";

    // Redo clears the flag, sets Status back to "1" and removes the fragment again.
    host.list.Redo();
    for (DEntity* entity : merged) {
        EXPECT_FALSE(entity->testState(kStateRemoved));
        EXPECT_EQ(field(tableOf(*entity), *entity, "Status"), "1");
    }
    EXPECT_TRUE(fragment.testState(kStateRemoved));
}

TEST_F(FragmentMerge, ABuildingMergedWithoutSourceTablesBindsTheObjectsInsideUndoably)
{
    // Raw bytes of the "tk" table file, compared at the end with the file as it was when the
    // scheme was opened.
    const auto chambers = [&] {
        std::ifstream in(host.table("tk").file_name(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Nomer2 of the chamber's record holds the identifier of the building that binds it. It is
    // blank while the chamber is unbound.
    const auto boundTo = [&] {
        dbf::Table& table = host.table("tk");
        return chamber->SeekRecord(*shape, &table) ? storage::TrimmedField(table, "Nomer2")
                                                   : std::string("<no record>");
    };
    const std::string asOpened = chambers();
    ASSERT_EQ(boundTo(), "");

    // An imported drawing: a building round the chamber, with no tables of its own.
    auto drawing = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
    auto building = std::make_unique<DConstruction>();
    // The square spans 30000 to 50000 on both axes, so the chamber placed at (40000, 40000) lies
    // inside it.
    building->createFromParams(
        *drawing, makeParams(kKindConstruction, {{30000, 50000}, {50000, 50000}, {50000, 30000}, {30000, 30000}}));
    drawing->addEntity(std::move(building));
    DInsertedFragment* fragment = DInsertedFragment::CreateFromShape(*shape, std::move(drawing));
    ASSERT_NE(fragment, nullptr);
    fragment->Commit(*shape);
    shape->MergeFragment(*fragment, std::vector<bool>(kLayerCount, true));
    const std::vector<DEntity*> merged = live(kLayerConstructions);
    ASSERT_EQ(merged.size(), 1u);
    // The binding is expected to be the building's identifier written as decimal text.
    const std::string id = std::to_string(merged.front()->entityId());
    EXPECT_EQ(boundTo(), id) << "the merged building binds the chamber inside it";

    host.list.Undo();
    EXPECT_EQ(boundTo(), "") << "one undo takes the merge and its binding back";
    host.list.Redo();
    EXPECT_EQ(boundTo(), id);
    // Clearing with false rolls the history back, so the table file must return to its bytes as
    // opened.
    host.list.ClearAll(false);
    EXPECT_EQ(chambers(), asOpened) << "closing without saving leaves the chamber unbound";
}

TEST_F(FragmentMerge, AStoredSchemeReloadsItsDroppedFragmentWithSourceNameAndNestedBody)
{
    tevra::ByteReader in(body);
    DInsertedFragment* fragment = DInsertedFragment::CreateFromFragment(sourceName, *shape, in);
    const PixelPoint screen = shape->WorldToScreen({100000, 0});
    fragment->createMouseMove(*shape, 0, screen.x, screen.y);
    // The first fragment comes from the body and carries the source name. The second is built from
    // a shape and has none. Both stay on the insertions layer in that order.
    fragment->createKeyDown(*shape, kKeyEnter, 0);
    // A second one from an imported drawing: no source name.
    auto imported = makeNetworkShape(host);
    placeObject(*imported, 0, {5000, 5000});
    DInsertedFragment* fromImport = DInsertedFragment::CreateFromShape(*shape, std::move(imported));
    fromImport->Commit(*shape);

    tevra::ByteWriter out;
    // The scheme is saved, then read back with the same colours so geometry and bytes can be
    // compared.
    shape->saveToStream(out);
    tevra::ByteReader back(out.bytes());
    auto reloaded = DShape::CreateFromStream(host, testScreen(), back, shape->colors());
    const std::vector<DEntity*>& entries = reloaded->layer(kLayerInsertions).entities();
    ASSERT_EQ(entries.size(), 2u);
    auto* first = dynamic_cast<DInsertedFragment*>(entries[0]);
    auto* second = dynamic_cast<DInsertedFragment*>(entries[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->SourceName(), sourceName);
    EXPECT_EQ(second->SourceName(), "");
    EXPECT_EQ(first->vertices(), fragment->vertices());
    EXPECT_EQ(Geometry(*first->ownShape(), false), Geometry(*fragment->ownShape(), false))
        << "the nested body, dropped in place";
    EXPECT_EQ(Geometry(*second->ownShape(), false), Geometry(*fromImport->ownShape(), false));

    tevra::ByteWriter again;
    reloaded->saveToStream(again);
    // Saving the reloaded scheme must give exactly the bytes it was loaded from.
    EXPECT_EQ(again.bytes(), out.bytes()) << "written again to the same bytes";

    // A body cut inside the nested body is refused as a whole.
    const std::string cut = out.bytes().substr(0, out.bytes().size() - 20);
    tevra::ByteReader damaged(cut);
    EXPECT_THROW(DShape::CreateFromStream(host, testScreen(), damaged, shape->colors()), SilentAbort);
}

TEST_F(FragmentMerge, AnEmptyFragmentIsReportedAndInsertsNothing)
{
    // The scripted services record every message shown, and the scope installs them only for this
    // test.
    ScriptedUiServices ui;
    ScopedUiServices scope(ui);
    // With nothing selected, ChosenBody produces a body that holds no objects.
    shape->ClearSelection();
    const std::string empty = ChosenBody(*shape, host.schemeDir() + "empty.wgrf");
    tevra::ByteReader in(empty);
    // Creation throws, one message with this caption and text is recorded, and no fragment is left
    // in the creation slot.
    EXPECT_THROW(DInsertedFragment::CreateFromFragment("C:\\frag\\empty.wgrf", *shape, in), SilentAbort);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].caption, "Вставить фрагмент");
    EXPECT_EQ(ui.shown()[0].text, "Вставка невозможна.\r\nСхема <C:\\frag\\empty.wgrf> не содержит объектов");
    EXPECT_EQ(shape->creation().entity(), nullptr);
}

} // namespace
} // namespace tevra::model::testing
