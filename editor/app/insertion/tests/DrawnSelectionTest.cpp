// Selecting what was just drawn, as a user does: a source, a consumer and the section between
// them placed from the insertion menus, then the select tool's click on each and a band drawn
// round all of them. Nothing rebuilds the layer indexes in between: the drawn entities must be
// indexed by their own creation.
#include "editor/app/dialogs/NewSchemeDialog.h"
#include "editor/app/insertion/InsertionMenus.h"
#include "editor/app/main/tests/AppTestSupport.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/document/SelectedShape.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <set>

namespace tevra::app {
namespace {

namespace fs = std::filesystem;
using namespace tevra::model;

class DrawnSelectionTest : public testing::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        fs::copy(fs::path(TEVRA_BINARY_DIR) / "product", dir.path(), fs::copy_options::recursive);
        window->show();
        window->runDialog = [&](QDialog& d) {
            auto& dialog = static_cast<TfrmNewSchemeDlg&>(d);
            dialog.SetDirectory(dir.path().string());
            dialog.Edit1()->setText(QStringLiteral("drawn"));
            dialog.cmbCmlName()->setCurrentText(QStringLiteral("HEAT.CML"));
            dialog.OkBtn()->click();
            return d.result() == QDialog::Accepted;
        };
        window->menuItem("mnNewScheme")->trigger();
        QApplication::processEvents();
        editor = window->ActiveEditorWindow();
        ASSERT_NE(editor, nullptr);
        editor->Shape().SetZoom(1.0 / 2000, false);
        editor->ApplyScale();
    }
    void press(WorldPoint at) { pressAt(editor->Shape().WorldToScreen(at)); }
    void pressAt(PixelPoint p)
    {
        editor->frmPaintPaintBoxMouseMove(0, p.x, p.y);
        editor->frmPaintPaintBoxMouseDown(kButtonLeft, kShiftLeftButton, p.x, p.y);
    }
    void click(WorldPoint at)
    {
        press(at);
        ASSERT_TRUE(testing::waitForDrawingPress(*editor));
        const PixelPoint p = editor->Shape().WorldToScreen(at);
        editor->frmPaintPaintBoxMouseUp(kButtonLeft, 0, p.x, p.y);
    }
    QAction* symbolNamed(const char* utf8)
    {
        for (QAction* item : editor->Insertion().items(InsertionGroup::Objects))
            if (item->text() == QString::fromUtf8(utf8))
                return item;
        ADD_FAILURE() << utf8;
        return editor->Insertion().items(InsertionGroup::Objects)[0];
    }
    // A source and a consumer joined by a section with a bend.
    void drawDistrict()
    {
        symbolNamed("Источник теплоты")->trigger();
        click(source);
        symbolNamed("Абонент")->trigger();
        click(consumer);
        editor->Insertion().items(InsertionGroup::Pipes)[0]->trigger();
        click(source);
        click(bend);
        click(consumer);
        ASSERT_EQ(editor->Shape().creation().entity(), nullptr);
    }
    std::set<DEntity*> selected() const
    {
        std::set<DEntity*> entities;
        for (int i = 0; i < editor->Shape().SelectedCount(); ++i)
            entities.insert(editor->Shape().selection()->GetSelected(i));
        return entities;
    }
    // The entity drawn first on a layer.
    DEntity* first(int layer) const
    {
        const auto& entities = editor->Shape().layer(layer).entities();
        return entities.empty() ? nullptr : entities.front();
    }

    TfrmEdMain* editor = nullptr;
    const WorldPoint source{-40000, 0}, consumer{40000, 0}, bend{0, 20000};
};

TEST_F(DrawnSelectionTest, AClickSelectsEachDrawnEntity)
{
    drawDistrict();
    window->action("acSelect")->trigger();
    DEntity* drawnSource = first(kLayerObjects);
    DEntity* drawnSection = first(kLayerPipes);
    ASSERT_NE(drawnSource, nullptr);
    ASSERT_NE(drawnSection, nullptr);

    struct Case {
        const char* what;
        WorldPoint at;
        DEntity* expected;
    };
    // The section's middle vertex lies on no object: a press there picks the section.
    const Case cases[] = {{"the source", source, drawnSource}, {"the section's bend", bend, drawnSection}};
    for (const Case& c : cases) {
        const PixelPoint p = editor->Shape().WorldToScreen(c.at);
        EXPECT_NO_THROW({
            pressAt(p);
            editor->frmPaintPaintBoxMouseUp(kButtonLeft, 0, p.x, p.y);
        }) << c.what;
        EXPECT_EQ(selected(), std::set<DEntity*>{c.expected}) << c.what;
    }
}

TEST_F(DrawnSelectionTest, ABandSelectsEveryDrawnEntityOnce)
{
    drawDistrict();
    window->action("acSelect")->trigger();
    DShape& shape = editor->Shape();
    const PixelPoint from = shape.WorldToScreen({-60000, 40000});
    const PixelPoint to = shape.WorldToScreen({60000, -20000});
    EXPECT_NO_THROW({
        pressAt(from);
        editor->frmPaintPaintBoxMouseMove(kShiftLeftButton, (from.x + to.x) / 2, (from.y + to.y) / 2);
        editor->frmPaintPaintBoxMouseMove(kShiftLeftButton, to.x, to.y);
        editor->frmPaintPaintBoxMouseUp(kButtonLeft, 0, to.x, to.y);
    });
    // Both objects and the section, each once (an entity indexed twice would be listed twice).
    std::set<DEntity*> expected;
    for (int layer : {kLayerObjects, kLayerPipes})
        for (DEntity* entity : shape.layer(layer).entities())
            expected.insert(entity);
    ASSERT_EQ(expected.size(), 3u);
    std::multiset<DEntity*> listed;
    for (int i = 0; i < shape.SelectedCount(); ++i)
        listed.insert(shape.selection()->GetSelected(i));
    for (DEntity* entity : expected)
        EXPECT_EQ(listed.count(entity), 1u);
}

} // namespace
} // namespace tevra::app
