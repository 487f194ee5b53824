// The viewer's one printer, shared by the graph and report windows and the
// page set-up, and the dialogs printing asks through. The dialogs are an
// injectable service so that tests script the answers; without a printer
// installed Qt prints to PDF.
#pragma once

#include <optional>

class QPrinter;
class QWidget;

namespace viewer {

class TParamPage;

QPrinter& ViewerPrinter();

// What the print dialog hands back.
struct PrintRequest {
    enum class Range { All, Pages, Selection };
    Range range = Range::All;
    int fromPage = 1;
    int toPage = 1;
    int copies = 1;
    bool collate = false;
};

class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // The printer set-up ("Параметры принтера"): the printer choice and its
    // properties, Qt's print dialog offering no pages; false when cancelled.
    virtual bool PrinterSetup(QPrinter& printer, QWidget* parent) = 0;
    // The print dialog offering pages 1 to `lastPage` (page numbers and a
    // selection allowed); nothing when cancelled.
    virtual std::optional<PrintRequest> Print(QPrinter& printer, int lastPage, QWidget* parent) = 0;
    // The page set-up dialog; false when cancelled.
    virtual bool PageSetup(TParamPage& pageSetup, int minimumExtent, QWidget* parent) = 0;
};

// The platform's dialogs (Qt's); the windows reach them, or a test's, through
// their ViewerServices.
PrintDialogs& PlatformPrintDialogs();

} // namespace viewer
