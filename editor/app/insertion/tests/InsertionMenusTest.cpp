// The insertion menus: items and separators built from a library, the measure rule, the current
// choice's cell, and in an editor window: a choice makes the group's tool current on every
// window, and a press on the canvas then creates what was chosen (an object of the chosen symbol,
// a section of the chosen line type between two objects).
#include "editor/app/insertion/InsertionMenus.h"

#include "editor/app/insertion/InsertionPictures.h"
#include "editor/app/main/tests/AppTestSupport.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/objects/Object.h"
#include "editor/model/objects/Pipe.h"

#include <QAction>
#include <QCursor>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>

#include <filesystem>

namespace tevra::app {
namespace {

using storage::SymbolElementKind;

// Builds a library file whose object symbols hold the network objects first and the in-line
// objects after them, numbered from 0. Symbol i is named "S" followed by i + 1 x's, so the last
// symbol has the longest name: with three network objects and none in line, that is symbol 2,
// "Sxxx".
storage::SymbolLibraryFile libraryFile(int networkObjects, int inLineObjects, int constructions, int lineTypes)
{
    storage::SymbolLibraryFile file;
    file.networkObjectCount = networkObjects;
    file.inLineObjectCount = inLineObjects;
    for (int i = 0; i < networkObjects + inLineObjects; ++i) {
        storage::ObjectSymbol symbol;
        symbol.index = i;
        symbol.name = "S" + std::string(static_cast<size_t>(i + 1), 'x');
        // Each symbol is one filled triangle through (-i,-i), (i,-i) and (0,i). Its bounds grow by
        // one on each side per index, which gives the tests a known widest picture; symbol 0
        // shrinks to the single point (0,0).
        symbol.elements = {{SymbolElementKind::FilledPolygon, 0, false, {{-i, -i}, {i, -i}, {0, i}}}};
        file.objectSymbols.push_back(symbol);
    }
    for (int i = 0; i < constructions; ++i) {
        storage::ConstructionSymbol symbol;
        // Both names have nine characters, so the first construction stays the longest unless a
        // later name is strictly longer. WidestPictureAndLongestNames relies on this.
        symbol.name = i == 0 ? "Long name" : "Long nam2";
        symbol.points = {{0, 0}, {5, 0}, {5, 5}};
        file.constructionSymbols.push_back(symbol);
    }
    // The line types have no placed elements, so their pictures keep the bare line's bounds.
    for (int i = 0; i < lineTypes; ++i)
        file.lineTypes.push_back({"type", {}});
    return file;
}

// The separators' positions among a menu's entries.
std::vector<int> separatorsOf(QMenu* menu)
{
    std::vector<int> at;
    const QList<QAction*> actions = menu->actions();
    // Separators count among the positions. With three line types the entries are item, separator,
    // item, separator, item, so the separators are at 1 and 3.
    for (int i = 0; i < actions.size(); ++i) {
        if (actions[i]->isSeparator())
            at.push_back(i);
    }
    return at;
}

// SetUp runs before each test and creates one empty menu per insertion group. From the
// expectations, menus[0] is Objects, menus[1] is Pipes and menus[2] is Constructions.
class InsertionMenusTest : public testing::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Every menu has owner as its parent, so the menus are destroyed together with owner at
        // the end of the test.
        for (int i = 0; i < kInsertionGroupCount; ++i)
            menus[static_cast<size_t>(i)] = new QMenu(&owner);
    }
    QWidget owner;
    // The pointers stay null until SetUp fills them.
    std::array<QMenu*, kInsertionGroupCount> menus{};
};

