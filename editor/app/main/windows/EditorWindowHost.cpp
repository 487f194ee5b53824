// The editor window's answers to its scheme document (see EditorWindowHost.h).
#include "editor/app/main/windows/EditorWindowHost.h"

#include "editor/app/main/windows/MainWindow.h"
#include "editor/app/main/windows/WindowCardHost.h"
#include "editor/app/measure/TextDialog.h"
#include "editor/common/Paths.h"
#include "editor/data/library/SymbolLibrary.h"
#include "editor/data/tableset/ConfigTable.h"
#include "editor/model/history/ScaleHistory.h"
#include "editor/model/qt/ImageCanvas.h"
#include "platform/codepage/CodePage.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QCursor>
#include <QLabel>
#include <QLocale>

namespace tevra::app {

using namespace tevra::model;

namespace {

// The paint box cursor of a document's cursor shape (the editor's own move, attach and
// add-point cursors are drawn by the platform's nearest standard ones).
Qt::CursorShape qtCursorOf(CursorShape shape)
{
    // Shapes with no case here, and the Default shape that breaks out of the switch, both end in
    // the arrow cursor returned below.
    switch (shape) {
    case CursorShape::Wait:
        return Qt::WaitCursor;
    case CursorShape::Cross:
    case CursorShape::AddPoint:
        return Qt::CrossCursor;
    case CursorShape::Move:
        return Qt::SizeAllCursor;
    case CursorShape::No:
        return Qt::ForbiddenCursor;
    case CursorShape::SizeNWSE:
        return Qt::SizeFDiagCursor;
    case CursorShape::SizeNESW:
        return Qt::SizeBDiagCursor;
    case CursorShape::SizeWE:
        return Qt::SizeHorCursor;
    case CursorShape::SizeNS:
        return Qt::SizeVerCursor;
    case CursorShape::Attach:
        return Qt::PointingHandCursor;
    case CursorShape::Default:
        break;
    }
    return Qt::ArrowCursor;
}

} // namespace

// A separator is taken from the system locale only when it is one printable ASCII character (code
// above space and below DEL), because the result is a single char. For example, a comma locale
// gives ',', while a multi-unit or non-ASCII separator falls back to '.'.
char SystemDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point[0].unicode() > 0x20 && point[0].unicode() < 0x7F)
        return static_cast<char>(point[0].unicode());
    return '.';
}

int32_t TfrmEdMain::WindowHost::viewWidth() const
{
    // The view size is read from the paint box at each call, so it follows every resize of the
    // window without being stored.
    return window_.frmPaint_->PaintBox()->width();
}

int32_t TfrmEdMain::WindowHost::viewHeight() const
{
    return window_.frmPaint_->PaintBox()->height();
}

int32_t TfrmEdMain::WindowHost::pixelsPerInch() const
{
    // The resolution comes from the main window's logical horizontal DPI, not from the paint box,
    // so editor windows of one main window report the same value.
    return window_.main_.logicalDpiX();
}

char TfrmEdMain::WindowHost::decimalSeparator() const
{
    return SystemDecimalSeparator();
}

PixelPoint TfrmEdMain::WindowHost::mapToDesktop(PixelPoint point) const
{
    // Paint-box pixel coordinates become screen coordinates, which the pop-up menus of this host
    // are placed at.
    const QPoint p = window_.frmPaint_->PaintBox()->mapToGlobal(QPoint(point.x, point.y));
    return {p.x(), p.y()};
}

std::string TfrmEdMain::WindowHost::libraryName() const
{
    return window_.GetLibraryName();
}

std::string TfrmEdMain::WindowHost::schemeName() const
{
    return FileNameWithoutExt(window_.FileName);
}

std::string TfrmEdMain::WindowHost::fileName() const
{
    // The document's file name is the window caption as the main window shows it, not the path
    // kept in FileName.
    return window_.Caption();
}

std::string TfrmEdMain::WindowHost::schemeDir() const
{
    // An unsaved scheme has an empty FileName and gets an empty directory, rather than the
    // directory of an empty path.
    return window_.FileName.empty() ? std::string() : GetFileDir(window_.FileName);
}

std::string TfrmEdMain::WindowHost::templateDir() const
{
    return window_.session_->GetTemplateDir();
}

