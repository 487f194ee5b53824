// The shared printer and the Qt print dialogs (see ViewerPrinter.h).
#include "ViewerPrinter.h"

#include "PageSetup.h"

#include "gui/printing/PrinterDialogs.h"

#include <QPrinter>

#include <memory>

namespace viewer {

namespace {

// QtPrintDialogs only forwards each request to the gui library's dialogs and keeps no state of its
// own, so the single static instance below can be handed to every window.
class QtPrintDialogs : public PrintDialogs {
public:
    bool PrinterSetup(QPrinter& printer, QWidget* parent) override
    {
        return tevra::gui::ExecPrinterSetup(printer, parent);
    }

    std::optional<PrintRequest> Print(QPrinter& printer, int lastPage, QWidget* parent) override
    {
        // On cancel nothing comes back; otherwise the dialog has written the chosen range, pages,
        // copies and collation into the printer, and the lines below read them back from it.
        if (!tevra::gui::ExecPrintDialog(printer, tevra::gui::PrintDialogOffer{lastPage, true}, parent))
            return std::nullopt;
        PrintRequest request;
        // Any range other than PageRange or Selection, such as all pages or the current page, is
        // reported as All.
        switch (printer.printRange()) {
        case QPrinter::PageRange:
            request.range = PrintRequest::Range::Pages;
            request.fromPage = printer.fromPage();
            request.toPage = printer.toPage();
            break;
        case QPrinter::Selection:
            request.range = PrintRequest::Range::Selection;
            break;
        default:
            request.range = PrintRequest::Range::All;
            break;
        }
        // Copies are printed by the program itself, one document.
        request.copies = std::max(1, printer.copyCount());
        request.collate = printer.collateCopies();
        // The count is read first and then reset to 1, so the printer does not multiply the copies
        // the program prints itself; a request for 3 copies would otherwise come out 9 times.
        printer.setCopyCount(1);
        return request;
    }

    bool PageSetup(TParamPage& pageSetup, int minimumExtent, QWidget* parent) override
    {
        return pageSetup.ExecutePageSetup(minimumExtent, parent);
    }
};

} // namespace

QPrinter& ViewerPrinter()
{
    // A function-local static, made on the first call and then shared by every caller, in
    // high-resolution mode.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

PrintDialogs& PlatformPrintDialogs()
{
    // It holds nothing: one object serves every window.
    static QtPrintDialogs qtDialogs;
    return qtDialogs;
}

} // namespace viewer
