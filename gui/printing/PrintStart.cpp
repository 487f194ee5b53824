// Starting a print job and what to say when it cannot start (see PrintStart.h).
#include "PrintStart.h"

#include "PrintFileReplacement.h"

#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>

namespace tevra::gui {

bool LacksPrintTarget(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty();
}

void ReleaseStalledPrinter(QPrinter& printer)
{
    if (printer.printerState() != QPrinter::Active || printer.paintingActive())
        return;
    // The printer refuses a new file name while it counts as active, but its engine takes one:
    // an empty job into the null device ends the stalled one, and the old name is put back.
    QPrintEngine* engine = printer.printEngine();
    const QVariant kept = engine->property(QPrintEngine::PPK_OutputFileName);
    engine->setProperty(QPrintEngine::PPK_OutputFileName, QStringLiteral("/dev/null"));
    {
        QPainter empty;
        if (empty.begin(&printer))
            empty.end();
    }
    engine->setProperty(QPrintEngine::PPK_OutputFileName, kept);
}

std::string BeginPrinting(QPainter& painter, QPrinter& printer)
{
    ReleaseStalledPrinter(printer);
    if (LacksPrintTarget(printer))
        return kNoPrinterMessage;
    // A print into a file goes into a temporary beside it, which replaces the file only once the
    // print came out whole (EndPrinting).
    const QString chosen = printer.outputFileName();
    if (!RedirectPrintFile(printer))
        return kFileNotWritableMessage + chosen.toStdString();
    if (painter.begin(&printer))
        return {};
    ReleaseStalledPrinter(printer);
    std::string ignored;
    FinishPrintFile(printer, false, ignored);
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return kFileNotWritableMessage + chosen.toStdString();
    return kPrinterUnavailableMessage;
}

} // namespace tevra::gui
