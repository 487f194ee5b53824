// Ending a print job: a print into a file that did not take it is said, and the same printer then
// prints the next job whole into a file that takes it (pdfinfo reads its pages back). Qt's PDF
// printer keeps a refused write for good unless its engine is renewed: the document here is large
// enough (tens of kilobytes) that the refusal reaches the engine's own writing, not only the file's
// buffer at its close.
#include "gui/printing/PrintEnd.h"
#include "gui/printing/PrintStart.h"

#include "gui/printing/tests/PrintTestApplication.h"
#include "gui/printing/tests/UnwritablePrintFiles.h"
#include "tools/testsupport/TempDir.h"
#include "tools/testsupport/PdfInfo.h"
#include "tools/testsupport/ReadWholeFile.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tevra::gui {
namespace {

namespace fs = std::filesystem;

constexpr int kPages = 6;

// A picture of noise, which no compression makes small: tens of kilobytes in any PDF.
QImage Noise()
{
    QImage noise(256, 256, QImage::Format_RGB32);
    uint32_t state = 12345;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            noise.setPixel(x, y, state >> 8);
        }
    return noise;
}

// Prints kPages pages, each with the noise and full of numbered lines, into `file` and ends the
// job: what EndPrinting said, or what BeginPrinting said when the job did not start.
std::string PrintPagesInto(QPrinter& printer, const QString& file)
{
    printer.setOutputFileName(file);
    QPainter painter;
    if (std::string failure = BeginPrinting(painter, printer); !failure.empty())
        return failure;
    const QImage noise = Noise();
    const int lineHeight = painter.fontMetrics().height();
    for (int page = 1; page <= kPages; ++page) {
        if (page > 1)
            printer.newPage();
        painter.drawImage(QRect(0, 0, printer.width() / 4, printer.width() / 4), noise);
        for (int line = 1; line * lineHeight < printer.height(); ++line)
            painter.drawText(0, line * lineHeight, QStringLiteral("страница %1, строка %2").arg(page).arg(line));
    }
    return EndPrinting(painter, printer);
}

TEST(PrintEnd, AFailedPrintLeavesThePrinterPrintingTheNextWhole)
{
    testing::EnsurePrintTestApplication();
    tevra::testing::TempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageOrientation(QPageLayout::Landscape);
    for (const testing::UnwritablePrintFile& target : testing::UnwritablePrintFiles(dir.path())) {
        SCOPED_TRACE(target.file.toStdString());
        std::string failed;
        {
            std::optional<testing::FileSizeLimit> limit;
            if (target.takesNoByte)
                limit.emplace(0);
            failed = PrintPagesInto(printer, target.file);
        }
        EXPECT_TRUE(failed.starts_with(kPrintNotDoneMessage)) << failed;
        EXPECT_NE(failed.find(target.file.toStdString()), std::string::npos) << failed;

        const fs::path good = dir.path() / "good.pdf";
        EXPECT_EQ(PrintPagesInto(printer, QString::fromStdString(good.string())), "");
        const std::string info = tevra::testing::PdfInfo(good);
        EXPECT_EQ(tevra::testing::PdfPagesIn(info), kPages) << info;
        EXPECT_GT(fs::file_size(good), 16u * 1024) << "large enough to reach the PDF engine's own writing";
        // The printer's settings came through: the pages are still landscape.
        const tevra::testing::PdfPageSize size = tevra::testing::PdfPageSizeIn(info);
        ASSERT_GT(size.height, 0) << info;
        EXPECT_GT(size.width, size.height) << info;
        fs::remove(good);
    }
}

// A print into a file on disk that the disk refuses part-way (a file size limit below the print's
// size, as a full disk refuses it) is said and leaves the earlier print under the name byte for
// byte, with no piece of the new one beside it; the printer keeps the chosen name, and its next
// job replaces the earlier print whole.
TEST(PrintEnd, AFailedPrintIntoAFileLeavesTheEarlierPrintAsItWas)
{
    testing::EnsurePrintTestApplication();
    tevra::testing::TempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const fs::path file = dir.path() / "report.pdf";
    const QString name = QString::fromStdString(file.string());
    ASSERT_EQ(PrintPagesInto(printer, name), "");
    const std::string before = tevra::testing::readWholeFile(file);
    ASSERT_GT(before.size(), 16u * 1024);

    std::string failed;
    {
        const testing::FileSizeLimit limit(before.size() / 2);
        ASSERT_TRUE(limit.active());
        failed = PrintPagesInto(printer, name);
    }
    EXPECT_TRUE(failed.starts_with(kPrintNotDoneMessage)) << failed;
    EXPECT_NE(failed.find(file.string()), std::string::npos) << failed;
    const std::string after = tevra::testing::readWholeFile(file);
    EXPECT_TRUE(after == before) << "the earlier print, " << before.size() << " bytes, is now " << after.size();
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "no temporary left";
    EXPECT_EQ(printer.outputFileName(), name);

    fs::remove(file);
    fs::create_symlink(dir.path() / "kept.pdf", file);
    ASSERT_EQ(PrintPagesInto(printer, name), "");
    EXPECT_TRUE(fs::is_symlink(file)) << "a link to the print stays a link";
    EXPECT_EQ(tevra::testing::PdfPagesIn(tevra::testing::PdfInfo(dir.path() / "kept.pdf")), kPages);
}

} // namespace
} // namespace tevra::gui