TEST_F(InsertionMenusTest, ItemsAndSeparatorsFollowTheLibrary)
{
    struct Case {
        int network, inLine, constructions, lineTypes;
        std::vector<int> objectSeparators, constructionSeparators, pipeSeparators;
    };
    // Case one, traced: 3 network objects and 2 in-line objects put the object separator at 3. Two
    // constructions follow the fixed first item, so that separator is at 1. Three line types get
    // separators at 1 and 3. With no in-line objects the separator still follows the last network
    // object; with no network objects it comes first, at 0.
    const Case cases[] = {
        {3, 2, 2, 3, {3}, {1}, {1, 3}},
        {4, 0, 0, 1, {4}, {}, {}}, // no objects on pipes: after the last; no constructions; one line type
        {0, 2, 1, 2, {0}, {1}, {1}},
    };
    for (const Case& c : cases) {
        // Each case builds a new InsertionMenus on the same four menus. The separator positions
        // match a single build, so each build fills the menus afresh.
        InsertionMenus insertion(menus, &owner);
        insertion.Build(storage::SymbolLibrary(libraryFile(c.network, c.inLine, c.constructions, c.lineTypes), 1.0f));
        // The trace number packs the case's counts into digits, e.g. 322 for the first case.
        SCOPED_TRACE(c.network * 100 + c.inLine * 10 + c.constructions);
        EXPECT_EQ(insertion.items(InsertionGroup::Objects).size(), static_cast<size_t>(c.network + c.inLine));
        EXPECT_EQ(separatorsOf(menus[0]), c.objectSeparators);
        // The Constructions group always has one item more than the library, because "Здание"
        // comes first.
        EXPECT_EQ(insertion.items(InsertionGroup::Constructions).size(), static_cast<size_t>(c.constructions + 1));
        EXPECT_EQ(separatorsOf(menus[2]), c.constructionSeparators);
        EXPECT_EQ(insertion.items(InsertionGroup::Pipes).size(), static_cast<size_t>(c.lineTypes));
        EXPECT_EQ(separatorsOf(menus[1]), c.pipeSeparators);
        // Primitives has three fixed items whatever the library holds.
        EXPECT_EQ(insertion.items(InsertionGroup::Primitives).size(), 3u);
        EXPECT_EQ(insertion.items(InsertionGroup::Constructions)[0]->text(), QStringLiteral("Здание"));
        EXPECT_EQ(insertion.items(InsertionGroup::Primitives)[2]->text(), QStringLiteral("Заполненный многоугольник"));
        for (QAction* pipe : insertion.items(InsertionGroup::Pipes))
            EXPECT_TRUE(pipe->text().isEmpty()) << "line types show their picture alone";
    }
}

TEST_F(InsertionMenusTest, WidestPictureAndLongestNames)
{
    InsertionMenus insertion(menus, &owner);
    // The library holds four object symbols (three network, one in line), two constructions and
    // one line type.
    insertion.Build(storage::SymbolLibrary(libraryFile(3, 1, 2, 1), 1.0f));
    // Symbol i spans -i..i (right + 2): 2i + 3 wide; the widest is symbol 3.
    EXPECT_EQ(insertion.widestPicture(InsertionGroup::Objects), 9);
    // longestObjectName gives the index of the symbol with the longest name: of "Sx" through
    // "Sxxxx" that is index 3.
    EXPECT_EQ(insertion.longestObjectName(), 3);
    EXPECT_EQ(insertion.longestConstructionName(), 0) << "an equally long later name does not replace it";
    // These fixed widths come from the built-in pictures: 18 for the primitives, and 30 for a line
    // type at scale 1.0.
    EXPECT_EQ(insertion.widestPicture(InsertionGroup::Primitives), 18);
    EXPECT_EQ(insertion.widestPicture(InsertionGroup::Pipes), 30);
    // A library without constructions sizes the menu by "Здание".
    InsertionMenus plain(menus, &owner);
    plain.Build(storage::SymbolLibrary(libraryFile(1, 0, 0, 1), 1.0f));
    // -1 means the library has no construction names to measure.
    EXPECT_EQ(plain.longestConstructionName(), -1);
    // With no library names, the width is the advance of "Здание" plus the widest construction
    // picture (18 here) plus 4.
    EXPECT_EQ(plain.measure(InsertionGroup::Constructions, 0).width,
              owner.fontMetrics().horizontalAdvance(QStringLiteral("Здание")) + 18 + 4);
}

