// The object search on a real entity table (made from the product schema) beside an editor
// window's scheme: two objects of one name found one after the other, then "Поиск завершен";
// stale records passed over; a kind search with its prefix key; the messages; and the centre a
// pipe section gets.
#include "editor/app/search/EntityCentre.h"
#include "editor/app/search/ObjectSearch.h"

#include "editor/app/main/tests/AppTestSupport.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/objects/Object.h"
#include "editor/model/objects/Pipe.h"
#include "editor/model/document/SelectedShape.h"
#include "platform/codepage/CodePage.h"
#include "product/tablewriter/schema_table.h"
#include "product/schemalib/schema.h"

#include <QAction>
#include <QMenu>
#include <QSlider>

namespace tevra::app {
namespace {

using namespace tevra::model;

// Each test gets a scheme window, a real entity table made from the built-in "entity" layout, and
// a search that reads both through Host.
class ObjectSearchTest : public testing::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        editor = addSchemeWindow(false);
        const schema::Table& layout = *schema::Schema::builtin().find("entity");
        table = product::create_table(layout, (dir.path() / "s1").string());
        host = std::make_unique<Host>(*this);
        // The search is declared after the host and holds a reference to it, so it is destroyed
        // first.
        search = std::make_unique<ObjectSearch>(*host);
        // The window shows its search items once its entity table is open.
        editor->ShowSearchMenu();
        // Host hands this action to the search as its continue item, so the tests read the search
        // state from it.
        continueItem = editor->menuItem("mnSearchContinue");
    }

    // An object placed through the model and its entity record (name in UTF-8).
    DObject& addObject(int8_t subtype, WorldPoint at, const std::string& name, bool record = true)
    {
        DShape& shape = editor->Shape();
        auto object = std::make_unique<DObject>();
        object->setSymbol(subtype, 0.0f);
        // The object gets a fresh identifier from the shape. The record stores that identifier
        // with the list index, which is what showCurrentRecord checks.
        DEntityParams params = testing::polylineParams(kKindObject, {at}, 0x000080);
        params.EntityID = shape.generateId();
        object->createFromParams(shape, params);
        object->calcScreenBounds(shape);
        // The reference is taken before the move, because after the move the pointer is empty and
        // the shape owns the object.
        DObject& placed = *object;
        shape.addEntity(std::move(object));
        shape.RebuildIndexes();
        // With `record` false the object has no row. Tests then write their own rows, or need
        // none, as for the centres.
        if (record)
            addRecord(std::to_string(placed.entityId()), kKindObject, subtype, kLayerObjects, placed.ListIndex(), name);
        return placed;
    }
    void addRecord(const std::string& id, int kind, int subtype, int layer, int memory, const std::string& name)
    {
        const schema::Table& layout = *schema::Schema::builtin().find("entity");
        // Every field is written as text. Fields left out, such as a missing identifier, later
        // read as 0.
        product::append_record(*table, layout,
                               {{"ENTITYID", id},
                                {"ENTITIES", std::to_string(kind)},
                                {"SUBTYPE1", std::to_string(subtype)},
                                {"LNUMBER", std::to_string(layer)},
                                {"MEMORY", std::to_string(memory)},
                                {"ADD1", name}},
                               false, "search row");
    }
    // The scroll bar values stand for the view position after centring.
    int horizontal() const { return editor->frmPaint()->scbrHorz()->value(); }
    int vertical() const { return editor->frmPaint()->scbrVert()->value(); }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const ShownMessage& shown : ui.shown())
            texts.push_back(shown.text);
        return texts;
    }

    // Records each entity that reaches centring. Stale records are rejected before this point, so
    // the list counts only shown entities.
    class Host : public SearchHost {
    public:
        explicit Host(ObjectSearchTest& test) : test_(test) {}
        dbf::Table* EntityTable() override { return test_.table.get(); }
        DShape& Document() override { return test_.editor->Shape(); }
        bool CentreEntity(DEntity& entity) override
        {
            centred.push_back(&entity);
            return test_.editor->CentreEntity(entity);
        }
        QAction* ContinueItem() override { return test_.continueItem; }
        std::vector<DEntity*> centred;

    private:
        ObjectSearchTest& test_;
    };

    TfrmEdMain* editor = nullptr;
    std::unique_ptr<dbf::Table> table;
    std::unique_ptr<Host> host;
    std::unique_ptr<ObjectSearch> search;
    QAction* continueItem = nullptr;
};

