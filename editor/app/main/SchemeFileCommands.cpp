// The editor window's scheme files: a window made from a ".wgrf" file, and saving the scheme as
// one. The file format, the head check, the older versions and the backup live in
// editor/exchange/schemefile; this file does the window's part: its fields, the library, the
// trackbars at the stored positions, the caption and the changed mark.
#include "editor/app/main/EditorWindow.h"

#include "editor/app/main/MainWindow.h"
#include "editor/common/Paths.h"
#include "editor/common/ProgramDir.h"
#include "editor/common/Settings.h"
#include "editor/common/SilentAbort.h"
#include "editor/data/library/ReadSymbolLibrary.h"
#include "editor/exchange/dos/DosSchemeImport.h"
#include "editor/exchange/dos/DosValveStates.h"
#include "editor/exchange/dxf/DxfImport.h"
#include "editor/exchange/schemefile/SchemeFile.h"
#include "editor/model/document/Colors.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/UiServices.h"

#include <QGuiApplication>
#include <QSlider>

#include <memory>

namespace tevra::app {

namespace {

// The wait cursor while a command reads or writes a file, restored however it ends.
class WaitCursorScope {
public:
    // The cursor is pushed here and popped in the destructor, so a command that throws while
    // reading or writing still gets its cursor back; copying is deleted so one push is never
    // popped twice.
    WaitCursorScope() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursorScope() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};

std::string ansiOf(const std::string& utf8)
{
    // Every caption set in this file goes through this conversion of a UTF-8 path.
    return fromUtf8(CodePage::Ansi1251, utf8);
}

} // namespace

// The head is read and the library checked before any window exists, so a missing library ends the
// command with a silent abort and nothing to delete. Until FormCreate returns, the window is held
// by unique_ptr, so a throw from the body read deletes it; on success the caller owns the returned
// pointer.
TfrmEdMain* TfrmEdMain::CreateFromFile(TfrmMain& main, const std::string& path, const model::ScreenMetrics& screen)
{
    WaitCursorScope wait;
    const model::DShapeColors colors = model::builtInShapeColors(GetShapeColorsNumber());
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
    // The body read needs the window's Host, which is why the window is made before the body is
    // read.
    std::unique_ptr<model::DShape> shape = exchange::ReadSchemeFileBody(file, path, window->Host(), screen, colors);

    window->SetCaption(ansiOf(path));
    // The extents are taken before the shape is moved into the paint frame on the next line.
    window->frmPaint_->SetTrackBars(shape->extents(), file.head.horizontalPosition, file.head.verticalPosition);
    window->frmPaint_->SetShape(std::move(shape));
    window->FormCreate();
    return window.release();
}

namespace {

// The middle of a trackbar range, min + (max - min) div 2.
int32_t middleOf(int32_t minimum, int32_t maximum)
{
    // The difference is taken in 64 bits so a full int32 range cannot overflow: min -100, max 300
    // gives -100 + 400 / 2 = 100. The result lies between min and max, so it fits back in int32.
    return static_cast<int32_t>(minimum + (static_cast<int64_t>(maximum) - minimum) / 2);
}

// A DOS scheme whose file name (without extension) ends in this ending is read with the heat
// library and saved under its name without the ending.
constexpr std::string_view kHeatSchemeEnding = "001";

} // namespace

// Unlike CreateFromFile, the window first gets an empty shape at the new-scheme extents, so a
// conversion that gives no shape still opens an empty window; only an unreadable library returns
// null, and unique_ptr deletes the window.
TfrmEdMain* TfrmEdMain::CreateFromDosFile(TfrmMain& main, const std::string& path, const model::ScreenMetrics& screen)
{
    WaitCursorScope wait;
    const model::DShapeColors colors = model::builtInShapeColors(GetShapeColorsNumber());
    std::unique_ptr<TfrmEdMain> window(new TfrmEdMain(main, screen));
    window->Imported = 1;
    window->frmPaint_->SetTrackBars(kNewSchemeExtents, 0, 0);
    window->frmPaint_->CreateEmptyShape(window->Host(), screen, colors);
    window->FileName = path;
    const std::string name = FileNameWithoutExt(path);
    const bool heatScheme = name.size() >= kHeatSchemeEnding.size() && name.ends_with(kHeatSchemeEnding);
    window->LibraryName = heatScheme ? "heat.cml" : "default.cml";
    window->libraryRead_ = storage::ReadSymbolLibrary(window->LibraryName, window->library_);
    if (!window->libraryRead_)
        return nullptr;

    std::unique_ptr<model::DShape> shape = dos::ConvertDosScheme(window->Host(), screen, colors, path);
    const bool converted = shape != nullptr;
    if (converted) {
        const model::DShapeExtents extents = shape->extents();
        window->frmPaint_->SetTrackBars(extents, middleOf(extents.horizontalMin, extents.horizontalMax),
                                        middleOf(extents.verticalMin, extents.verticalMax));
        window->frmPaint_->SetShape(std::move(shape));
    }
    const std::string dir = GetFileDir(path);
    // For example, "/d/NET001.dat" has name "NET001" and becomes FileName "/d/NET", captioned
    // "/d/NET.grf".
    if (heatScheme)
        window->FileName = dir + name.substr(0, name.find(kHeatSchemeEnding));
    window->SetCaption(ansiOf(dir + FileNameWithoutExt(window->FileName) + ".grf"));
    if (converted) {
        // New IDs and valve states are set only on a converted shape; the empty shape is left as
        // it was made.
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
    std::unique_ptr<model::DShape> shape = dxf::ReadDxfFile(window->Host(), screen, colors, path);
    // An unreadable DXF file returns null and deletes the window; a library that fails to read
    // does not stop the import here.
    if (shape == nullptr)
        return nullptr;
    const model::DShapeExtents extents = shape->extents();
    window->frmPaint_->SetTrackBars(extents, middleOf(extents.horizontalMin, extents.horizontalMax),
                                    middleOf(extents.verticalMin, extents.verticalMax));
    window->frmPaint_->SetShape(std::move(shape));
    window->SetCaption(ansiOf(window->SchemeFilePath()));
    window->FormCreate();
    return window.release();
}

std::string TfrmEdMain::SchemeFilePath() const
{
    // Same folder and base name as FileName with ".wgrf": "/d/NET" gives "/d/NET.wgrf".
    return GetFileDir(FileName) + FileNameWithoutExt(FileName) + ".wgrf";
}

bool TfrmEdMain::SaveScheme(const std::string& requestedPath)
{
    WaitCursorScope wait;
    // ownFile tells WriteSchemeFile whether the target is the file this window already stands for.
    const std::string path = ChangeExtToWgrf(requestedPath);
    const bool ownFile = path == SchemeFilePath();
    // Layers are packed before the bytes are made; after a failed write, RebuildIndexes is run on
    // the shape.
    Shape().packLayers();
    exchange::DEdMainSvParams head;
    head.verticalPosition = frmPaint_->scbrVert()->value();
    head.horizontalPosition = frmPaint_->scbrHorz()->value();
    head.libraryName = GetLibraryName();
    head.secondName = SecondName;
    const std::string bytes = exchange::SchemeFileBytes(head, Shape());
    bool written = false;
    // A thrown standard exception is treated like a false return, so both lead to the same error
    // box.
    try {
        written = exchange::WriteSchemeFile(path, bytes, ownFile);
    } catch (const std::exception&) {
        written = false;
    }
    if (!written) {
        // The scheme stays marked as changed: it is not on disk, so closing must still ask.
        currentUiServices().showError(exchange::kSaveSchemeCaption, exchange::kSaveFailedText);
        Shape().RebuildIndexes();
        return false;
    }
    // Only a successful write clears the changed mark and makes the new path the window's file and
    // caption, so a later save to it counts as ownFile.
    Changed = 0;
    FileName = path;
    SetCaption(ansiOf(path));
    return true;
}

} // namespace tevra::app