TEST_F(InsertionMenusTest, MenusBuiltAgainAreMeasuredByTheirNewLongestNames)
{
    // Built from one library, measured, then built from another on the same menus: the items are
    // as wide as the new library's longest names with the new widest pictures.
    struct Case {
        int network, constructions;
        QString longestObject, longestConstruction;
    };
    const Case cases[] = {
        {3, 2, QStringLiteral("Sxxx"), QStringLiteral("Long name")},
        {6, 0, QStringLiteral("Sxxxxxx"), QStringLiteral("Здание")},
        {1, 1, QStringLiteral("Sx"), QStringLiteral("Long name")},
    };
    // A single InsertionMenus is rebuilt three times, so each Build has to replace the previous
    // longest names and widest pictures instead of keeping the larger ones. The second case has
    // more objects but no constructions, so its construction width must fall back to "Здание".
    InsertionMenus insertion(menus, &owner);
    const QFontMetrics metrics = owner.fontMetrics();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longestObject.toStdString());
        insertion.Build(storage::SymbolLibrary(libraryFile(c.network, 0, c.constructions, 1), 1.0f));
        // The item width is the advance of the longest name plus the group's widest picture plus
        // 4. For example, "Sxxx" plus symbol 2's picture (2·2 + 3 = 7) plus 4.
        EXPECT_EQ(insertion.measure(InsertionGroup::Objects, 0).width,
                  metrics.horizontalAdvance(c.longestObject) + insertion.widestPicture(InsertionGroup::Objects) + 4);
        EXPECT_EQ(insertion.measure(InsertionGroup::Constructions, 0).width,
                  metrics.horizontalAdvance(c.longestConstruction) +
                      insertion.widestPicture(InsertionGroup::Constructions) + 4);
        // The primitives width stays the same across builds because their names and pictures are
        // fixed.
        EXPECT_EQ(insertion.measure(InsertionGroup::Primitives, 0).width,
                  metrics.horizontalAdvance(QStringLiteral("Заполненный многоугольник")) + kPrimitivePictureWidth + 4);
    }
}

TEST_F(InsertionMenusTest, MeasureRules)
{
    const QImage tall(10, 30, QImage::Format_RGB32);
    const QImage low(10, 4, QImage::Format_RGB32);
    // Each case measures one item of a group at text height T with one picture. Only the picture's
    // height differs between tall (30) and low (4).
    struct Case {
        InsertionGroup group;
        const QImage* picture;
        int width, height;
    };
    // T = 14, longest text 100, widest picture 40.
    const Case cases[] = {
        {InsertionGroup::Objects, &tall, 144, 35},       {InsertionGroup::Objects, &low, 144, 19},
        {InsertionGroup::Constructions, &tall, 144, 38}, {InsertionGroup::Constructions, &low, 144, 26},
        {InsertionGroup::Primitives, &low, 122, 26},     {InsertionGroup::Pipes, &tall, 33, 32},
        {InsertionGroup::Pipes, &low, 33, 20},
    };
    for (const Case& c : cases) {
        // The object cases fit width = 100 + 40 + 4 = 144, and height = 5 more than the greater of
        // picture height and T: 30 + 5 = 35 and 14 + 5 = 19. The primitives width, 122, does not
        // use the 40 passed in.
        const ItemSize size = MeasureInsertionItem(c.group, 14, 100, 40, *c.picture);
        EXPECT_EQ(size.width, c.width) << static_cast<int>(c.group);
        EXPECT_EQ(size.height, c.height) << static_cast<int>(c.group);
    }
}