// The records are appended as "Other", then a, then b. The two matches of "ТК-1" are shown in that
// order.
TEST_F(ObjectSearchTest, FindsAThenBThenReportsTheEnd)
{
    addObject(1, {-50000, 20000}, "Other");
    DObject& a = addObject(2, {10000, 5000}, "ТК-1");
    DObject& b = addObject(3, {30000, -40000}, "ТК-1");
    editor->Shape().RebuildIndexes();

    ui.typeNext(std::string("ТК-1"));
    search->SearchAll("Все объекты");
    ASSERT_EQ(host->centred.size(), 1u);
    EXPECT_EQ(host->centred[0], &a);
    EXPECT_EQ(ui.asked().back().caption, "Поиск - Все объекты");
    EXPECT_EQ(ui.asked().back().prompt, "Наименование");
    EXPECT_EQ(horizontal(), 10000);
    // A world y of 5000 puts the vertical bar at -5000.
    EXPECT_EQ(vertical(), -5000) << "the vertical trackbar runs against the world y";
    EXPECT_EQ(editor->Shape().SelectedCount(), 1);
    EXPECT_TRUE(continueItem->isEnabled());

    search->Continue();
    ASSERT_EQ(host->centred.size(), 2u);
    EXPECT_EQ(host->centred[1], &b);
    EXPECT_EQ(horizontal(), 30000);
    EXPECT_EQ(editor->Shape().SelectedCount(), 1) << "the selection moved";

    // No third record matches, so seek_next turns the item off and LocateSearch gives the one end
    // message.
    search->Continue();
    EXPECT_EQ(host->centred.size(), 2u);
    EXPECT_EQ(messages(), std::vector<std::string>{"Поиск завершен"});
    EXPECT_EQ(ui.shown().back().caption, "Поиск объекта");
    EXPECT_EQ(ui.shown().back().kind, MessageKind::Information);
    EXPECT_FALSE(continueItem->isEnabled());
}

// The 3000 records alternate between list index 0, which holds an entity with another identifier,
// and an index beyond the list. Then come an identifier 0 and layer 99, and the live record last.
TEST_F(ObjectSearchTest, StaleRecordsArePassedOverInALoop)
{
    // Many stale records before the live one: an identifier 0, records whose list entry holds
    // another entity or is beyond the list, a layer number out of range. Skipping them by
    // recursion went one call deeper per record.
    DObject& live = addObject(2, {1000, 1000}, "Name", false);
    for (int i = 0; i < 3000; ++i)
        addRecord(std::to_string(900000 + i), kKindObject, 2, kLayerObjects, i % 2 == 0 ? 0 : 5000 + i, "Name");
    addRecord("0", kKindObject, 2, kLayerObjects, 0, "Name");
    addRecord("77", kKindObject, 2, 99, 0, "Name");
    addRecord(std::to_string(live.entityId()), kKindObject, 2, kLayerObjects, live.ListIndex(), "Name");
    ui.typeNext(std::string("Name"));
    search->SearchAll("Все объекты");
    ASSERT_EQ(host->centred.size(), 1u);
    EXPECT_EQ(host->centred[0], &live);
    // All the stale records pass silently; the first message comes only when Continue reaches the
    // end.
    EXPECT_TRUE(messages().empty()) << "stale records make no message";
    search->Continue();
    EXPECT_EQ(messages(), std::vector<std::string>{"Поиск завершен"});
}

TEST_F(ObjectSearchTest, KindSearchUsesThePrefixKeyAndAnEmptyNameFindsTheKind)
{
    addObject(2, {0, 0}, "Alpha");
    DObject& second = addObject(5, {2000, 0}, "Beta");
    // The kind and tag keys worked through: 3 and 5 give " 3 5", and -1 becomes " 0".
    EXPECT_EQ(ObjectSearch::KindKey(3, 5, "Beta"), " 3 5Beta");
    EXPECT_EQ(ObjectSearch::KindKey(6, -1, ""), " 6 0");

    // The empty name makes the key " 3 5", which picks the subtype-5 object and not the subtype-2
    // one.
    ui.typeNext(std::string(""));
    search->SearchKind(3, 5, "Потребитель");
    ASSERT_EQ(host->centred.size(), 1u);
    EXPECT_EQ(host->centred[0], &second);
    EXPECT_EQ(ui.asked().back().caption, "Поиск - Потребитель");

    ui.typeNext(std::string("Gamma"));
    search->SearchKind(3, 2, "Котельная");
    // The kind search's message has no colon after the caption, unlike the all-objects one.
    EXPECT_EQ(messages().back(), "Котельная <Gamma> не найден");
    EXPECT_FALSE(continueItem->isEnabled()) << "after a not-found message";
}

