// Starting a print job on the PDF printer of a machine without a printer: a job that cannot start
// says why and leaves the printer ready for a file chosen afterwards; the PDF then printed is read
// back with pdfinfo.
#include "gui/printing/PrintEnd.h"
#include "gui/printing/PrintStart.h"

#include "gui/printing/tests/FifoWithoutReader.h"
#include "gui/printing/tests/PrintTestApplication.h"
#include "tools/testsupport/TempDir.h"
#include "tools/testsupport/PdfInfo.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace tevra::gui {
namespace {

namespace fs = std::filesystem;

using tevra::testing::PdfInfo;
using tevra::testing::PdfPages;

// Prints one page with a text into `pdf` after whatever happened to the printer before.
std::string PrintOnePage(QPrinter& printer, const fs::path& pdf)
{
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    QPainter painter;
    const std::string failure = BeginPrinting(painter, printer);
    if (!failure.empty())
        return failure;
    painter.drawText(100, 100, QStringLiteral("страница"));
    return EndPrinting(painter, printer);
}

class PrintStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // What a machine without a printer gives: PDF output, no file yet.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString());
    }

    // The application comes before the printer.
    struct ApplicationFirst {
        ApplicationFirst() { testing::EnsurePrintTestApplication(); }
    } application;
    tevra::testing::TempDir dir;
    QPrinter printer{QPrinter::HighResolution};
};

TEST_F(PrintStartTest, NoFileChosenSaysWhyAndTheNextJobPrints)
{
    ASSERT_TRUE(LacksPrintTarget(printer));
    QPainter painter;
    EXPECT_EQ(BeginPrinting(painter, printer), kNoPrinterMessage);
    EXPECT_FALSE(painter.isActive());
    EXPECT_NE(printer.printerState(), QPrinter::Active);

    const fs::path pdf = dir.path() / "after.pdf";
    EXPECT_EQ(PrintOnePage(printer, pdf), "");
    EXPECT_EQ(printer.outputFileName().toStdString(), pdf.string()) << "the file chosen afterwards is taken";
    EXPECT_EQ(PdfPages(pdf), 1) << PdfInfo(pdf);
}

TEST_F(PrintStartTest, UnwritableFileIsNamedAndTheNextJobPrints)
{
    const fs::path unwritable = dir.path() / "no such folder" / "out.pdf";
    printer.setOutputFileName(QString::fromStdString(unwritable.string()));
    QPainter painter;
    EXPECT_EQ(BeginPrinting(painter, printer), kFileNotWritableMessage + unwritable.string());
    EXPECT_FALSE(painter.isActive());

    const fs::path pdf = dir.path() / "after.pdf";
    EXPECT_EQ(PrintOnePage(printer, pdf), "");
    EXPECT_EQ(PdfPages(pdf), 1) << PdfInfo(pdf);
}

// A FIFO nobody reads: the print is refused at once, naming it, without opening it (an open to
// write would wait for a reader for ever); a device chosen on purpose is still printed into.
TEST_F(PrintStartTest, AFifoIsRefusedAtOnceAndTheNextJobPrints)
{
    testing::FifoWithoutReader fifo(dir.path() / "fifo.pdf");
    ASSERT_TRUE(fifo.made());
    printer.setOutputFileName(QString::fromStdString(fifo.path().string()));
    QPainter painter;
    const std::string said = BeginPrinting(painter, printer);
    if (painter.isActive())
        EndPrinting(painter, printer);
    EXPECT_EQ(said, kFileNotWritableMessage + fifo.path().string());
    EXPECT_FALSE(fifo.openedByAWriter()) << "the print opened the FIFO";
    EXPECT_EQ(printer.outputFileName().toStdString(), fifo.path().string()) << "the chosen name stays";

    // Printed into, and then said not to hold a print on disk.
    EXPECT_EQ(PrintOnePage(printer, "/dev/null"),
              kPrintNotDoneMessage + std::string("/dev/null не является файлом на диске"));
    const fs::path pdf = dir.path() / "after.pdf";
    EXPECT_EQ(PrintOnePage(printer, pdf), "");
    EXPECT_EQ(PdfPages(pdf), 1) << PdfInfo(pdf);
}

TEST_F(PrintStartTest, PrinterLeftActiveByAJobThatNeverStartedIsReleasedWithItsSettings)
{
    // A job begun behind our back on the PDF printer without a file: Qt leaves it "active".
    printer.setPageOrientation(QPageLayout::Landscape);
    {
        QPainter raw;
        ASSERT_FALSE(raw.begin(&printer));
    }
    ASSERT_EQ(printer.printerState(), QPrinter::Active) << "Qt's behaviour this guards against";

    ReleaseStalledPrinter(printer);
    EXPECT_NE(printer.printerState(), QPrinter::Active);
    EXPECT_TRUE(printer.outputFileName().isEmpty()) << "the file name is put back";
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);

    const fs::path pdf = dir.path() / "after.pdf";
    EXPECT_EQ(PrintOnePage(printer, pdf), "");
    EXPECT_TRUE(fs::exists(pdf));
}

} // namespace
} // namespace tevra::gui