TEST_F(InsertionMenusTest, CurrentChoiceHasACheckeredSunkenCell)
{
    // The polygon primitive picture fills the cell.
    const QImage picture = PrimitivePicture(1);
    // Draws one item into a fresh 200×26 image, with a picture width of 18 and a caption.
    auto draw = [&](bool selected, bool current) {
        QImage image(200, 26, QImage::Format_RGB32);
        QPainter painter(&image);
        DrawInsertionItem(painter, image.rect(), selected, current, picture, 18, QStringLiteral("Многоугольник"));
        return image;
    };
    const QPalette palette = QApplication::palette();
    // Inside the cell, left of the picture (x 1..2 of a 22-wide cell, picture from x 0).
    const QImage current = draw(false, true);
    // The same item not marked current serves as the reference for the cell's plain background.
    const QImage plain = draw(false, false);
    // The cell is 22 wide (x 0..21, its edge at 0 and 21); the picture 18 wide from x 0.
    EXPECT_NE(current.pixel(19, 5), current.pixel(20, 5)) << "checkered";
    EXPECT_EQ(current.pixel(19, 5), current.pixel(20, 6)) << "checkered";
    EXPECT_EQ(plain.pixel(19, 5), palette.color(QPalette::Window).rgb());
    EXPECT_EQ(plain.pixel(20, 5), palette.color(QPalette::Window).rgb());
    // The top-left edge in the dark colour and the right edge in the light colour make the cell
    // look pressed in.
    EXPECT_EQ(current.pixel(0, 0), palette.color(QPalette::Dark).rgb()) << "sunken: the shadow on the top left";
    EXPECT_EQ(current.pixel(21, 10), palette.color(QPalette::Light).rgb()) << "sunken: the light on the right";
    // A highlighted item: the caption's background is the highlight colour; no checkers when it is
    // the current one too.
    const QImage selected = draw(true, true);
    // x 100 lies in the caption area, well to the right of the 22-wide cell.
    EXPECT_EQ(selected.pixel(100, 3), palette.color(QPalette::Highlight).rgb());
    // When the item is both highlighted and current, the neighbours match, so the checkerboard is
    // not drawn.
    EXPECT_EQ(selected.pixel(19, 5), selected.pixel(20, 5));
    const QImage other = draw(true, false);
    // A highlighted item that is not current gets the opposite bevel: light inside at the top left
    // and dark at the right.
    EXPECT_EQ(other.pixel(1, 1), palette.color(QPalette::Light).rgb()) << "raised inner edge";
    EXPECT_EQ(other.pixel(20, 10), palette.color(QPalette::Dark).rgb()) << "raised inner edge";
}

TEST_F(InsertionMenusTest, ChoosingStoresTheImageIndexAndHandsItOn)
{
    InsertionMenus insertion(menus, &owner);
    // Three network objects, two in-line objects, two constructions and three line types.
    insertion.Build(storage::SymbolLibrary(libraryFile(3, 2, 2, 3), 1.0f));
    std::vector<InsertionGroup> chosen;
    // onChosen receives the group of each triggered item, in the order of the triggers.
    insertion.onChosen = [&](InsertionGroup group) { chosen.push_back(group); };
    // Before any trigger, the Objects choice is 0.
    EXPECT_EQ(insertion.choice(InsertionGroup::Objects), 0);
    // Item 4 is the first in-line object, since the three network objects take items 0 to 2.
    insertion.items(InsertionGroup::Objects)[4]->trigger();
    insertion.items(InsertionGroup::Constructions)[2]->trigger();
    insertion.items(InsertionGroup::Primitives)[2]->trigger();
    insertion.items(InsertionGroup::Pipes)[1]->trigger();
    // The stored choice is the item's index in its group, not a separate library numbering.
    EXPECT_EQ(insertion.choices().ChosenObject, 4);
    // Item 2 of Constructions is library construction 1, because "Здание" occupies item 0.
    EXPECT_EQ(insertion.choices().ChosenConstruction, 2) << "library construction 1";
    EXPECT_EQ(insertion.choices().ChosenPrimitive, 2);
    EXPECT_EQ(insertion.choices().ChosenLineType, 1);
    // Each trigger reports exactly once, so four triggers give four entries.
    EXPECT_EQ(chosen, (std::vector<InsertionGroup>{InsertionGroup::Objects, InsertionGroup::Constructions,
                                                   InsertionGroup::Primitives, InsertionGroup::Pipes}));
}

