// The report window (see ReportForm.h).
#include "ReportForm.h"

#include "viewer/printing/PageSetup.h"
#include "viewer/printing/ViewerPrinter.h"
#include "viewer/printing/ViewerServices.h"
#include "viewer/reportdata/ReportMessages.h"
#include "viewer/reports/QtReportCanvas.h"
#include "viewer/reports/ReportExport.h"
#include "viewer/settings/KwDefault.h"
#include "viewer/reportdata/ReportTables.h"

#include "gui/printing/PrintEnd.h"
#include "gui/printing/PrintFile.h"
#include "gui/printing/PrintStart.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/UiServices.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPageLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace viewer {

namespace {

// The page set-up never offers a printable extent below this (printer
// units).
constexpr int kMinimumPrintableExtent = 100;

// Converts report text held in code page 1251 to a QString through UTF-8. ToAnsi below does the
// reverse and is used for font family names and for the search text.
QString FromAnsi(const std::string& text)
{
    return QString::fromStdString(tevra::toUtf8(tevra::CodePage::Ansi1251, text));
}
std::string ToAnsi(const QString& text)
{
    return tevra::fromUtf8(tevra::CodePage::Ansi1251, text.toStdString());
}

// Shows an information box with only an OK button under the viewer's caption. Fail below does the
// same as an error box.
void Inform(const char* text)
{
    tevra::currentUiServices().showMessage(tevra::MessageKind::Information, kViewerCaption, text,
                                           tevra::MessageButtons::Ok);
}

void Fail(const std::string& text)
{
    tevra::currentUiServices().showMessage(tevra::MessageKind::Error, kViewerCaption, text, tevra::MessageButtons::Ok);
}

// Shows the wait cursor for as long as the object lives, and its destructor restores the cursor on
// every way out of the scope. Print and Preview put one around pagination.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// The paint box of the title lines.
class TitlePaintBox : public QWidget {
public:
    TitlePaintBox(ReportBody& body, QWidget* parent) : QWidget(parent), body_(body) { setAutoFillBackground(true); }
    // The height of one title line, measured with a bold copy of the widget's font.
    // ReportForm::LayOut multiplies it by the number of title lines to size this box.
    int LineHeight() const
    {
        QFont bold = font();
        bold.setBold(true);
        return QFontMetrics(bold).height();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font());
        QtReportCanvas canvas(painter);
        // Draws the body's title lines from the top-left corner across the whole widget width,
        // each one LineHeight() tall.
        DrawTitleLines(canvas, body_, 1, 0, 0, width(), LineHeight());
    }

private:
    // A reference into the form's body rather than a copy, so the next repaint draws the body's
    // current title lines.
    ReportBody& body_;
};

} // namespace

// A size of 0 or below keeps QFont's default point size, and each style bit sets one QFont flag.
// For example, kFontBold|kFontItalic gives a bold italic font with no underline and no strike-out.
QFont ToQFont(const ReportFont& f)
{
    QFont font(FromAnsi(f.name));
    if (f.size > 0)
        font.setPointSize(f.size);
    font.setBold((f.style & kFontBold) != 0);
    font.setItalic((f.style & kFontItalic) != 0);
    font.setUnderline((f.style & kFontUnderline) != 0);
    font.setStrikeOut((f.style & kFontStrikeOut) != 0);
    return font;
}

ReportFont FromQFont(const QFont& font)
{
    ReportFont f;
    f.name = ToAnsi(font.family());
    // QFont::pointSize() is -1 for a pixel-sized font, so 10 is stored instead and the saved size
    // is always positive.
    f.size = font.pointSize() > 0 ? font.pointSize() : 10;
    f.style =
        static_cast<std::uint8_t>((font.bold() ? kFontBold : 0) | (font.italic() ? kFontItalic : 0) |
                                  (font.underline() ? kFontUnderline : 0) | (font.strikeOut() ? kFontStrikeOut : 0));
    return f;
}

QFont ReportKindFont(const TKwDefault* settings, int kind)
{
    if (settings != nullptr) {
        if (const ReportFont* font = settings->GetReportFont(kind))
            return ToQFont(*font);
    }
    return QApplication::font();
}

