// The editor window's scheme files: a window made from a ".wgrf" file, from a DOS scheme, a new
// scheme, saving the scheme as one, and the database check. The file format and the older
// versions live in editor/exchange/schemefile, the tables, saving and the check in the window's
// scheme session (editor/exchange/session); this file does the window's part: its fields, the
// library, the trackbars, the caption and the changed mark.
#include "editor/app/main/windows/EditorWindow.h"
#include "editor/app/main/windows/WaitCursorScope.h"

#include "editor/app/main/windows/MainWindow.h"
#include "editor/common/LibraryList.h"
#include "editor/common/Paths.h"
#include "editor/common/ProgramDir.h"
#include "editor/common/Settings.h"
#include "editor/common/SilentAbort.h"
#include "editor/data/library/ReadSymbolLibrary.h"
#include "editor/data/tables/DosRecordIds.h"
#include "editor/exchange/dos/DosSchemeImport.h"
#include "editor/exchange/dos/DosValveStates.h"
#include "editor/exchange/dxf/DxfImport.h"
#include "editor/exchange/schemefile/SchemeFile.h"
#include "editor/exchange/session/DatabaseCheck.h"
#include "editor/data/journal/SaveJournal.h"
#include "editor/model/core/Colors.h"
#include "platform/bytes/AsciiCase.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/UiServices.h"

#include <QGuiApplication>
#include <QSlider>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace tevra::app {

namespace {

std::string ansiOf(const std::string& utf8)
{
    return fromUtf8(CodePage::Ansi1251, utf8);
}

// What the scheme session asks of the window.
class WindowSteps : public exchange::SchemeWindowSteps {
public:
    explicit WindowSteps(TfrmEdMain& window) : window_(window) {}
    int32_t HorizontalPosition() const override { return window_.frmPaint()->scbrHorz()->value(); }
    int32_t VerticalPosition() const override { return window_.frmPaint()->scbrVert()->value(); }
    std::string Caption() const override { return window_.Caption(); }
    void SetCaption(const std::string& caption) override { window_.SetCaption(caption); }
    void SetFileName(const std::string& path) override { window_.FileName = path; }
    // Saving and the database check make the recorded changes permanent (keepChanges) before the
    // tables are carried or checked, so that undo can no longer roll back what the file holds.
    void ClearHistory(bool keepChanges) override { window_.History().ClearAll(keepChanges); }
    bool IsModified() const override { return window_.IsModified(); }
    void ShowErrorList(const std::vector<std::string>& lines) override { window_.ShowErrorList(lines); }
    void Repaint() override { window_.frmPaint()->RepaintDocument(); }

private:
    TfrmEdMain& window_;
};

} // namespace

void TfrmEdMain::syncSession()
{
    session_->FileName = FileName;
    session_->LibraryName = LibraryName;
    session_->SecondName = SecondName;
    session_->Changed = Changed != 0;
    session_->Imported = Imported != 0;
    session_->AttachShape(frmPaint_->Shape());
    session_->AttachLibrary(libraryRead_ ? &library_ : nullptr);
}

void TfrmEdMain::takeSessionMarks()
{
    FileName = session_->FileName;
    Changed = session_->Changed ? 1 : 0;
}

void TfrmEdMain::bindTables(bool ask)
{
    syncSession();
    session_->BuildTableDescriptions();
    try {
        session_->OpenSchemeDatabase(ask);
    } catch (const std::exception&) {
        // The scheme stays open without its tables; the table code has said why.
    }
    InitResTextDescriptions();
}

void TfrmEdMain::InitResTextDescriptions()
{
    syncSession();
    WindowSteps steps(*this);
    session_->InitResTextDescriptions(steps);
}