// --- in an editor window with the product's heat-network library ---------------------------------------

class InsertionWindowTest : public testing::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The product's library is copied into the fixture's directory before the window reads it.
        std::filesystem::copy_file(std::filesystem::path(TEVRA_BINARY_DIR) / "product" / "HEAT.CML",
                                   dir.path() / "HEAT.CML");
        editor = addSchemeWindow(false);
        editor->LibraryName = "heat.cml";
        // An ASSERT in SetUp stops the test before its body runs if the library cannot be read.
        ASSERT_TRUE(editor->ReadSymbolLibrary());
    }
    // Plays a move, a left-button down with the shift-left flag, and an up at the screen point of
    // a world point.
    void press(model::WorldPoint at)
    {
        const model::PixelPoint p = editor->Shape().WorldToScreen(at);
        editor->frmPaintPaintBoxMouseMove(0, p.x, p.y);
        editor->frmPaintPaintBoxMouseDown(model::kButtonLeft, model::kShiftLeftButton, p.x, p.y);
        // A failed ASSERT in this void helper returns only from press, so the calling test goes on
        // after it.
        ASSERT_TRUE(testing::waitForDrawingPress(*editor));
        editor->frmPaintPaintBoxMouseUp(model::kButtonLeft, 0, p.x, p.y);
    }
    TfrmEdMain* editor = nullptr;
};

TEST_F(InsertionWindowTest, MenusAreBuiltFromTheLibrary)
{
    const InsertionMenus& insertion = editor->Insertion();
    const storage::SymbolLibrary& library = *editor->SymbolLibrary();
    ASSERT_EQ(insertion.items(InsertionGroup::Objects).size(), static_cast<size_t>(library.objectSymbolCount()));
    // In the product library there is exactly one separator, and it follows the network objects.
    EXPECT_EQ(separatorsOf(editor->menu("mnObjects")), std::vector<int>{library.networkObjectCount()});
    EXPECT_EQ(insertion.items(InsertionGroup::Pipes).size(), static_cast<size_t>(library.lineTypeCount()));
    EXPECT_EQ(insertion.items(InsertionGroup::Constructions).size(),
              static_cast<size_t>(library.constructionSymbolCount() + 1));
    for (QAction* item : insertion.items(InsertionGroup::Objects))
        EXPECT_FALSE(item->text().isEmpty());
}

// The window's library read once it was set up: its items show their hints in the status bar as
// those made while the window was set up do (an object or construction its name, a line type
// "Участок").
TEST_F(InsertionWindowTest, ItemsOfALibraryReadAgainShowTheirHints)
{
    const InsertionMenus& insertion = editor->Insertion();
    // Objects, constructions and primitives use their caption as their status tip.
    for (InsertionGroup group : {InsertionGroup::Objects, InsertionGroup::Constructions, InsertionGroup::Primitives}) {
        ASSERT_FALSE(insertion.items(group).empty());
        for (QAction* item : insertion.items(group))
            EXPECT_EQ(item->statusTip(), item->text()) << static_cast<int>(group);
    }
    ASSERT_FALSE(insertion.items(InsertionGroup::Pipes).empty());
    // Every action of the pipes menu is checked, separators included, because line types have no
    // caption. The isSeparator flag streamed on failure shows which kind failed.
    for (QAction* item : editor->menu("mnPipes")->actions())
        EXPECT_EQ(item->statusTip(), QStringLiteral("Участок")) << item->isSeparator();
}