Colour TfrmEdMain::WindowHost::currentDrawingColour() const
{
    // The main window's current colour is passed through a cast to the document's Colour type,
    // with no check of its range.
    return static_cast<Colour>(window_.main_.CurrentColor());
}

std::optional<DTextParams> TfrmEdMain::WindowHost::dialogTextParams() const
{
    // Without the text-parameters dialog there is no value at all, so a caller never mistakes a
    // missing dialog for default parameters.
    if (window_.main_.frmTextParams() == nullptr)
        return std::nullopt;
    return window_.main_.frmTextParams()->Params;
}

bool TfrmEdMain::WindowHost::editTextParams(DTextParams& params, Colour& colour, bool cornerAnchorsOnly,
                                            bool linesReadOnly)
{
    TfrmTextParams* dialog = window_.main_.frmTextParams();
    // Without the dialog or without a document shape, this returns false before the dialog is
    // touched, leaving params and colour as they were.
    if (dialog == nullptr || window_.frmPaint_->Shape() == nullptr)
        return false;
    // The dialog runs through the main window's runDialog hook when one is set, otherwise modally;
    // the two flags go to the dialog as its options.
    return dialog->EditText(params, colour, *window_.frmPaint_->Shape(),
                            window_.main_.runDialog ? window_.main_.runDialog : RunDialogModally,
                            {cornerAnchorsOnly, linesReadOnly});
}

void TfrmEdMain::WindowHost::moveMouseCursor(PixelPoint viewPoint)
{
    QCursor::setPos(window_.frmPaint_->PaintBox()->mapToGlobal(QPoint(viewPoint.x, viewPoint.y)));
}

void TfrmEdMain::WindowHost::showStatusText(int panel, const std::string& text)
{
    // Only panels 0 to 2 are written and any other index is ignored. The text is converted from
    // code page 1251 to UTF-8 for Qt.
    if (panel >= 0 && panel < 3)
        window_.main_.statusPanel(panel)->setText(QString::fromStdString(toUtf8(CodePage::Ansi1251, text)));
}

void TfrmEdMain::WindowHost::setChanged(bool changed)
{
    window_.Changed = changed ? 1 : 0;
}

void TfrmEdMain::WindowHost::setCursor(CursorShape shape)
{
    cursor_ = shape;
    // The history outlives the paint frame while the window is destroyed: a pasted fragment's
    // shape kept by an undo record still resets the cursor as it goes.
    if (window_.frmPaint_ == nullptr)
        return;
    // The Default shape brings back the current tool's cursor rather than the arrow, so a tool's
    // cross cursor returns after a temporary wait or move cursor.
    window_.frmPaint_->PaintBox()->setCursor(shape == CursorShape::Default ? window_.toolCursor_ : qtCursorOf(shape));
}

Canvas* TfrmEdMain::WindowHost::paintCanvas()
{
    return &window_.frmPaint_->DocumentCanvas();
}

void TfrmEdMain::WindowHost::applyScale()
{
    window_.ApplyScale();
}

THistoryList* TfrmEdMain::WindowHost::history()
{
    return window_.history_.get();
}

void TfrmEdMain::WindowHost::recordZoomChange(const DScaleParams& before, const DScaleParams& after, bool addToHistory)
{
    // The history may be absent, and then zoom and scale changes are recorded nowhere. The same
    // holds for addScaleChange below.
    if (THistoryList* list = history())
        RecordZoomChange(*list, before, after, addToHistory);
}

void TfrmEdMain::WindowHost::addScaleChange(const DScaleParams& before, const DScaleParams& after)
{
    if (THistoryList* list = history())
        AddScaleChange(*list, before, after);
}

CardServices* TfrmEdMain::WindowHost::cardServices()
{
    return window_.cardHost_.get();
}

tevra::dbf::Table* TfrmEdMain::WindowHost::FindOpenTable(const std::string& fullName)
{
    return window_.session_->FindOpenTable(fullName);
}

// A fragment's tables from another directory are opened for the merge and released after it.
tevra::dbf::Table* TfrmEdMain::WindowHost::OpenSchemeTable(const std::string& fullName)
{
    return window_.session_->OpenSchemeTable(fullName);
}

void TfrmEdMain::WindowHost::CloseSchemeTable(const std::string& fullName)
{
    window_.session_->CloseSchemeTable(fullName);
}

void TfrmEdMain::WindowHost::popUpObjectMenu(PixelPoint desktopPoint)
{
    window_.popUpObjectMenu(desktopPoint);
}