TfrmEdMain* TfrmEdMain::CreateFromFile(TfrmMain& main, const std::string& path, const model::ScreenMetrics& screen)
{
    WaitCursorScope wait;
    const model::DShapeColors colors = model::builtInShapeColors(GetShapeColorsNumber());
    // A save to this file that a kill interrupted is finished or rolled back before it is read.
    storage::RecoverInterruptedSaves(dbf::disk_storage(), path);
    const exchange::SchemeFileRead file = exchange::ReadSchemeFileHead(path);
    if (!exchange::SchemeLibraryExists(file.head, programDirectory()))
        throw model::SilentAbort("the scheme's library is missing");

    std::unique_ptr<TfrmEdMain> window(new TfrmEdMain(main, screen));
    window->LibraryName = file.head.libraryName;
    window->SecondName = file.head.secondName;
    window->FileName = path;
    // As when a scheme is opened in any editor: a library that cannot be read leaves the symbols
    // undrawn but the scheme open.
    window->libraryRead_ = storage::ReadSymbolLibrary(window->LibraryName, window->library_);
    std::unique_ptr<model::DShape> shape = exchange::ReadSchemeFileBody(file, path, window->Host(), screen, colors);

    window->SetCaption(ansiOf(path));
    window->frmPaint_->SetTrackBars(shape->extents(), file.head.horizontalPosition, file.head.verticalPosition);
    window->frmPaint_->SetShape(std::move(shape));
    window->bindTables(GetAskForChangeStructure());
    window->session_->IsNew = false;
    window->FormCreate();
    return window.release();
}

namespace {

constexpr std::string_view kHeatSchemeEnding = "001";

bool isHeatSchemeName(const std::string& name)
{
    return name.size() >= kHeatSchemeEnding.size() && name.ends_with(kHeatSchemeEnding);
}

} // namespace

std::string TfrmEdMain::DosSchemeBase(const std::string& path)
{
    const std::string name = FileNameWithoutExt(path);
    const std::string dir = GetFileDir(path);
    return dir + (isHeatSchemeName(name) ? name.substr(0, name.find(kHeatSchemeEnding)) : name);
}

TfrmEdMain* TfrmEdMain::CreateFromDosFile(TfrmMain& main, const std::string& path, const model::ScreenMetrics& screen)
{
    WaitCursorScope wait;
    const model::DShapeColors colors = model::builtInShapeColors(GetShapeColorsNumber());
    std::unique_ptr<TfrmEdMain> window = CreateEmpty(main, kNewSchemeExtents, screen);
    window->Imported = 1;
    window->FileName = path;
    const bool heatScheme = isHeatSchemeName(FileNameWithoutExt(path));
    window->LibraryName = heatScheme ? "heat.cml" : "default.cml";
    window->libraryRead_ = storage::ReadSymbolLibrary(window->LibraryName, window->library_);
    if (!window->libraryRead_)
        return nullptr;

    std::unique_ptr<model::DShape> shape = dos::ConvertDosScheme(window->Host(), screen, colors, path);
    const bool converted = shape != nullptr;
    if (converted) {
        const model::DShapeExtents extents = shape->extents();
        window->frmPaint_->SetTrackBars(extents, exchange::TrackbarMiddle(extents.horizontalMin, extents.horizontalMax),
                                        exchange::TrackbarMiddle(extents.verticalMin, extents.verticalMax));
        window->frmPaint_->SetShape(std::move(shape));
    }
    const std::string dir = GetFileDir(path);
    if (heatScheme)
        window->FileName = DosSchemeBase(path);
    window->SetCaption(ansiOf(dir + FileNameWithoutExt(window->FileName) + ".grf"));
    if (converted) {
        // A heat-network scheme's tables lie beside it under the name without "001"; their
        // records get identifiers of their type code and number, which the renewal of the
        // identifiers then replaces.
        if (heatScheme)
            window->bindTables(false);
        storage::ConvertDosRecordIds(window->session_->Cache(), std::to_string(window->Shape().GetShapeID()),
                                     window->session_->GetSchemeDir(), window->session_->Tables().SchemeTableNames);
        window->Shape().RenewEntityIDs();
        dos::SetDosValveStates(window->Shape());
    }
    window->FormCreate();
    return window.release();
}

TfrmEdMain* TfrmEdMain::CreateFromDXF(TfrmMain& main, const std::string& libraryName, const std::string& path,
                                      const model::ScreenMetrics& screen)
{
    WaitCursorScope wait;
    const model::DShapeColors colors = model::builtInShapeColors(GetShapeColorsNumber());
    std::unique_ptr<TfrmEdMain> window(new TfrmEdMain(main, screen));
    window->LibraryName = libraryName;
    window->libraryRead_ = storage::ReadSymbolLibrary(window->LibraryName, window->library_);
    window->FileName = GetFileDir(path) + FileNameWithoutExt(path);
    // A library that cannot be read (the reader has said why) makes no window.
    if (!window->libraryRead_)
        return nullptr;
    std::unique_ptr<model::DShape> shape = dxf::ReadDxfFile(window->Host(), screen, colors, path);
    if (shape == nullptr)
        return nullptr;
    const model::DShapeExtents extents = shape->extents();
    window->frmPaint_->SetTrackBars(extents, exchange::TrackbarMiddle(extents.horizontalMin, extents.horizontalMax),
                                    exchange::TrackbarMiddle(extents.verticalMin, extents.verticalMax));
    window->frmPaint_->SetShape(std::move(shape));
    // The window is captioned with the drawing it came from until it is saved as a scheme.
    window->SetCaption(ansiOf(path));
    window->FormCreate();
    return window.release();
}