TEST_F(InsertionWindowTest, ChoosingAnObjectMakesTheObjectsToolCurrentAndAPressPlacesIt)
{
    // A second scheme window, used to check that the tool reaches every window.
    TfrmEdMain* second = addSchemeWindow(false);
    // Activates the first sub-window in QMdiArea's creation order before the choice.
    window->mdiArea()->setActiveSubWindow(window->mdiArea()->subWindowList().front());
    editor->Insertion().items(InsertionGroup::Objects)[2]->trigger();
    // Tool number 1 is the objects tool. The pipes test below expects 2 for line types.
    EXPECT_EQ(window->CurrentToolNumber(), 1);
    // The cross cursor on the other window shows that the choice switched the tool there as well.
    EXPECT_EQ(second->ToolCursor(), Qt::CrossCursor) << "every window gets the tool";

    press({10000, 5000});
    const auto& objects = editor->Shape().layer(model::kLayerObjects).entities();
    ASSERT_EQ(objects.size(), 1u);
    auto* object = dynamic_cast<model::DObject*>(objects[0]);
    ASSERT_NE(object, nullptr);
    // The placed object's subtype is the index of the item that was chosen.
    EXPECT_EQ(object->Subtype(), 2);
    // The new object takes the main window's current colour as its pen.
    EXPECT_EQ(object->params().penColour, static_cast<model::Colour>(window->CurrentColor()));
    EXPECT_EQ(editor->Shape().creation().entity(), nullptr) << "an object is placed at once";
}

// Places two objects 40000 apart on the x axis, choosing items 0 and 1.
TEST_F(InsertionWindowTest, ChoosingALineTypeDrawsASectionBetweenTwoObjects)
{
    editor->Insertion().items(InsertionGroup::Objects)[0]->trigger();
    press({0, 0});
    editor->Insertion().items(InsertionGroup::Objects)[1]->trigger();
    press({40000, 0});
    const auto objects = editor->Shape().layer(model::kLayerObjects).entities();
    ASSERT_EQ(objects.size(), 2u);

    // Uses the last line type, whatever the library's count is.
    const int lineType = editor->SymbolLibrary()->lineTypeCount() - 1;
    editor->Insertion().items(InsertionGroup::Pipes)[static_cast<size_t>(lineType)]->trigger();
    EXPECT_EQ(window->CurrentToolNumber(), 2);
    // The first press, on object 0, starts the section.
    press({0, 0});
    // The press between the two objects adds a middle vertex, so the section has three vertices.
    press({20000, 10000});
    press({40000, 0});
    ASSERT_EQ(editor->Shape().creation().entity(), nullptr) << "the press on the second object completes the section";
    const auto& pipes = editor->Shape().layer(model::kLayerPipes).entities();
    ASSERT_EQ(pipes.size(), 1u);
    auto* pipe = dynamic_cast<model::DPipe*>(pipes[0]);
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(pipe->vertices().size(), 3u);
    // The section's ends coincide with the first vertices of the two objects.
    EXPECT_EQ(pipe->vertices().front(), objects[0]->vertices().front());
    EXPECT_EQ(pipe->vertices().back(), objects[1]->vertices().front());
    // The in-line objects layer gets one object for each element of the chosen line type.
    EXPECT_EQ(editor->Shape().layer(model::kLayerInLineObjects).Count(),
              static_cast<int>(editor->SymbolLibrary()->lineType(lineType)->elements.size()))
        << "the line type's objects are placed on it";
}

