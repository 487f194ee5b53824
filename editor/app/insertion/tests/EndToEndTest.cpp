// An engineer's session driven through the editor's own actions and scripted dialogs: a new
// scheme with the heat-network library, a source, three nodes and two consumers placed from the
// objects menu, the sections between them drawn with a line type from the pipes menu, saved,
// closed and opened again: every object and every section with both its ends comes back.
#include "editor/app/dialogs/NewSchemeDialog.h"
#include "editor/app/insertion/InsertionMenus.h"
#include "editor/app/main/tests/AppTestSupport.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/objects/Object.h"
#include "editor/model/objects/Pipe.h"

#include <QAction>
#include <QElapsedTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tevra::app {
namespace {

namespace fs = std::filesystem;
using namespace tevra::model;

class EndToEndTest : public testing::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The product directory: the library, the catalogues and the table templates of new schemes.
        fs::copy(fs::path(TEVRA_BINARY_DIR) / "product", dir.path(), fs::copy_options::recursive);
        window->show();
    }
    // A click of the left button at a world point, as the mouse gives it to the window.
    void click(TfrmEdMain* editor, WorldPoint at)
    {
        const PixelPoint p = editor->Shape().WorldToScreen(at);
        editor->frmPaintPaintBoxMouseMove(0, p.x, p.y);
        editor->frmPaintPaintBoxMouseDown(kButtonLeft, kShiftLeftButton, p.x, p.y);
        ASSERT_TRUE(testing::waitForDrawingPress(editor->Shape()));
        editor->frmPaintPaintBoxMouseUp(kButtonLeft, 0, p.x, p.y);
    }
};

TEST_F(EndToEndTest, DrawSaveCloseReopen)
{
    window->runDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TfrmNewSchemeDlg&>(d);
        dialog.SetDirectory(dir.path().string());
        dialog.Edit1()->setText(QStringLiteral("district"));
        dialog.cmbCmlName()->setCurrentText(QStringLiteral("HEAT.CML"));
        dialog.OkBtn()->click();
        return d.result() == QDialog::Accepted;
    };
    window->menuItem("mnNewScheme")->trigger();
    ASSERT_EQ(window->EditorWindows().size(), 1u);
    TfrmEdMain* editor = window->EditorWindows()[0];
    QApplication::processEvents();
    // A new scheme starts at the first scale; 1:2000 shows the whole district.
    editor->Shape().SetZoom(1.0 / 2000, false);
    editor->ApplyScale();
    const InsertionMenus& insertion = editor->Insertion();
    const storage::SymbolLibrary& library = *editor->SymbolLibrary();

    // Symbols by their names in the library: the source, a node and a consumer.
    auto symbolNamed = [&](const char* utf8) {
        for (QAction* item : insertion.items(InsertionGroup::Objects))
            if (item->text() == QString::fromUtf8(utf8))
                return item;
        ADD_FAILURE() << utf8;
        return insertion.items(InsertionGroup::Objects)[0];
    };
    const WorldPoint source{-60000, 0}, node1{-20000, 0}, node2{20000, 0}, node3{20000, -40000};
    const WorldPoint consumer1{60000, 0}, consumer2{60000, -40000};
    symbolNamed("Источник теплоты")->trigger();
    click(editor, source);
    symbolNamed("Точка")->trigger();
    for (const WorldPoint& at : {node1, node2, node3})
        click(editor, at);
    symbolNamed("Абонент")->trigger();
    click(editor, consumer1);
    click(editor, consumer2);
    ASSERT_EQ(editor->Shape().layer(kLayerObjects).Count(), 6);

    // The sections, each from its first object to its last with a bend on the way.
    const std::vector<std::pair<WorldPoint, WorldPoint>> sections = {
        {source, node1}, {node1, node2}, {node2, node3}, {node2, consumer1}, {node3, consumer2}};
    const int lineType = library.lineTypeCount() - 1;
    insertion.items(InsertionGroup::Pipes)[static_cast<size_t>(lineType)]->trigger();
    EXPECT_EQ(window->CurrentToolNumber(), 2);
    for (const auto& [from, to] : sections) {
        click(editor, from);
        click(editor, {from.x + (to.x - from.x) / 2, from.y + (to.y - from.y) / 2 + 5000});
        click(editor, to);
        ASSERT_EQ(editor->Shape().creationEntity(), nullptr);
    }
    ASSERT_EQ(editor->Shape().layer(kLayerPipes).Count(), 5);
    const int inLine = editor->Shape().layer(kLayerInLineObjects).Count();
    EXPECT_EQ(inLine, 5 * static_cast<int>(library.lineType(lineType)->elements.size()));

    // Save, close (the view changes still ask; the scheme is saved, so no), open again.
    window->action("acStdSave")->trigger();
    const fs::path file = dir.path() / "district.wgrf";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(editor->Changed, 0);
    // The section table read back by dbfread: every section with both ends' numbers and names.
    const fs::path sectionsFile = dir.path() / "districtuch.dbf";
    ASSERT_TRUE(fs::exists(sectionsFile));
    const fs::path listing = dir.path() / "sections.txt";
    const std::string command = std::string("/usr/bin/python3 ") + TEVRA_SOURCE_DIR +
                                "/editor/app/insertion/tests/check_saved_sections.py '" + sectionsFile.string() + "' > '" +
                                listing.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream lines(listing);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    ASSERT_EQ(rows.size(), sections.size());
    for (const std::string& row : rows) {
        std::vector<std::string> fields;
        std::stringstream split(row);
        for (std::string field; std::getline(split, field, '|');)
            fields.push_back(field);
        ASSERT_EQ(fields.size(), 7u) << row;
        for (size_t f = 0; f < fields.size(); ++f)
            EXPECT_FALSE(fields[f].empty() || fields[f] == "None") << row << " field " << f;
    }
    if (editor->IsModified())
        ui.answerNext(MessageAnswer::No);
    window->menuItem("mnCloseScheme")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(window->EditorWindows().empty());

    window->OpenSchemePath((dir.path() / "district").string());
    ASSERT_EQ(window->EditorWindows().size(), 1u) << (ui.shown().empty() ? "" : ui.shown().back().text);
    DShape& reopened = window->EditorWindows()[0]->Shape();
    ASSERT_EQ(reopened.layer(kLayerObjects).Count(), 6);
    ASSERT_EQ(reopened.layer(kLayerPipes).Count(), 5);
    EXPECT_EQ(reopened.layer(kLayerInLineObjects).Count(), inLine);
    std::vector<int> subtypes;
    for (DEntity* object : reopened.layer(kLayerObjects).entities())
        subtypes.push_back(object->Subtype());
    EXPECT_EQ(subtypes, (std::vector<int>{0, 4, 4, 4, 7, 7}));
    for (size_t i = 0; i < sections.size(); ++i) {
        auto* pipe = dynamic_cast<DPipe*>(reopened.layer(kLayerPipes).entities()[i]);
        ASSERT_NE(pipe, nullptr);
        ASSERT_NE(pipe->startObject(), nullptr) << i;
        ASSERT_NE(pipe->endObject(), nullptr) << i;
        EXPECT_EQ(pipe->startObject()->vertices().front(), sections[i].first) << i;
        EXPECT_EQ(pipe->endObject()->vertices().front(), sections[i].second) << i;
        EXPECT_EQ(pipe->vertices().size(), 3u);
    }
}

} // namespace
} // namespace tevra::app