ReportForm::ReportForm(const ReportContent& content, ReportOrigin origin, const ReportServices& services,
                       QWidget* parent)
    : QWidget(parent),
      kind_(content.kind),
      body_(content.header, content.columns, content.alignment, content.titleLabels, content.titleValues,
            content.fixedColumns),
      origin_(std::move(origin)),
      services_(services),
      printer_(PrinterOf(services.viewer))
{
    // Closing the window deletes it, which runs the destructor and with it onDestroyed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(content.caption));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    title_ = new TitlePaintBox(body_, this);
    // The title strip is hidden when the report has no title labels, so the grid then fills the
    // window.
    title_->setVisible(!body_.titleLabels.empty());
    grid_ = new ReportGrid(body_, this);
    layout->addWidget(title_);
    layout->addWidget(grid_, 1);
    BuildMenu();

    // An error text carried by the header is shown, but the window still opens.
    if (!body_.header->errorMessage.empty())
        Fail(body_.header->errorMessage);
    // The close is queued to the event loop because the form is still being built. complete_ stays
    // false, and MakeReportWindow checks it and returns null; no font is applied and no layout is
    // done.
    if (!body_.ColumnsComplete()) {
        Fail(kTooManyHeaderColumnsMessage);
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    complete_ = true;
    // Runs last because ApplyFont lays out and repaints the title box and the grid made above.
    ApplyFont(ReportKindFont(Settings(), kind_));
}

// Null when no viewer services were handed in; callers then fall back to the built-in defaults.
// PrintingDialogs and Dialogs below fall back to the platform's dialogs in the same way.
TKwDefault* ReportForm::Settings() const
{
    return services_.viewer != nullptr ? services_.viewer->Settings() : nullptr;
}

PrintDialogs& ReportForm::PrintingDialogs() const
{
    return services_.viewer != nullptr ? services_.viewer->Dialogs() : PlatformPrintDialogs();
}

ReportDialogs& ReportForm::Dialogs() const
{
    return services_.dialogs != nullptr ? *services_.dialogs : PlatformReportDialogs();
}

// Runs in the derived destructor, so the owner is told before the base QWidget deletes the child
// widgets. An empty onDestroyed is skipped.
ReportForm::~ReportForm()
{
    if (onDestroyed)
        onDestroyed(this);
}

// Every action goes into the pop-up menu and is also added to the form, so its shortcut works
// while the menu is closed.
void ReportForm::BuildMenu()
{
    menu_ = new QMenu(this);
    // Binds a command that takes no arguments. The WidgetWithChildrenShortcut context keeps F6 and
    // F7 local to this report window and the widgets inside it.
    auto add = [this](const char* text, void (ReportForm::*command)(), QKeySequence key = {}) {
        QAction* action = menu_->addAction(QString::fromUtf8(text));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
        return action;
    };
    // Print and SaveAs report whether they ran; the menu ignores it.
    QAction* print = menu_->addAction(QString::fromUtf8("Печать"));
    addAction(print);
    connect(print, &QAction::triggered, this, [this] { Print(); });
    add("Предварительный просмотр", &ReportForm::Preview);
    add("Параметры страницы", &ReportForm::PageSetup);
    add("Параметры принтера", &ReportForm::PrinterSetup);
    add("Изменить шрифт", &ReportForm::ChangeFont);
    menu_->addSeparator();
    add("Найти объект", &ReportForm::Find, QKeySequence(Qt::Key_F6));
    // Find next stays disabled until a search has found something. RunSearch enables it on a hit
    // and disables it on a miss.
    findNextAction_ = add("Найти следующий", &ReportForm::FindNext, QKeySequence(Qt::Key_F7));
    findNextAction_->setEnabled(false);
    QAction* save = menu_->addAction(QString::fromUtf8("Сохранить как..."));
    addAction(save);
    connect(save, &QAction::triggered, this, [this] { SaveAs(); });
    menu_->addSeparator();
    add("Сохранить по умолчанию", &ReportForm::SaveFontAsDefault);
}

void ReportForm::contextMenuEvent(QContextMenuEvent* event)
{
    menu_->popup(event->globalPos());
}

void ReportForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Minimising hides the window; its owner shows it again when the same
    // report is asked for.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        // The minimised flag is cleared before the hide, so the window comes back unminimised when
        // its owner shows it again. The hide is queued until the state change has been handled.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        QTimer::singleShot(0, this, &QWidget::hide);
    }
}

// The title box and the grid get the font explicitly before LayOut measures them again. The form's
// own font is the one pagination, printing and the saved default read.
void ReportForm::ApplyFont(const QFont& font)
{
    setFont(font);
    title_->setFont(font);
    grid_->setFont(font);
    LayOut();
    title_->update();
    grid_->viewport()->update();
}