TEST_F(InsertionWindowTest, AChoiceFromTheMenuOfADoubleClickStartsItsEntityWhereTheMenuWasOpened)
{
    // Starts from the primitives tool, so the objects tool only becomes current through the menu
    // choice.
    window->action("acPrimitives")->trigger();
    model::DShape& shape = editor->Shape();
    const model::PixelPoint p = shape.WorldToScreen({30000, -10000});
    // A single click, then a second press flagged as a double click, at the same point.
    editor->frmPaintPaintBoxMouseDown(model::kButtonLeft, model::kShiftLeftButton, p.x, p.y);
    editor->frmPaintPaintBoxMouseUp(model::kButtonLeft, 0, p.x, p.y);
    editor->frmPaintPaintBoxMouseDown(model::kButtonLeft, model::kShiftLeftButton | model::kShiftDoubleClick, p.x, p.y);
    editor->frmPaintPaintBoxMouseUp(model::kButtonLeft, 0, p.x, p.y);
    ASSERT_TRUE(TfrmMain::PopupPoint().has_value()) << "the double click popped the insertion menu up";
    // The double click only opens the menu; it starts no entity.
    EXPECT_EQ(shape.creation().entity(), nullptr);

    // The object chosen there is placed at once where the menu was opened, without a new wait.
    editor->menu("mnInsertions")->hide();
    // The menu is hidden before the trigger, as it would be after a real choice.
    editor->Insertion().items(InsertionGroup::Objects)[3]->trigger();
    EXPECT_EQ(window->CurrentToolNumber(), 1);
    // The choice stops the double-click timer and clears the remembered popup point.
    EXPECT_FALSE(testing::doubleClickTimer(*editor).isActive());
    EXPECT_FALSE(TfrmMain::PopupPoint().has_value());
    const auto& objects = shape.layer(model::kLayerObjects).entities();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->Subtype(), 3);
    // The object is placed at the snapped world point of the screen point where the menu opened.
    EXPECT_EQ(objects[0]->vertices().front(), (model::WorldPoint{shape.SnapWorldX(p.x), shape.SnapWorldY(p.y)}));
    EXPECT_EQ(editor->History().Count(), 1) << "the placed object is one undoable record";
}

TEST_F(InsertionWindowTest, TheObjectsToolOnAnObjectOffersThePipeMenuAndTheChosenSectionStartsThere)
{
    // The objects tool with item 0 places two objects at (0,0) and (40000,0).
    editor->Insertion().items(InsertionGroup::Objects)[0]->trigger();
    press({0, 0});
    press({40000, 0});
    model::DShape& shape = editor->Shape();
    const auto objects = shape.layer(model::kLayerObjects).entities();
    ASSERT_EQ(objects.size(), 2u);

    // A press of the objects tool on an object pops the pipes menu up at the release.
    TfrmMain::PopupPoint().reset();
    // The popup point is cleared first, so the check below can only see the value set by this
    // press.
    press({0, 0});
    EXPECT_EQ(shape.layer(model::kLayerObjects).Count(), 2) << "no object on an object";
    ASSERT_TRUE(TfrmMain::PopupPoint().has_value());
    // The objects action is held as pending, so it can be restored once a line type is chosen.
    EXPECT_EQ(window->PendingToolAction, window->action("acObjects"));
    editor->menu("mnPipes")->hide();

    const int lineType = editor->SymbolLibrary()->lineTypeCount() - 1;
    // Choosing a line type starts the section at once, from the object under the earlier press.
    editor->Insertion().items(InsertionGroup::Pipes)[static_cast<size_t>(lineType)]->trigger();
    auto* pipe = dynamic_cast<model::DPipe*>(shape.creation().entity());
    ASSERT_NE(pipe, nullptr) << "the section starts at the object pressed";
    EXPECT_EQ(pipe->startObject(), objects[0]);
    // After the choice, the objects tool is current again and nothing is pending.
    EXPECT_EQ(window->CurrentToolNumber(), 1) << "the objects tool is current again";
    EXPECT_EQ(window->PendingToolAction, nullptr);
    EXPECT_FALSE(TfrmMain::PopupPoint().has_value());

    // The section's next press, on the other object, completes it.
    press({40000, 0});
    EXPECT_EQ(shape.creation().entity(), nullptr);
    ASSERT_EQ(shape.layer(model::kLayerPipes).Count(), 1);
    EXPECT_EQ(pipe->endObject(), objects[1]);
}

