// The editor window answering its scheme document, driven through the real window the program
// makes, on a copy of the product's demo scheme: objects placed with the tools get their library
// prefix names and the configured ground level, a section drawn with the two-valve line type
// counts its valves (and undo takes the counts back), netcalc calculates the saved tables and the
// reopened scheme's consumer captions show the calculated heads; a caption's double click opens
// the text dialog; a single click of the objects tool shows the object at once; a DOS scheme gets
// one entity record per object. Tables are read back with python3-dbfread.
#include "DemoWindowFixture.h"

#include "editor/app/insertion/InsertionMenus.h"
#include "editor/app/main/windows/EditorWindowHost.h"
#include "editor/app/measure/TextDialog.h"
#include "editor/exchange/dos/tests/DosGrfWriter.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/objects/Construction.h"
#include "editor/model/texts/Text.h"
#include "tools/testsupport/TextPatterns.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>

namespace tevra::app {
namespace {

namespace fs = std::filesystem;
using namespace tevra::model;
using testing::oem;

// A decimal number with '.'; NaN when the text is none.
double number(const std::string& text)
{
    double value = std::numeric_limits<double>::quiet_NaN();
    const std::string trimmed = storage::TrimBlanks(text);
    std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    return value;
}

class WindowHostTest : public testing::DemoWindowFixture {
protected:
    // Every live record of a table, the named fields as python3-dbfread reads them (UTF-8).
    std::vector<std::vector<std::string>> rows(const fs::path& table, const std::string& fields)
    {
        const fs::path listing = dir.path() / "rows.txt";
        const std::string command = "/usr/bin/python3 " + std::string(TEVRA_SOURCE_DIR) +
                                    "/editor/app/main/tests/read_fields.py '" + table.string() + "' " + fields +
                                    " > '" + listing.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream lines(listing);
        std::vector<std::vector<std::string>> result;
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> row;
            std::stringstream split(line + "|");
            for (std::string field; std::getline(split, field, '|');)
                row.push_back(field);
            result.push_back(row);
        }
        return result;
    }
    std::vector<std::string> rowOf(const std::string& table, int64_t id, const std::string& fields)
    {
        for (std::vector<std::string>& row : rows(demoDir() / (table + ".dbf"), "ENTITYID " + fields))
            if (!row.empty() && row[0] == std::to_string(id))
                return {row.begin() + 1, row.end()};
        return {};
    }