void TfrmEdMain::WindowHost::repaintView()
{
    window_.frmPaint_->RepaintDocument();
}

void TfrmEdMain::WindowHost::runSelectTool()
{
    // Queued: the request comes from inside the current tool's mouse or key handler, which the
    // new tool's handlers would replace while it runs.
    QPointer<QAction> select = window_.main_.action("acSelect");
    // Without an "acSelect" action in the main window, the request is dropped.
    if (select == nullptr)
        return;
    // The queued call is tied to the action as its context object, and the captured QPointer is
    // checked again inside, so an action deleted before the call runs is never triggered.
    QMetaObject::invokeMethod(
        select.data(),
        [select] {
            if (select != nullptr)
                select->trigger();
        },
        Qt::QueuedConnection);
}

void TfrmEdMain::WindowHost::invalidateRect(const PixelRect& rect)
{
    window_.frmPaint_->RepaintDocumentRect(rect);
}

int TfrmEdMain::WindowHost::currentToolNumber() const
{
    return window_.main_.CurrentToolNumber();
}

void TfrmEdMain::WindowHost::popUpInsertionMenu(PixelPoint desktopPoint)
{
    // The index is left at its default, so the mouse lands on the insertion menu's checked item.
    window_.popUpMenuAt(window_.menu("mnInsertions"), desktopPoint);
}

void TfrmEdMain::WindowHost::popUpPipeMenu(PixelPoint desktopPoint)
{
    // The tool to come back to once a pipe type has been chosen.
    window_.main_.PendingToolAction = window_.main_.CurrentTool();
    // The hand goes onto the pipe type chosen last.
    window_.popUpMenuAt(window_.menu("mnPipes"), desktopPoint, window_.insertion_->choices().ChosenLineType);
}

int TfrmEdMain::WindowHost::doubleClickTime() const
{
    return QApplication::doubleClickInterval();
}

DoubleClickTimer* TfrmEdMain::WindowHost::doubleClickTimer()
{
    return &timer_;
}

void TfrmEdMain::WindowHost::ShowingTimer::start(int milliseconds, std::function<void()> timeout)
{
    // The timeout is moved into the window's single double-click timer. After it runs, the paint
    // box is scheduled for a repaint (update, not an immediate paint) so that what it changed
    // shows. The repaint is skipped once the paint frame is gone.
    window_.doubleClickTimer_.start(milliseconds, [this, timeout = std::move(timeout)] {
        timeout();
        if (window_.frmPaint_ != nullptr)
            window_.frmPaint_->PaintBox()->update();
    });
}

void TfrmEdMain::WindowHost::ShowingTimer::stop()
{
    // Stopping reaches the same timer that start used, so a pending timeout is dropped together
    // with its repaint.
    window_.doubleClickTimer_.stop();
}

void TfrmEdMain::WindowHost::CentreEntity(DEntity& entity)
{
    window_.CentreEntity(entity);
}

std::string TfrmEdMain::WindowHost::objectNamePrefix(int absoluteSubtype) const
{
    // Until a library has been read, the name prefixes are empty strings. symbolLibrary below is
    // null under the same libraryRead_ test as the window's public SymbolLibrary.
    return window_.libraryRead_ ? window_.library_.objectNamePrefix(absoluteSubtype) : std::string();
}

std::string TfrmEdMain::WindowHost::constructionNamePrefix(int symbolIndex) const
{
    return window_.libraryRead_ ? window_.library_.constructionNamePrefix(symbolIndex) : std::string();
}

const storage::SymbolLibrary* TfrmEdMain::WindowHost::symbolLibrary() const
{
    return window_.libraryRead_ ? &window_.library_ : nullptr;
}

const DResTextDescription* TfrmEdMain::WindowHost::captionDescription(const DEntity& entity) const
{
    // Caption descriptions live in the session, which holds the scheme's descriptions apart from
    // the window.
    return window_.session_->CaptionDescriptionFor(entity);
}

std::optional<std::string> TfrmEdMain::WindowHost::groundLevelDefault() const
{
    // The default ground level is read again at each call, from the session's cache and catalogue
    // directory, and is not kept in the host.
    return storage::ReadGroundLevelDefault(window_.session_->Cache(), window_.session_->GetCatalogueDir());
}

} // namespace tevra::app
