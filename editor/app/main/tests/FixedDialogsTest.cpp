// The editor's dialogs with a dialog border (the grid, the scheme and file dialogs, the measuring
// and text dialogs) keep, in both directions, the size they show with: a window manager offers
// neither resizing nor maximising them. The error list is sizeable and stays so.
#include "AppTestSupport.h"

#include "editor/app/dialogs/InsertFragmentDialog.h"
#include "editor/app/dialogs/NewSchemeDialog.h"
#include "editor/app/dialogs/SchemeListDialogs.h"
#include "editor/app/dialogs/SmallDialogs.h"
#include "editor/app/dialogs/ToolBarsDialog.h"
#include "editor/app/measure/MeasureDialogs.h"
#include "editor/app/measure/NameDialog.h"
#include "editor/app/measure/TextDialog.h"
#include "editor/app/measure/WorkAreaDialog.h"
#include "editor/app/scales/ScalesDialog.h"

#include <QToolBar>

#include <functional>
#include <memory>

namespace tevra::app {
namespace {

using FixedDialogsTest = testing::MainWindowFixture;

// Each dialog goes through the same checks: a fixed size reads back as equal minimum and maximum,
// and the size it shows with must be that same size.
TEST_F(FixedDialogsTest, EveryDialogWithADialogBorderKeepsTheSizeItShowsWith)
{
    // The tool bars dialog gets a pointer to this bar. Declared before the list, it outlives every
    // dialog the loop makes and destroys.
    QToolBar bar;
    // These are factories rather than dialogs, so each dialog is built only in its own iteration
    // and deleted when `dialog` leaves scope.
    const std::pair<const char*, std::function<std::unique_ptr<QDialog>()>> dialogs[] = {
        {"new scheme", [] { return std::make_unique<TfrmNewSchemeDlg>(); }},
        {"about", [] { return std::make_unique<TfrmAbout>(); }},
        {"import", [] { return std::make_unique<TfrmImportDlg>(); }},
        {"scheme list", [] { return std::make_unique<TfrmOpen_Scheme>(); }},
        {"save fragment", [] { return std::make_unique<TfrmSave_Fragment>(); }},
        {"tool bars", [&bar] { return std::make_unique<TfrmSetToolBars>(std::vector<QToolBar*>{&bar}, false); }},
        {"fragment layers", [] { return std::make_unique<TfrmInsertFragment>(std::vector<std::string>{"Слой"}); }},
        {"section length", [] { return std::make_unique<TfrmGetLength>(); }},
        {"building area", [] { return std::make_unique<TfrmGetArea>(); }},
        {"rename", [] { return std::make_unique<TfrmChangeNaim>(); }},
        {"text", [] { return std::make_unique<TfrmTextParams>(); }},
        {"work area", [] { return std::make_unique<TfrmShapeExtent>(); }},
        {"grid", [] { return std::make_unique<TfrmScales>(); }},
    };
    for (const auto& [name, make] : dialogs) {
        SCOPED_TRACE(name);
        std::unique_ptr<QDialog> dialog = make();
        dialog->show();
        // Lets the events queued by show run, so the sizes read below are the ones the dialog
        // settled on.
        QApplication::processEvents();
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
        EXPECT_EQ(dialog->size(), dialog->minimumSize());
        // Equal minimum, maximum and size would also hold for a collapsed window, so lower bounds
        // are checked as well.
        EXPECT_GT(dialog->width(), 50);
        EXPECT_GT(dialog->height(), 30);
        dialog->hide();
    }
    // The counter-case, parented to the main window with one message; it shows the equality above
    // is not something every dialog gets.
    std::unique_ptr<TfrmErrMessages> errors(TfrmErrMessages::CreateWithList(window.get(), {"Ошибка"}));
    errors->show();
    QApplication::processEvents();
    EXPECT_NE(errors->minimumSize(), errors->maximumSize()) << "the error list is sizeable";
    errors->hide();
}

} // namespace
} // namespace tevra::app