void ReportForm::LayOut()
{
    const int lines = static_cast<int>(body_.titleLabels.size());
    // The height is the number of title lines times the bold line height, plus 6 pixels. For
    // example, 3 lines at 16 px give 54 px.
    title_->setFixedHeight(lines * static_cast<TitlePaintBox*>(title_)->LineHeight() + 6);
    grid_->Relayout();
}

PageFrame ReportForm::PrinterFrame() const
{
    PageFrame frame;
    frame.width = printer_.width();
    frame.height = printer_.height();
    // The page set-up's offsets, read through its getters (which keep them
    // within the page); before one exists, the stored ones.
    if (TParamPage* page = services_.viewer != nullptr ? services_.viewer->PageSetup() : nullptr) {
        frame.left = page->GetOffsetX();
        frame.top = page->GetOffsetY();
        return frame;
    }
    // With no page set-up, the offsets come from the settings, or kDefaultPageOffset when there
    // are no settings.
    const TKwDefault* settings = Settings();
    frame.left = settings != nullptr ? settings->pageLeft : kDefaultPageOffset;
    frame.top = settings != nullptr ? settings->pageTop : kDefaultPageOffset;
    return frame;
}

int ReportForm::ScreenTextHeight() const
{
    return QFontMetrics(font()).height();
}

// Measures against the printer with the form's font, passing the screen text height so the gaps on
// paper scale from it. The resulting pages_ is what DrawPage, Print and Preview use, so this must
// run before them.
void ReportForm::Paginate()
{
    QtMetricsCanvas canvas(font(), &printer_);
    canvas.SetScreenTextHeight(ScreenTextHeight());
    pages_ = viewer::Paginate(canvas, body_, PrinterFrame());
}

void ReportForm::DrawPage(QPainter& painter, int page)
{
    // Pages are numbered from 1, and a number out of range draws nothing. The number maps through
    // pages_ to a row page and a column page.
    if (page < 1 || page > pages_.PageCount())
        return;
    painter.setFont(font());
    QtReportCanvas canvas(painter);
    canvas.SetScreenTextHeight(ScreenTextHeight());
    DrawReportPage(canvas, body_, pages_, pages_.RowPageOf(page), pages_.ColumnPageOf(page), PrinterFrame());
}

bool ReportForm::Print()
{
    {
        BusyCursor busy;
        Paginate();
    }
    // The two counts go into the two "%d" in their order.
    QString text = QString::fromUtf8(kPrintQuestion);
    // For example, 3 vertical and 2 horizontal pages put 3 in place of the first %d and 2 in place
    // of the second.
    text.replace(text.indexOf("%d"), 2, QString::number(pages_.RowPages()));
    text.replace(text.indexOf("%d"), 2, QString::number(pages_.ColumnPages()));
    const auto answer = tevra::currentUiServices().showMessage(tevra::MessageKind::Question, kViewerCaption,
                                                               text.toStdString(), tevra::MessageButtons::YesNo);
    // Any answer other than Yes cancels, and Print returns false.
    if (answer != tevra::MessageAnswer::Yes)
        return false;

    // Straight to the current printer: a print file of an earlier print is
    // replaced only when the user says so.
    if (!tevra::gui::MayReplacePrintFile(printer_, kViewerCaption))
        return false;
    // A print that cannot start says why and leaves the printer for the next.
    QPainter painter;
    // A non-empty string is the reason printing could not start; nothing has been drawn at that
    // point.
    const std::string failure = tevra::gui::BeginPrinting(painter, printer_);
    if (!failure.empty()) {
        Fail(failure);
        return false;
    }
    const int count = pages_.PageCount();
    // Pages go out in number order. newPage is called only between pages, so no blank page is
    // added at the end.
    for (int page = 1; page <= count; ++page) {
        DrawPage(painter, page);
        if (page < count)
            printer_.newPage();
    }
    // A job that did not come out (a file that took nothing) is said.
    const std::string fault = tevra::gui::EndPrinting(painter, printer_);
    if (!fault.empty()) {
        Fail(fault);
        return false;
    }
    return true;
}

// Paginates first, then hands the dialog the page offsets as the origin, a drawing callback per
// page, and Print as its print command. Print paginates again, so a print started from the preview
// uses the font current at that moment.
void ReportForm::Preview()
{
    {
        BusyCursor busy;
        Paginate();
    }
    const PageFrame frame = PrinterFrame();
    Dialogs().Preview(
        this, printer_, QPoint(frame.left, frame.top), pages_.PageCount(),
        [this](QPainter& painter, int page) { DrawPage(painter, page); }, [this] { Print(); }, ProposedBaseName());
}

