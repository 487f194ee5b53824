// TReportForm: the window of one finished report. A title block on top,
// the grid below; a pop-up menu prints the report with page counts, shows
// the preview, sets up the page and the printer, changes and stores the
// font, searches for an object (F6, F7) and exports the report as ".prn"
// text. The window never reads a table: the report builder gives it all.
#pragma once

#include "ReportDialogs.h"
#include "ReportGrid.h"
#include "viewer/reportdata/ReportBuilder.h"
#include "viewer/reports/ReportPages.h"
#include "viewer/reports/ReportSearch.h"
#include "viewer/settings/SettingsValues.h"

#include <QPrinter>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;

namespace viewer {

class PrintDialogs;
class TKwDefault;
class ViewerServices;

// What a report window is handed by the one that makes it; each part may be
// left out.
struct ReportServices {
    // The viewer's shared services: the settings object (layouts and
    // fonts), the page set-up and the print dialogs. Without them the
    // window uses the built-in layouts and the application's font, has no
    // page set-up and prints through the platform's dialogs.
    ViewerServices* viewer = nullptr;
    // The text query, font, save and preview dialogs; without them the
    // platform's.
    ReportDialogs* dialogs = nullptr;
};

// Where a report came from, for the name its export proposes.
struct ReportOrigin {
    ReportOwner owner = ReportOwner::SchemeWide;
    std::string schemePrefix; // scheme-wide reports, as the file system spells it (UTF-8)
    std::string wayFirstName; // way reports: the way's first and last object (code page 1251)
    std::string wayLastName;
};

inline constexpr const char* kTooManyHeaderColumnsMessage =
    "Количество столбцов в заголовке превышает максимально допустимое количество столбцов";
inline constexpr const char* kPrintQuestion =
    "Количество страниц по вертикали - %d, количество страниц по горизонтали - %d. Печатать?";
inline constexpr const char* kObjectNotFoundMessage = "Объект не найден";
inline constexpr const char* kExportFilter = "Все файлы (*);;Результаты  расчета (*.prn)";
inline constexpr const char* kExportSelectedFilter = "Результаты  расчета (*.prn)";

class ReportForm : public QWidget {
public:
    ReportForm(const ReportContent& content, ReportOrigin origin, const ReportServices& services = {},
               QWidget* parent = nullptr);
    ~ReportForm() override;

    // False when the header asks for more columns than the report has: the
    // window has then told the user and closes itself.
    bool IsComplete() const { return complete_; }
    int Kind() const { return kind_; }

    // Told once when the window is destroyed (the owner clears its slot).
    std::function<void(ReportForm*)> onDestroyed;

    // The pop-up menu's commands.
    bool Print();
    void Preview();
    void PageSetup();
    void PrinterSetup();
    void ChangeFont();
    void Find();
    void FindNext();
    bool SaveAs();
    void SaveFontAsDefault();

    QMenu* PopupMenu() const { return menu_; }
    QPrinter& Printer() { return printer_; }
    ReportGrid& Grid() { return *grid_; }
    ReportBody& Body() { return body_; }
    QWidget& TitleBox() { return *title_; }
    // The pages of the last print or preview.
    const PageBreaks& LastPages() const { return pages_; }
    // The report's base name (UTF-8 path): the preview's saved pages
    // propose it, the export proposes it with ".prn".
    QString ProposedBaseName() const;
    QString ProposedExportName() const;

    // Draws page n (from 1) of the last pagination on a printer painter.
    void DrawPage(QPainter& painter, int page);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TKwDefault* Settings() const;
    PrintDialogs& PrintingDialogs() const;
    ReportDialogs& Dialogs() const;
    void BuildMenu();
    void ApplyFont(const QFont& font);
    void LayOut();
    PageFrame PrinterFrame() const;
    // The report's text height on the screen, which its gaps on paper grow
    // from.
    int ScreenTextHeight() const;
    void Paginate();
    void RunSearch();

    int kind_;
    ReportBody body_;
    ReportOrigin origin_;
    ReportServices services_;
    bool complete_ = false;
    QWidget* title_ = nullptr;
    ReportGrid* grid_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* findNextAction_ = nullptr;
    QPrinter& printer_; // the viewer's one printer
    PageBreaks pages_;
    QString searchText_;
    std::optional<SearchPosition> searchPosition_;
};

// The font of a report kind from the settings, or the application's font
// without settings or when the kind has none; and back.
QFont ReportKindFont(const TKwDefault* settings, int kind);
QFont ToQFont(const ReportFont& font);
ReportFont FromQFont(const QFont& font);

} // namespace viewer
