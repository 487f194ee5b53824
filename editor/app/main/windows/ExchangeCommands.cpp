// The main window's fragment and exchange commands: DXF export, inserting a fragment file or a
// DXF drawing into the active scheme (standalone and controlled forms), the import items of the
// tool bar's drop-down, and the layer choice a dropped fragment asks for.
#include "editor/app/main/windows/MainWindow.h"

#include "editor/app/dialogs/InsertFragmentDialog.h"
#include "editor/app/dialogs/SchemeListDialogs.h"
#include "editor/app/main/windows/EditorWindow.h"
#include "editor/app/main/windows/WaitCursorScope.h"
#include "editor/common/Paths.h"
#include "editor/common/Settings.h"
#include "editor/common/SilentAbort.h"
#include "editor/exchange/dxf/DxfExport.h"
#include "editor/model/fragments/InsertedFragment.h"
#include "platform/bytes/AsciiCase.h"
#include "platform/ui/UiServices.h"

#include <QAction>
#include <QPointer>

#include <filesystem>

namespace tevra::app {

namespace {

constexpr const char* kFragmentInsertCaption = "Вставить фрагмент";

void showFragmentInsertFailed(const std::string& path)
{
    currentUiServices().showError(kFragmentInsertCaption, "Вставка невозможна.\nСхема <" + path + "> - ошибка вставки");
}

// Runs one insertion; an error the insertion did not report itself shows the failure box.
// False when it failed that way.
bool runFragmentInsertion(const std::string& path, const std::function<void()>& insert)
{
    try {
        WaitCursorScope wait;
        insert();
    } catch (const model::SilentAbort&) {
        // Reported where it happened.
    } catch (const std::exception&) {
        showFragmentInsertFailed(path);
        return false;
    }
    return true;
}

bool isDxfFileName(const std::string& path)
{
    return asciiToUpper(std::filesystem::path(path).extension().string()) == ".DXF";
}

} // namespace

void TfrmMain::connectExchangeCommands()
{
    for (const char* name : {"mnExportToDXF", "popExportDXF"})
        connect(items_[name], &QAction::triggered, this, [this] { CommandExportDxf(); });
    connect(actions_["acInsertFragment"], &QAction::triggered, this, [this] { CommandInsertFragment(); });
    for (const char* name : {"mnTevraInsertWGRF", "popTevraInsertWGRF"})
        connect(items_[name], &QAction::triggered, this, [this] { CommandInsertListScheme(); });
    for (const char* name : {"mnTevraInsertDXF", "popTevraInsertDXF"})
        connect(items_[name], &QAction::triggered, this, [this] { CommandInsertDxfFile(); });
    for (const char* name : {"popImportDOS", "popImportDXF"}) {
        QAction* item = items_[name];
        connect(item, &QAction::triggered, this, [this, item] { CommandImport(item->data().toInt()); });
    }

    // A double click on a dropped fragment asks which of its layers join the scheme.
    QPointer<TfrmMain> self(this);
    model::DInsertedFragment::ShowInsertFragmentDialog =
        [self](model::DShape& /*scheme*/, model::DShape& ownShape) -> std::optional<std::vector<bool>> {
        std::vector<int> chosen;
        const ModalRunner run = self != nullptr && self->runDialog ? self->runDialog : ModalRunner(RunDialogModally);
        if (!ShowInsertFragmentDialog(ownShape, chosen, self.data(), run))
            return std::nullopt;
        return std::vector<bool>(chosen.begin(), chosen.end());
    };
}

void TfrmMain::CommandExportDxf()
{
    TfrmEdMain* window = ActiveEditorWindow();
    if (window == nullptr)
        return;
    const std::optional<std::string> path =
        saveFileDialog(QStringLiteral("Сохранить как.."), QString::fromStdString(ChangeExtToDxf(window->FileName)),
                       QStringLiteral("Autocad DXF (*.dxf)"));
    if (!path)
        return;
    WaitCursorScope wait;
    dxf::ExportDxf(window->Shape(), *path); // reports its own failure
}

void TfrmMain::CommandInsertFragment()
{
    TfrmEdMain* window = ActiveEditorWindow();
    if (window == nullptr)
        return;
    // Only a scheme saved as a scheme file takes a fragment: its tables must be where it lies.
    const std::string caption = window->Caption();
    if (caption != ChangeExtToWgrf(caption)) {
        currentUiServices().showError(kFragmentInsertCaption,
                                      "Вставка невозможна.\nНеобходимо сохранить текущую схему");
        return;
    }
    const std::optional<std::string> path = openFileDialog(
        QStringLiteral("Вставить фрагмент"), QStringLiteral("Lumisol WGRF (*.wgrf);;Autocad DXF (*.dxf)"));
    if (!path)
        return;
    // The file's kind is the filter it was chosen with, which is its extension.
    const bool inserted = runFragmentInsertion(*path, [&] {
        if (isDxfFileName(*path))
            window->InsertDXFFragment(*path);
        else
            window->InsertFragmentFile(*path);
    });
    if (!inserted)
        return;
    // The objects tool places the fragment that now follows the mouse.
    ExecuteTool(actions_["acObjects"], true);
    UpdateActions();
}

void TfrmMain::CommandInsertListScheme()
{
    TfrmEdMain* window = ActiveEditorWindow();
    if (window == nullptr)
        return;
    TfrmOpen_Scheme dialog(QString::fromUtf8(kFragmentInsertCaption), this);
    if (!dialog.Execute(GetTevraDir(), runDialog))
        return;
    const std::string path = dialog.SchemePath + ".wgrf";
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        currentUiServices().showError(kFragmentInsertCaption, "Вставка невозможна.\nНеобходимо конвертировать схему <" +
                                                                  FileNameWithoutExt(dialog.SchemePath) +
                                                                  "> в формат WGRF");
        return;
    }
    runFragmentInsertion(path, [&] { window->InsertFragmentFile(path); });
    UpdateActions();
}

void TfrmMain::CommandInsertDxfFile()
{
    TfrmEdMain* window = ActiveEditorWindow();
    if (window == nullptr)
        return;
    const std::optional<std::string> path =
        openFileDialog(QStringLiteral("Вставить фрагмент"), QStringLiteral("Autocad DXF (*.dxf)"));
    if (!path)
        return;
    runFragmentInsertion(*path, [&] { window->InsertDXFFragment(*path); });
    UpdateActions();
}

} // namespace tevra::app