std::string TfrmEdMain::SchemeFilePath() const
{
    return GetFileDir(FileName) + FileNameWithoutExt(FileName) + ".wgrf";
}

TfrmEdMain* TfrmEdMain::CreateScheme(TfrmMain& main, const exchange::TCreateStructure& answers,
                                     const model::ScreenMetrics& screen)
{
    WaitCursorScope wait;
    const std::string library = asciiToUpper(answers.libraryName);
    if (!FindLibraryFile(programDirectory(), library)) {
        exchange::ShowLibraryMissing(library);
        return nullptr;
    }
    const model::DShapeExtents extents{answers.horizontalMax, answers.horizontalMin, answers.verticalMax,
                                       answers.verticalMin};
    std::unique_ptr<TfrmEdMain> window = CreateEmpty(
        main, extents, screen, exchange::NewSchemeTrackbarPosition(answers.horizontalMin, answers.horizontalMax),
        exchange::NewSchemeTrackbarPosition(answers.verticalMin, answers.verticalMax));
    window->LibraryName = answers.libraryName;
    window->FileName = answers.fileName;
    window->SecondName = answers.secondName;
    // The chosen scale with the grid on and both grid steps automatic.
    model::DShape& shape = window->Shape();
    model::DScaleParams& scale = shape.view().scale();
    scale.ScaleIndex = std::clamp(answers.scaleIndex, 0, model::kScaleCount - 1);
    scale.Zoom = model::ScaleFactors[static_cast<size_t>(scale.ScaleIndex)];
    scale.GridRequested = 1;
    scale.GridShown = 1;
    scale.RequestedStepX = -1;
    scale.RequestedStepY = -1;
    model::ComputeScaleRecord(scale, shape.view().screenWidth(), shape.view().screenHeight(),
                              shape.view().pixelsPerMmX(), shape.view().pixelsPerMmY());
    window->libraryRead_ = storage::ReadSymbolLibrary(window->LibraryName, window->library_);
    if (!window->libraryRead_)
        return nullptr;
    window->SetCaption(ansiOf(window->FileName));
    window->syncSession();
    window->session_->PrepareNewTables();
    WindowSteps steps(*window);
    window->session_->InitResTextDescriptions(steps);
    window->FormCreate();
    return window.release();
}

void TfrmEdMain::PrepareNewTables()
{
    syncSession();
    session_->PrepareNewTables();
    WindowSteps steps(*this);
    session_->InitResTextDescriptions(steps);
}

void TfrmEdMain::CreateImportedRecords()
{
    syncSession();
    session_->CreateImportedRecords();
}

bool TfrmEdMain::SaveScheme(const std::string& requestedPath)
{
    if (main_.WindowOfScheme(requestedPath, this) != nullptr) {
        currentUiServices().showError("Сохранение схемы",
                                      "Сохранение невозможно.\n" + OpenInAnotherWindowText(requestedPath));
        return false;
    }
    WaitCursorScope wait;
    syncSession();
    WindowSteps steps(*this);
    const exchange::SaveOutcome outcome = session_->SaveScheme(requestedPath, steps);
    takeSessionMarks();
    return outcome == exchange::SaveOutcome::Saved;
}

exchange::FragmentSaveOutcome TfrmEdMain::SaveFragment(const std::string& path)
{
    if (main_.WindowOfScheme(path, this) != nullptr) {
        currentUiServices().showError("Сохранить фрагмент",
                                      "Сохранение фрагмента невозможно.\n" + OpenInAnotherWindowText(path));
        return exchange::FragmentSaveOutcome::Refused;
    }
    syncSession();
    WindowSteps steps(*this);
    return session_->SaveFragment(path, steps);
}

void TfrmEdMain::mnDatabaseValidationClick()
{
    WaitCursorScope wait;
    syncSession();
    WindowSteps steps(*this);
    session_->CheckDatabase(steps);
    takeSessionMarks();
}

} // namespace tevra::app