    // A press of a drawing tool: it waits out the double-click time before it acts.
    void drawingClick(QPoint at)
    {
        send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        ASSERT_TRUE(testing::waitForDrawingPress(*editor));
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    void doubleClick(QPoint at)
    {
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    QAction* insertionItem(InsertionGroup group, const char* utf8)
    {
        for (QAction* item : editor->Insertion().items(group))
            if (item->text() == QString::fromUtf8(utf8))
                return item;
        ADD_FAILURE() << "no insertion item " << utf8;
        return editor->Insertion().items(group).front();
    }
    // A point of the paint box near the middle with nothing drawn within 40 pixels.
    QPoint freePoint(QPoint avoid = {-1000, -1000})
    {
        const int w = box->width(), h = box->height();
        for (int radius = 0; radius < std::min(w, h) / 2; radius += 20)
            for (int dx = -radius; dx <= radius; dx += 20)
                for (int dy : {-radius, radius}) {
                    const QPoint p(w / 2 + dx, h / 2 + dy);
                    if ((p - avoid).manhattanLength() > 160 && nothingNear(p))
                        return p;
                }
        ADD_FAILURE() << "no free place in the view";
        return {w / 2, h / 2};
    }
    bool nothingNear(QPoint p)
    {
        DShape& shape = editor->Shape();
        for (int number = 0; number < kLayerCount; ++number)
            for (DEntity* entity : shape.layer(number).entities()) {
                if (entity == nullptr || entity->testState(kStateRemoved) || !entity->testState(kStateDrawable))
                    continue;
                for (int dx = -40; dx <= 40; dx += 10)
                    for (int dy = -40; dy <= 40; dy += 10)
                        if (entity->hitTest(shape, shape.ScreenToWorld({p.x() + dx, p.y() + dy})))
                            return false;
            }
        return true;
    }
    QPoint screenOf(WorldPoint at)
    {
        const PixelPoint p = editor->Shape().WorldToScreen(at);
        return {p.x, p.y};
    }
    // The entities of a layer that came since a count of its list.
    std::vector<DEntity*> newOn(int layer, size_t before)
    {
        const std::vector<DEntity*>& all = editor->Shape().layer(layer).entities();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end()};
    }
    void undo()
    {
        editor->menuItem("mnUndo")->trigger();
        QApplication::processEvents();
    }
    std::vector<DObject*> consumers()
    {
        std::vector<DObject*> found;
        for (DEntity* entity : editor->Shape().layer(kLayerObjects).entities())
            if (entity != nullptr && entity->Subtype() == 7)
                found.push_back(static_cast<DObject*>(entity));
        return found;
    }
    // The head a consumer's caption shows ("H= " line), NaN when it shows none.
    static double shownHead(const DEntity& consumer)
    {
        const auto* caption = dynamic_cast<const DText*>(consumer.caption());
        if (caption == nullptr)
            return std::numeric_limits<double>::quiet_NaN();
        for (const std::string& line : caption->textParams().lines) {
            const std::string text = storage::TrimBlanks(line);
            if (text.rfind("H=", 0) == 0)
                return text.find('*') != std::string::npos ? std::numeric_limits<double>::infinity()
                                                           : number(text.substr(2));
        }
        return std::numeric_limits<double>::quiet_NaN();
    }
};

// A node and a thermal chamber placed with the tools, a section drawn from the node to a consumer
// with the two-valve line type, saved; undone; then the demo calculated and opened again.
TEST_F(WindowHostTest, PlacedObjectsAreNamedAndCountedAndTheCalculatedSchemeShowsItsHeads)
{
    DObject* consumer = consumers().front();
    const QPoint consumerAt = pointOn(*consumer);
    const size_t objectsBefore = editor->Shape().layer(kLayerObjects).entities().size();
    const size_t constructionsBefore = editor->Shape().layer(kLayerConstructions).entities().size();
    const size_t pipesBefore = editor->Shape().layer(kLayerPipes).entities().size();

    // A node with the objects tool.
    insertionItem(InsertionGroup::Objects, "Точка")->trigger();
    const QPoint nodeAt = freePoint(consumerAt);
    drawingClick(nodeAt);
    ASSERT_EQ(newOn(kLayerObjects, objectsBefore).size(), 1u);
    DEntity* node = newOn(kLayerObjects, objectsBefore)[0];

    // A thermal chamber with the constructions tool: pressed, dragged out to a whole scale of its
    // symbol, fixed by a double click.
    insertionItem(InsertionGroup::Constructions, "Тепловая камера")->trigger();
    const QPoint chamberAt = freePoint(nodeAt);
    drawingClick(chamberAt);
    const QPoint dragged = chamberAt + QPoint(30, 30);
    send(QEvent::MouseMove, dragged, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, dragged, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, dragged, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(newOn(kLayerConstructions, constructionsBefore).size(), 1u);
    DEntity* chamber = newOn(kLayerConstructions, constructionsBefore)[0];
    ASSERT_EQ(chamber->kind(), kKindProportionalConstruction);

    // The section from the node to the consumer with the two valves.
    // The pipes menu shows the line types as pictures; the item of a line type is at its index.
    int valveLine = -1;
    for (int i = 0; i < editor->SymbolLibrary()->lineTypeCount(); ++i)
        if (editor->SymbolLibrary()->lineType(i)->name == fromUtf8(CodePage::Ansi1251, "Трубопровод с задвижками"))
            valveLine = i;
    ASSERT_GE(valveLine, 0);
    editor->Insertion().items(InsertionGroup::Pipes).at(static_cast<size_t>(valveLine))->trigger();
    drawingClick(screenOf(node->vertices().front()));
    drawingClick(screenOf(consumer->vertices().front()));
    ASSERT_EQ(editor->Shape().creation().entity(), nullptr) << "the press on the consumer completes the section";
    ASSERT_EQ(newOn(kLayerPipes, pipesBefore).size(), 1u);
    auto* section = dynamic_cast<DPipe*>(newOn(kLayerPipes, pipesBefore)[0]);
    ASSERT_NE(section, nullptr);
    ASSERT_EQ(section->inLineObjects().size(), 2u);

    // The valves are counted as the section is drawn; undo takes the section with its valves
    // back, and the counts with them; redo brings them again (the tables as written, read back).
    const int64_t sectionId = section->entityId();
    EXPECT_EQ(rowOf("DEMOuch", sectionId, "F_ZADV B_ZADV"), (std::vector<std::string>{"2", "2"}));
    undo();
    EXPECT_TRUE(section->testState(kStateRemoved));
    const std::vector<std::string> undone = rowOf("DEMOuch", sectionId, "F_ZADV B_ZADV STATUS");
    ASSERT_EQ(undone.size(), 3u);
    EXPECT_EQ(number(undone[0].empty() ? "0" : undone[0]), 0.0) << undone[0];
    EXPECT_EQ(number(undone[1].empty() ? "0" : undone[1]), 0.0) << undone[1];
    EXPECT_EQ(undone[2], "3");
    editor->menuItem("mnRedo")->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(section->testState(kStateRemoved));

    window->action("acStdSave")->trigger();
    ASSERT_TRUE(ui.shown().empty()) << firstMessage();

    // Saved and read back: names with the library's prefixes, unique, the entity table naming
    // them too; the node's ground level is the configured default; the section counts its valves.
    const std::string nodeName = "ТК-[0-9]+", chamberName = "Кам-[0-9]+";
    const std::vector<std::string> nodeRow = rowOf("DEMOtk", node->entityId(), "NAIM GEO_OTM");
    ASSERT_EQ(nodeRow.size(), 2u);
    EXPECT_TRUE(tevra::testing::matchesWhole(nodeRow[0], nodeName)) << nodeRow[0];
    const std::vector<std::vector<std::string>> config = rows(dir.path() / "config.dbf", "GOTM_DEF");
    ASSERT_FALSE(config.empty());
    EXPECT_DOUBLE_EQ(number(nodeRow[1]), number(config[0][0])) << "GEO_OTM = GOTM_DEF";
    EXPECT_DOUBLE_EQ(number(config[0][0]), 150.0);
    const std::vector<std::string> chamberRow = rowOf("DEMOk-k", chamber->entityId(), "NAIM");
    ASSERT_EQ(chamberRow.size(), 1u);
    EXPECT_TRUE(tevra::testing::matchesWhole(chamberRow[0], chamberName)) << chamberRow[0];
    std::multiset<std::string> tkNames;
    for (const std::vector<std::string>& row : rows(demoDir() / "DEMOtk.dbf", "NAIM"))
        tkNames.insert(row[0]);
    EXPECT_EQ(tkNames.count(nodeRow[0]), 1u) << "the new node's name is its own";
    EXPECT_EQ(rowOf("DEMO", node->entityId(), "ADD1"), std::vector<std::string>{nodeRow[0]});
    EXPECT_EQ(rowOf("DEMO", chamber->entityId(), "ADD1"), std::vector<std::string>{chamberRow[0]});
    EXPECT_EQ(rowOf("DEMOuch", sectionId, "F_ZADV B_ZADV STATUS"), (std::vector<std::string>{"2", "2", "0"}));

    // The node (with its section) and the chamber deleted again with the select tool and the
    // Delete key, so that the network is the demo's; saved, closed, calculated, opened again.
    window->action("acSelect")->trigger();
    const int64_t nodeId = node->entityId();
    const int64_t chamberId = chamber->entityId();
    for (DEntity* placed : {node, chamber}) {
        editor->Shape().ClearSelection();
        // The node at its place, the chamber in the middle of its outline.
        WorldPoint middle{0, 0};
        for (const WorldPoint& v : placed->vertices())
            middle = {middle.x + v.x / static_cast<int32_t>(placed->vertices().size()),
                      middle.y + v.y / static_cast<int32_t>(placed->vertices().size())};
        click(screenOf(middle));
        ASSERT_EQ(editor->Shape().SelectedCount(), 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        EXPECT_TRUE(placed->testState(kStateRemoved));
    }
    EXPECT_TRUE(section->testState(kStateRemoved)) << "a deleted node takes its section";
    window->action("acStdSave")->trigger(); // lets the deleted entities go
    ASSERT_TRUE(ui.shown().empty()) << firstMessage();
    EXPECT_TRUE(rowOf("DEMOtk", nodeId, "NAIM").empty()) << "the saved tables are the demo's again";
    EXPECT_TRUE(rowOf("DEMOk-k", chamberId, "NAIM").empty());
    EXPECT_TRUE(rowOf("DEMOuch", sectionId, "NAIM1").empty());
    std::vector<double> headsBefore;
    for (DObject* c : consumers())
        headsBefore.push_back(shownHead(*c));
    window->menuItem("mnCloseScheme")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(window->EditorWindows().empty()) << firstMessage();

    const std::string calculate = "cd '" + dir.path().string() + "' && '" + std::string(TEVRA_BINARY_DIR) +
                                  "/bin/netcalc' '" + (demoDir() / "DEMO").string() + "' > netcalc.out 2>&1";
    ASSERT_EQ(std::system(calculate.c_str()), 0) << calculate;
    const std::vector<std::vector<std::string>> common = rows(demoDir() / "DEMOoid.dbf", "O_ARTSET");
    ASSERT_EQ(common.size(), 1u);
    EXPECT_EQ(common[0][0], "0") << "the calculation succeeded";

    window->OpenSchemePath((demoDir() / "DEMO").string());
    editor = window->ActiveEditorWindow();
    ASSERT_NE(editor, nullptr) << firstMessage();
    EXPECT_EQ(editor->Changed, 0) << "renewed captions are no change of the scheme";
    const std::vector<DObject*> calculated = consumers();
    ASSERT_EQ(calculated.size(), headsBefore.size());
    int changed = 0;
    for (size_t i = 0; i < calculated.size(); ++i) {
        const std::vector<std::string> pot = rowOf("DEMOpot", calculated[i]->entityId(), "PRESS_F PRESS_B NAIM");
        ASSERT_EQ(pot.size(), 3u);
        const double head = number(pot[0]) - number(pot[1]);
        ASSERT_FALSE(std::isnan(head)) << pot[2] << " was not calculated";
        const double shown = shownHead(*calculated[i]);
        if (std::abs(head) >= 99.95)
            EXPECT_TRUE(std::isinf(shown)) << pot[2] << ": a head too wide for its four places shows stars";
        else
            EXPECT_NEAR(shown, head, 0.05 + 1e-9) << pot[2];
        if (!(std::abs(shown - headsBefore[i]) < 0.05))
            ++changed;
    }
    EXPECT_GT(changed, 0) << "the captions show the calculation, not what the scheme was saved with";

    // The calculated demo shown whole, for a person to look at.
    window->setGeometry(window->screen()->availableGeometry());
    QApplication::processEvents();
    window->action("acZoomAll")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(testing::testOutputPath(QStringLiteral("demo_calculated_heads.png"))));
}

// A double click on a consumer's caption opens the text dialog on it (corner anchors only, its
// lines read-only); a changed height is one action that one undo takes back.
TEST_F(WindowHostTest, ADoubleClickOnACaptionOpensTheTextDialogAndOneUndoTakesTheChangeBack)
{
    DObject* consumer = consumers().front();
    auto* caption = dynamic_cast<DText*>(consumer->caption());
    ASSERT_NE(caption, nullptr);
    editor->CentreEntity(*caption);
    window->action("acSelect")->trigger();
    const std::array<PixelPoint, 4> frame = caption->screenFrame(editor->Shape());
    const QPoint at((frame[0].x + frame[2].x) / 2, (frame[0].y + frame[2].y) / 2);
    ASSERT_TRUE(caption->hitTest(editor->Shape(), editor->Shape().ScreenToWorld({at.x(), at.y()})));
    const int16_t heightBefore = caption->textParams().height;
    const float scaleBefore = caption->textParams().referenceScale;
    const int32_t recordsBefore = editor->History().Count();

    int shown = 0;
    std::vector<int> enabledAnchors;
    bool linesReadOnly = false;
    window->runDialog = [&](QDialog& d) {
        auto* dialog = dynamic_cast<TfrmTextParams*>(&d);
        if (dialog == nullptr) {
            ADD_FAILURE() << "the text dialog was expected, not " << d.objectName().toStdString();
            return false;
        }
        ++shown;
        for (QAbstractButton* anchor : dialog->rgAffixment()->buttons())
            if (anchor->isEnabled())
                enabledAnchors.push_back(dialog->rgAffixment()->id(anchor));
        linesReadOnly = dialog->memoText()->isReadOnly();
        dialog->seHeight()->setValue(dialog->seHeight()->value() + 7);
        return true;
    };
    doubleClick(at);
    window->runDialog = nullptr;

    ASSERT_EQ(shown, 1);
    std::sort(enabledAnchors.begin(), enabledAnchors.end());
    EXPECT_EQ(enabledAnchors, (std::vector<int>{0, 2, 6, 8})) << "a caption offers the corner anchors only";
    EXPECT_TRUE(linesReadOnly) << "a caption's lines come from its record";
    EXPECT_NE(caption->textParams().height, heightBefore);
    EXPECT_EQ(editor->History().Count(), recordsBefore + 1) << "the change is one action";

    undo();
    EXPECT_EQ(caption->textParams().height, heightBefore);
    EXPECT_FLOAT_EQ(caption->textParams().referenceScale, scaleBefore);
}

// A single click of the objects tool: the node is on the screen once the double-click time has
// passed, with no mouse move after it (what the window's backing store holds, not a fresh render).
TEST_F(WindowHostTest, ASingleClickOfTheObjectsToolShowsTheObjectWithoutAMouseMove)
{
    insertionItem(InsertionGroup::Objects, "Точка")->trigger();
    const QPoint at = freePoint();
    const QRect around(box->mapTo(box->window(), at - QPoint(8, 8)), QSize(17, 17));
    auto onScreen = [&] {
        QApplication::processEvents();
        const QImage screen = box->window()->screen()->grabWindow(box->window()->winId()).toImage();
        return screen.copy(around);
    };
    auto darkPixels = [](const QImage& image) {
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    ++dark;
        return dark;
    };
    ASSERT_EQ(darkPixels(onScreen()), 0) << "the place is empty before the click";

    const size_t before = editor->Shape().layer(kLayerObjects).entities().size();
    send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(testing::waitForDrawingPress(*editor));
    ASSERT_EQ(editor->Shape().layer(kLayerObjects).entities().size(), before + 1);

    const QImage shown = onScreen();
    shown.save(testing::testOutputPath(QStringLiteral("single_click_node.png")));
    EXPECT_GT(darkPixels(shown), 4) << "the node is on the screen without a mouse move";
}

// The system's decimal separator and the screen's resolution reach the model from the window.
TEST_F(WindowHostTest, TheWindowAnswersWithTheSystemsSeparatorAndTheScreensResolution)
{
    const DocumentHost& host = editor->Host();
    EXPECT_EQ(host.pixelsPerInch(), window->logicalDpiX());
    // Run once more with LC_ALL=ru_RU.UTF-8 (a Russian desktop), where numbers take a comma.
    if (qgetenv("LC_ALL").startsWith("ru_RU")) {
        EXPECT_EQ(host.decimalSeparator(), ',');
    } else {
        const QString point = QLocale::system().decimalPoint();
        EXPECT_EQ(host.decimalSeparator(), point.size() == 1 ? static_cast<char>(point[0].unicode()) : '.');
    }
    EXPECT_EQ(host.libraryName(), "HEAT.CML");
    EXPECT_EQ(host.objectNamePrefix(4), fromUtf8(CodePage::Ansi1251, "ТК-"));
    EXPECT_EQ(host.constructionNamePrefix(0), fromUtf8(CodePage::Ansi1251, "Кам-"));
    ASSERT_TRUE(host.groundLevelDefault().has_value());
    EXPECT_DOUBLE_EQ(number(*host.groundLevelDefault()), 150.0);
}

// A DOS scheme imported into a window: the entity table holds one record per object and building,
// read back with python3-dbfread right after the window is made (before any save); the valves on
// its sections keep the records their import wrote.
TEST_F(WindowHostTest, ADosSchemeImportedIntoAWindowHasOneEntityRecordPerObject)
{
    const fs::path plan = dir.path() / "dos";
    fs::create_directories(plan);
    for (const auto& entry : fs::directory_iterator(dir.path() / "PROJECT"))
        fs::copy_file(entry.path(), plan / ("plan" + entry.path().filename().string()));
    const std::vector<uint8_t> grf = dos::testing::writeGrf(dos::testing::sampleNetwork());
    std::ofstream(plan / "plan001.grf", std::ios::binary)
        .write(reinterpret_cast<const char*>(grf.data()), static_cast<std::streamsize>(grf.size()));

    TfrmEdMain* imported =
        TfrmEdMain::CreateFromDosFile(*window, (plan / "plan001.grf").string(), testing::testScreen());
    ASSERT_NE(imported, nullptr);
    window->AddEditorWindow(imported);
    std::multiset<std::string> expected;
    for (int layer : {kLayerObjects, kLayerConstructions})
        for (DEntity* entity : imported->Shape().layer(layer).entities())
            if (entity != nullptr && (entity->kind() == kKindObject || entity->kind() == kKindConstruction ||
                                      entity->kind() == kKindProportionalConstruction))
                expected.insert(std::to_string(entity->entityId()));
    ASSERT_FALSE(expected.empty());

    std::multiset<std::string> recorded;
    for (const std::vector<std::string>& row : rows(plan / "plan.dbf", "ENTITYID ENTITIES STATUS"))
        if (row.size() == 3 && row[2] != "3")
            recorded.insert(row[0]);
    for (const std::string& id : expected)
        EXPECT_EQ(recorded.count(id), 1u) << "the entity table's records of " << id;
    for (const std::string& id : recorded)
        EXPECT_EQ(recorded.count(id), 1u) << id << " is recorded twice";
    // The search sees them: the window shows its search items.
    EXPECT_TRUE(imported->menuItem("mnSearch")->isVisible());
}

} // namespace
} // namespace tevra::app
