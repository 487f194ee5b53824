// Qt's print dialog, the one dialog that offers the printer choice and the printer's properties
// (paper, orientation) on this platform, in its two uses by both programs: as the printer set-up
// ("Параметры принтера", the editor's "Настройка печати"), which only chooses, and before a
// print, where it also offers the pages. The page set-up of the paper's margins is another
// dialog (the viewer's "Параметры страницы").
#pragma once

class QPrinter;
class QWidget;

namespace tevra::gui {

inline constexpr const char* kPrinterSetupCaption = "Параметры принтера";

// The printer set-up: the printer (or printing into a PDF file) and its properties, no pages.
// The choice goes into `printer` on OK; false when cancelled. It never asks whether to replace
// the file chosen: the print that replaces it asks.
bool ExecPrinterSetup(QPrinter& printer, QWidget* parent);

// What the print dialog offers besides the printer.
struct PrintDialogOffer {
    // Pages 1..lastPage to choose a range from; 0 offers no range.
    int lastPage = 0;
    // "Выделенный фрагмент".
    bool selection = false;
};

// The print dialog before printing; the choice (range and copies too) goes into `printer` on
// "Печать". False when cancelled.
bool ExecPrintDialog(QPrinter& printer, const PrintDialogOffer& offer, QWidget* parent);

} // namespace tevra::gui
