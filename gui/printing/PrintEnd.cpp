// Ending a print job and checking what it left (see PrintEnd.h).
#include "PrintEnd.h"

#include "PrintFileReplacement.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

namespace tevra::gui {

namespace {

// A PDF document ends with this marker (after the cross-reference table); a file cut short by
// a failed write lacks it.
constexpr char kPdfEndMarker[] = "%%EOF";
// The marker stands within the file's last bytes (only line ends may follow it).
constexpr qint64 kTailLength = 64;

bool EndsAsPdf(const QString& file)
{
    QFile read(file);
    if (!read.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = read.size();
    if (size > kTailLength && !read.seek(size - kTailLength))
        return false;
    return read.read(kTailLength).contains(kPdfEndMarker);
}

// Why `file`, which a print went into, does not hold it, saying `name` (the file the user chose);
// empty when it does.
std::string PrintFileFault(const QString& file, const std::string& name)
{
    const QFileInfo info(file);
    if (!info.exists())
        return "файл " + name + " не создан";
    // A device or a pipe keeps nothing to check: whatever went there is not a print on disk.
    if (!info.isFile())
        return name + " не является файлом на диске";
    if (info.size() == 0)
        return "в файл " + name + " ничего не записано";
    if (!EndsAsPdf(file))
        return "файл " + name + " записан не полностью (" + std::to_string(info.size()) + " байт)";
    return {};
}

// Qt's PDF printer keeps the failure of a write its file refused for good: every later job of
// the same printer writes nothing at all, into any file. A printer whose job did not come out
// gets a fresh PDF engine instead; a change of the PDF version is how QPrinter makes one, and it
// carries every setting of the old engine over (file, paper, orientation, margins, copies).
void RenewPdfEngine(QPrinter& printer)
{
    if (printer.outputFormat() != QPrinter::PdfFormat)
        return;
    const QPrinter::PdfVersion version = printer.pdfVersion();
    printer.setPdfVersion(version == QPrinter::PdfVersion_1_4 ? QPrinter::PdfVersion_1_6 : QPrinter::PdfVersion_1_4);
    printer.setPdfVersion(version);
}

} // namespace

std::string EndPrinting(QPainter& painter, QPrinter& printer)
{
    const bool ended = painter.end();
    std::string fault;
    if (printer.printerState() == QPrinter::Aborted)
        fault = "задание прервано";
    else if (!ended || printer.printerState() == QPrinter::Error)
        fault = "принтер сообщил об ошибке";
    else if (const QString file = PrintedFile(printer); !file.isEmpty())
        fault = PrintFileFault(file, ChosenPrintFile(printer).toStdString());
    // A print into a file on disk replaces the earlier one only now, whole; otherwise the earlier
    // file stays as it was.
    const std::string chosen = ChosenPrintFile(printer).toStdString();
    if (std::string error; !FinishPrintFile(printer, fault.empty(), error))
        fault = "файл " + chosen + " не записан";
    if (fault.empty())
        return {};
    RenewPdfEngine(printer);
    return kPrintNotDoneMessage + fault;
}

} // namespace tevra::gui