void ReportForm::PageSetup()
{
    // The main window makes the one page set-up at start; a report window
    // opened without it makes it on first use.
    TParamPage* page = services_.viewer != nullptr ? services_.viewer->EnsurePageSetup() : nullptr;
    // Without viewer services there is no page set-up, and the command does nothing.
    if (page != nullptr)
        PrintingDialogs().PageSetup(*page, kMinimumPrintableExtent, this);
}

void ReportForm::PrinterSetup()
{
    PrintingDialogs().PrinterSetup(printer_, this);
}

void ReportForm::ChangeFont()
{
    // A cancelled dialog gives no font and nothing changes. The grid's current font is the
    // starting choice.
    if (const auto font = Dialogs().ChooseFont(this, grid_->font()))
        ApplyFont(*font);
}

void ReportForm::SaveFontAsDefault()
{
    // Stores the grid's font for this report kind, and ReportKindFont returns it for the next
    // window of that kind. Nothing happens without settings.
    if (TKwDefault* settings = Settings())
        settings->SetReportFont(kind_, FromQFont(grid_->font()));
}

void ReportForm::Find()
{
    const auto text = Dialogs().AskText(this, QString::fromUtf8("Поиск"), QString::fromUtf8("Объект: "), searchText_);
    if (!text)
        return; // a cancelled query leaves the search as it was
    searchText_ = *text;
    // Each new search starts again from row 0, column 0.
    searchPosition_ = SearchPosition{0, 0};
    RunSearch();
}

void ReportForm::FindNext()
{
    // searchPosition_ is empty before any search and after a miss, so F7 then does nothing.
    if (searchPosition_)
        RunSearch();
}

// Searches only the fixed columns, starting from the stored position. A hit selects its row and
// moves the position to the start of the next row: a hit on row 4 makes the next search begin at
// row 5, column 0.
void ReportForm::RunSearch()
{
    const auto hit = FindInFixedColumns(body_, ToAnsi(searchText_), *searchPosition_);
    // A miss clears the position, disables find next and tells the user, so the next search has to
    // begin with Find.
    if (!hit) {
        searchPosition_.reset();
        findNextAction_->setEnabled(false);
        Inform(kObjectNotFoundMessage);
        return;
    }
    grid_->SelectRow(static_cast<int>(hit->row));
    searchPosition_ = SearchPosition{hit->row + 1, 0};
    findNextAction_->setEnabled(true);
}

QString ReportForm::ProposedBaseName() const
{
    // A scheme's prefix is a file name as the file system spells it; the
    // way's object names are texts of code page 1251.
    const std::string code = ReportFileCode(kind_);
    // Scheme-wide reports build the name from the prefix as it stands. Way reports build it from
    // the names of the way's ends and convert the result from code page 1251.
    if (origin_.owner == ReportOwner::SchemeWide)
        return QString::fromStdString(SchemeReportBaseName(origin_.schemePrefix, code));
    return FromAnsi(WayReportBaseName(origin_.wayFirstName, origin_.wayLastName, code));
}

QString ReportForm::ProposedExportName() const
{
    return ProposedBaseName() + QStringLiteral(".prn");
}

bool ReportForm::SaveAs()
{
    const QString proposed = ProposedExportName();
    const QFileInfo info(proposed);
    // A proposed name with a slash supplies its own directory. Otherwise the application's
    // directory is used, and it is also put in front of the proposed name.
    const bool hasDirectory = proposed.contains('/');
    const QString directory = hasDirectory ? info.absolutePath() : QCoreApplication::applicationDirPath();
    const auto chosen =
        Dialogs().SaveFileName(this, hasDirectory ? proposed : directory + "/" + proposed, directory,
                               QString::fromUtf8(kExportFilter), QString::fromUtf8(kExportSelectedFilter));
    if (!chosen)
        return false;
    // The chosen name goes through WithExportExtension before the report is written.
    const std::filesystem::path path = WithExportExtension(std::filesystem::path(chosen->toStdString()));
    // A failed write shows the file access message with the path, and SaveAs returns false.
    if (!WriteReportExport(path, body_)) {
        Fail(std::string(kFileAccessMessage) + path.string());
        return false;
    }
    return true;
}

} // namespace viewer