TEST_F(InsertionWindowTest, ThePipeMenuOpensWithTheMouseCursorOnTheLineTypeChosenLast)
{
    editor->Insertion().items(InsertionGroup::Objects)[0]->trigger();
    // One object at the origin, so that every press there below opens the pipes menu.
    press({0, 0});
    const int lineTypes = editor->SymbolLibrary()->lineTypeCount();
    ASSERT_GE(lineTypes, 2) << "separators lie between the line types";
    for (int chosen = 0; chosen < lineTypes; ++chosen) {
        // Sets the last-chosen line type directly through the editable choices.
        editor->Insertion().choices().ChosenLineType = chosen;
        // Moves the cursor away first, so only the menu's opening can put it on the item.
        QCursor::setPos(0, 0);
        press({0, 0});
        QMenu* menu = editor->menu("mnPipes");
        ASSERT_TRUE(menu->isVisible()) << "the press on the object popped the pipes menu up";
        // The cursor stands on the chosen item as Qt laid the menu out.
        QRect item =
            menu->actionGeometry(editor->Insertion().items(InsertionGroup::Pipes)[static_cast<size_t>(chosen)]);
        // actionGeometry is relative to the menu, and the popup's position is in screen
        // coordinates, so the translation gives a screen rectangle comparable with QCursor::pos.
        item.translate(menu->pos());
        EXPECT_TRUE(item.contains(QCursor::pos()))
            << "line type " << chosen << ": cursor " << QCursor::pos().x() << "," << QCursor::pos().y() << " item "
            << item.left() << "," << item.top() << "-" << item.right() << "," << item.bottom();
        menu->hide();
    }
}

TEST_F(InsertionWindowTest, TheInsertionMenuOfADoubleClickOpensWithTheMouseCursorOnTheCurrentTool)
{
    // Each of the three tools must have its own item checked in the insertion menu.
    for (const char* tool : {"acObjects", "acPrimitives", "acText"}) {
        window->action(tool)->trigger();
        QCursor::setPos(0, 0);
        const model::PixelPoint p = editor->Shape().WorldToScreen({30000, -10000});
        editor->frmPaintPaintBoxMouseDown(model::kButtonLeft, model::kShiftLeftButton, p.x, p.y);
        editor->frmPaintPaintBoxMouseUp(model::kButtonLeft, 0, p.x, p.y);
        // The same single click and flagged second press as in the double-click test above.
        editor->frmPaintPaintBoxMouseDown(model::kButtonLeft, model::kShiftLeftButton | model::kShiftDoubleClick, p.x,
                                          p.y);
        editor->frmPaintPaintBoxMouseUp(model::kButtonLeft, 0, p.x, p.y);
        QMenu* menu = editor->menu("mnInsertions");
        ASSERT_TRUE(menu->isVisible()) << tool;
        // The last checked action is kept, and the ASSERT below requires at least one.
        QAction* checked = nullptr;
        for (QAction* item : menu->actions())
            if (item->isChecked())
                checked = item;
        ASSERT_NE(checked, nullptr) << tool << ": the current tool's item is checked";
        QRect item = menu->actionGeometry(checked);
        item.translate(menu->pos());
        EXPECT_TRUE(item.contains(QCursor::pos())) << tool << ": on " << checked->text().toStdString();
        menu->hide();
    }
}

TEST_F(InsertionWindowTest, PictureOfTheFourMenus)
{
    // A choice other than the first shows the current item's sunken, checkered cell.
    InsertionChoices& choices = editor->Insertion().choices();
    // Choices other than 0 make the sunken, checkered cell visible in the saved pictures.
    choices.ChosenObject = 2;
    choices.ChosenLineType = 1;
    choices.ChosenConstruction = 1;
    choices.ChosenPrimitive = 2;
    // Puts the cursor far from the menus, which open at (10,10).
    QCursor::setPos(QPoint(2000, 2000));
    for (const char* name : {"mnObjects", "mnPipes", "mnConstructions", "mnPrimitives"}) {
        QMenu* menu = editor->menu(name);
        menu->popup(QPoint(10, 10));
        // Lets the popup lay itself out and paint before the grab.
        QApplication::processEvents();
        const QImage image = menu->grab().toImage();
        menu->hide();
        // Only the height is checked; the saved PNGs are for viewing by eye.
        EXPECT_GT(image.height(), 40) << name;
        image.save(testing::testOutputPath(QStringLiteral("insertion_%1.png").arg(QString::fromUtf8(name))));
    }
}

} // namespace
} // namespace tevra::app