TEST_F(ObjectSearchTest, BlankNameOrCancelDoesNothingAndAnotherTagEndsTheSearch)
{
    addObject(2, {0, 0}, "Alpha");
    // Blank text, and then a cancel, each return before any seek or message.
    ui.typeNext(std::string("   "));
    search->SearchAll("Все объекты");
    ui.typeNext(std::nullopt);
    search->SearchAll("Все объекты");
    EXPECT_TRUE(host->centred.empty());
    EXPECT_TRUE(messages().empty());

    ui.typeNext(std::string("Nobody"));
    search->SearchAll("Все объекты");
    // The double space comes from ": " followed by " <".
    EXPECT_EQ(messages().back(), "Все объекты:  <Nobody> не найден");

    ui.typeNext(std::string("Alpha"));
    search->SearchAll("Все объекты");
    ASSERT_EQ(host->centred.size(), 1u);
    // Selecting the entity-identifier tag directly on the table makes the stored tag differ.
    // Continue then refuses with a message.
    EXPECT_EQ(table->select_tag("entityID"), tevra::dbf::ErrorCode::Ok);
    search->Continue();
    EXPECT_EQ(messages().back(), "Поиск не может быть продолжен. Начните заново");
    EXPECT_FALSE(continueItem->isEnabled());
}

TEST_F(ObjectSearchTest, CentresOfEachKind)
{
    auto& pipe = testing::addPolyline<DPolyline>(
        editor->Shape(), testing::polylineParams(kKindPolyline, {{0, 0}, {1000, 90000}, {10001, 2001}}, 0xFF));
    // Half-way between the ends, not the middle of the bounds (which would be y 45000).
    EXPECT_EQ(EntityCentre(pipe), (WorldPoint{5000, 1000}));
    // The section is built but never added to the shape; EntityCentre reads only its vertices.
    DPipe section;
    section.createFromParams(editor->Shape(),
                             testing::polylineParams(kKindPipe, {{-10, 7}, {500, 9000}, {-3, -4}}, 0xFF));
    // The ends are (-10, 7) and (-3, -4). x is -10 + 7 / 2 = -7, and y is 7 + (-11) / 2 = 7 - 5 =
    // 2.
    EXPECT_EQ(EntityCentre(section), (WorldPoint{-7, 2})) << "-10 + 7 div 2, 7 + (-11) div 2 (toward zero)";

    auto& polygon = testing::addPolyline<DPolygon>(
        editor->Shape(), testing::polylineParams(kKindPolygon, {{-5, -7}, {10, -7}, {10, 20}, {-5, 20}}, 0xFF));
    // x is (10 + 5) / 2 - 5 = 2, and y is (20 + 7) / 2 - 7 = 6.
    EXPECT_EQ(EntityCentre(polygon), (WorldPoint{2, 6})) << "(high - low) div 2 + low";
    DObject& object = addObject(1, {123, -456}, "x", false);
    EXPECT_EQ(EntityCentre(object), (WorldPoint{123, -456}));

    editor->Shape().RebuildIndexes();
    // Centring the polyline at (5000, 1000) gives bar values 5000 and -1000.
    editor->CentreEntity(pipe);
    EXPECT_EQ(horizontal(), 5000);
    EXPECT_EQ(vertical(), -1000);
}

TEST_F(ObjectSearchTest, SearchMenuListsTheLibrarySymbols)
{
    storage::SymbolLibraryFile file;
    file.networkObjectCount = 2;
    // The in-line count adds no items; only the network count limits the object items, so "C" is
    // left out.
    file.inLineObjectCount = 1;
    for (const char* name : {"A", "B", "C"}) {
        storage::ObjectSymbol symbol;
        symbol.name = name;
        file.objectSymbols.push_back(symbol);
    }
    storage::ConstructionSymbol chamber;
    chamber.name = "K";
    file.constructionSymbols = {chamber};
    QMenu menu;
    std::vector<std::pair<int, int>> chosen;
    AddSearchItems(&menu, storage::SymbolLibrary(file, 1.0f),
                   [&](int kind, QAction* item) { chosen.emplace_back(kind, item->data().toInt()); });
    QStringList texts;
    for (QAction* item : menu.actions())
        texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(texts, (QStringList{"A", "B", "-", "Здание", "-", "K"}));
    for (QAction* item : menu.actions())
        if (!item->isSeparator())
            item->trigger();
    // Triggering each item passes its kind and its data tag in menu order.
    EXPECT_EQ(chosen, (std::vector<std::pair<int, int>>{{3, 0}, {3, 1}, {6, -1}, {7, 0}}));
}

} // namespace
} // namespace tevra::app
