// The page engine: recorded pages and their canvases, the owner's messages, one-page printing
// into a PDF read back by poppler, page files read back by the metafile decoder, the error box
// of a page file that cannot be written, and the paper drawn into the paint box.
#include "PdfTools.h"
#include "TestOwner.h"

#include "gui/preview/PreviewPrinter.h"
#include "platform/emf/tests/EmfDecoder.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/testsupport/ForeignLink.h"
#include "tools/testsupport/ReadWholeFile.h"
#include "tools/testsupport/TempDir.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace tevra::gui {
namespace {

using emf::testing::decodeEmf;
using testing::TestOwner;

class PreviewPrinterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tevra::testing::ensureApplication<QApplication>(); }
    void SetUp() override { testing::setUpPdfPrinter(printer, dir.path() / "out.pdf"); }

    // A document of `total` pages whose first page is drawn, finished as the preview finishes it.
    void prepareDocument(TRyPrinter& engine, TestOwner& owner, int total)
    {
        engine.BeginDocument();
        TestOwner::DrawPage(*engine.PageCanvas(1), 1);
        engine.PageTotal = total;
        engine.PageShown = 1;
        engine.EndDocument();
        engine.setOwner(&owner);
    }

    tevra::testing::TempDir dir;
    QPrinter printer{QPrinter::HighResolution};
    ScriptedUiServices ui;
    ScopedUiServices scoped{ui};
};

TEST_F(PreviewPrinterTest, PagesHaveCanvasesUntilTheDocumentIsFinished)
{
    TRyPrinter engine(printer, EditorPreviewBuild());
    EXPECT_EQ(engine.PageCount(), 0);
    engine.BeginDocument();
    EXPECT_EQ(engine.PageCount(), 1);
    EXPECT_EQ(engine.CurrentPage, 1);
    EXPECT_EQ(engine.PixelsPerInchX, 600);
    EXPECT_EQ(engine.PixelsPerInchY, 600);
    // Qt's A4 is 595 x 842 points and its 10 mm margins 28 points: at 600 dpi a paper of
    // 4958 x 7017 pixels (rounded) and an offset of 233 pixels.
    EXPECT_EQ(engine.PrintingOffset, QPoint(233, 233));
    EXPECT_EQ(engine.GetPhysPageSize(), QSize(4958, 7017));
    EXPECT_EQ(engine.NewPage(), 2);
    ASSERT_NE(engine.PageCanvas(1), nullptr);
    EXPECT_EQ(engine.PageCanvas(0), nullptr);
    EXPECT_EQ(engine.PageCanvas(3), nullptr);
    EXPECT_EQ(engine.PageMetafile(1), nullptr);

    // A new page's canvas: clear brush, Arial 10 points on a page with the printer's metrics.
    QPainter& canvas = *engine.PageCanvas(2);
    EXPECT_EQ(canvas.brush().style(), Qt::NoBrush);
    EXPECT_EQ(canvas.font().family(), "Arial");
    EXPECT_EQ(canvas.font().pointSize(), 10);
    EXPECT_EQ(canvas.device()->logicalDpiY(), 600);
    EXPECT_EQ(canvas.device()->width(), printer.width());
    EXPECT_EQ(canvas.device()->height(), printer.height());

    engine.EndDocument();
    EXPECT_TRUE(engine.Finished);
    EXPECT_EQ(engine.PageCanvas(1), nullptr);
    EXPECT_NE(engine.PageMetafile(1), nullptr);
    EXPECT_NE(engine.PageMetafile(2), nullptr);
    EXPECT_EQ(engine.PageMetafile(3), nullptr);
    EXPECT_EQ(engine.NewPage(), 0);
    EXPECT_EQ(engine.PageCount(), 2);

    // A new document drops the old pages.
    engine.BeginDocument();
    EXPECT_EQ(engine.PageCount(), 1);
    EXPECT_FALSE(engine.Finished);
}

TEST_F(PreviewPrinterTest, TextOnARecordedPageKeepsItsPrinterSizeWhenShownSmaller)
{
    // 10 points at 600 dpi are 83 pixels; the page shown at a tenth keeps them about 8 high.
    TRyPrinter engine(printer, EditorPreviewBuild());
    engine.BeginDocument();
    engine.PageCanvas(1)->setPen(Qt::black);
    engine.PageCanvas(1)->drawText(QPoint(100, 400), QStringLiteral("ЖЖЖЖЖЖЖЖ"));
    engine.EndDocument();
    QImage image(600, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(0.1, 0.1);
        painter.drawPicture(0, 0, *engine.PageMetafile(1));
    }
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(bottom, top);
    // Capital letters are about 0.72 of the em: 83 * 0.72 / 10 = 6 pixels.
    EXPECT_NEAR(bottom - top + 1, 6, 1.5);
}

TEST_F(PreviewPrinterTest, PageMessagesCarryTheBuildsNumbersAndALiveCanvas)
{
    struct Case {
        PreviewBuild build;
        int draw;
        int print;
    };
    const Case cases[] = {{EditorPreviewBuild(), 1126, 1127}, {ViewerPreviewBuild(QPoint()), 1044, 1045}};
    for (const Case& c : cases) {
        TRyPrinter engine(printer, c.build);
        TestOwner owner(c.draw);
        prepareDocument(engine, owner, 3);
        engine.RedrawFirstPage(2);
        engine.PrintFromPreview();
        ASSERT_EQ(owner.received.size(), 2u);
        EXPECT_EQ(owner.received[0].id, c.draw);
        EXPECT_EQ(owner.received[0].pageNumber, 2);
        EXPECT_TRUE(owner.received[0].canvasActive);
        EXPECT_EQ(owner.received[0].device, engine.PageMetafile(1));
        EXPECT_EQ(owner.received[1].id, c.print);
        EXPECT_EQ(owner.received[1].pageNumber, 0);
    }
}

TEST_F(PreviewPrinterTest, OnePagePrintsAsOneDocumentOfOnePage)
{
    TRyPrinter engine(printer, EditorPreviewBuild());
    TestOwner owner(1126);
    prepareDocument(engine, owner, 3);
    engine.PrintOnePage(3);
    ASSERT_EQ(owner.received.size(), 1u);
    EXPECT_EQ(owner.received[0].device, &printer);
    const auto pdf = dir.path() / "out.pdf";
    EXPECT_EQ(testing::pdfPageCount(pdf), 1);
    EXPECT_NE(testing::pdfPageText(pdf, 1).find("Страница 3"), std::string::npos);
}

TEST_F(PreviewPrinterTest, PagesAreSavedAsMetafilesInTheOwnersDirectoryAndThePageShownComesBack)
{
    TRyPrinter engine(printer, EditorPreviewBuild());
    TestOwner owner(1126);
    owner.directory = QString::fromStdString(dir.path().string()) + "/";
    prepareDocument(engine, owner, 3);
    engine.PageShown = 2;
    engine.SaveAsEMF("net");
    EXPECT_TRUE(ui.shown().empty());
    for (int page = 1; page <= 3; ++page) {
        const auto path = dir.path() / ("net" + std::to_string(page) + ".EMF");
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        const auto file = decodeEmf(testing::readFileBytes(path));
        EXPECT_TRUE(file.problems.empty()) << path;
        // Page n holds n lines and its title; a recorded page plays its lines back as
        // two-point polylines.
        EXPECT_EQ(file.count(54) + file.count(4), static_cast<size_t>(page)) << path;
        // In the page's own pixels: the first line runs from (200, 400).
        const auto lines = file.ofType(4);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(file.signedField(lines[0], 28), 200);
        EXPECT_EQ(file.signedField(lines[0], 32), 400);
        const auto texts = file.ofType(84);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(file.utf16Text(texts[0], file.field(texts[0], 48), file.field(texts[0], 44)),
                  "Страница " + std::to_string(page));
        // The file's page is the printer's printable page at its resolution.
        EXPECT_EQ(file.i32(72), printer.width());
        EXPECT_EQ(file.i32(76), printer.height());
    }
    // The page shown was drawn again last.
    ASSERT_EQ(owner.received.size(), 4u);
    EXPECT_EQ(owner.received.back().pageNumber, 2);
    EXPECT_EQ(engine.PageShown, 2);
}

TEST_F(PreviewPrinterTest, ViewerSavesUnderTheNameAsTyped)
{
    TRyPrinter engine(printer, ViewerPreviewBuild(QPoint()));
    TestOwner owner(1044);
    owner.directory = "/nonexistent-owner-directory/";
    prepareDocument(engine, owner, 2);
    engine.SaveAsEMF(QString::fromStdString((dir.path() / "graph").string()));
    EXPECT_TRUE(ui.shown().empty());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "graph1.EMF"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "graph2.EMF"));
}

TEST_F(PreviewPrinterTest, AFileThatCannotBeWrittenIsNamedInItsErrorBoxAndTheOthersAreSaved)
{
    TRyPrinter engine(printer, EditorPreviewBuild());
    TestOwner owner(1126);
    owner.directory = QString::fromStdString(dir.path().string()) + "/";
    prepareDocument(engine, owner, 3);
    // Page 2's file name is taken by a directory, so only that page fails.
    std::filesystem::create_directory(dir.path() / "net2.EMF");
    engine.SaveAsEMF("net");
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].kind, MessageKind::Error);
    EXPECT_EQ(ui.shown()[0].text, "Ошибка создания файла - " + (dir.path() / "net2.EMF").string());
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "net1.EMF"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "net3.EMF"));
}

// In a folder like /tmp (sticky, every user may write to it) another user's link at a page's
// file name is not followed: the page is not saved, our file it points at keeps its bytes, and the
// box says why. (Only root can make a link another user's.)
TEST_F(PreviewPrinterTest, AnotherUsersLinkInASharedFolderIsRefusedAndSaid)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a link another user's";
    const std::filesystem::path ours = dir.path() / "ours.EMF";
    std::ofstream(ours, std::ios::binary) << "our drawing";
    const std::filesystem::path shared = dir.path() / "shared";
    std::string error;
    const std::filesystem::path link = tevra::testing::plantForeignLinkInSharedFolder(shared, "net1.EMF", ours, error);
    ASSERT_FALSE(link.empty()) << error;

    TRyPrinter engine(printer, EditorPreviewBuild());
    TestOwner owner(1126);
    owner.directory = QString::fromStdString(shared.string()) + "/";
    prepareDocument(engine, owner, 1);
    engine.SaveAsEMF("net");
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Ошибка создания файла - " + link.string() + "\nФайл " + link.string() +
                                      " - символическая ссылка другого пользователя в общей папке: файл, на который "
                                      "она указывает, не заменяется.");
    EXPECT_EQ(tevra::testing::readWholeFile(ours), "our drawing");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

TEST_F(PreviewPrinterTest, NothingIsSavedBeforeTheDocumentIsFinished)
{
    TRyPrinter engine(printer, EditorPreviewBuild());
    TestOwner owner(1126);
    owner.directory = QString::fromStdString(dir.path().string()) + "/";
    engine.setOwner(&owner);
    engine.BeginDocument();
    engine.PageTotal = 2;
    engine.SaveAsEMF("net");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "net1.EMF"));
    EXPECT_TRUE(owner.received.empty());
}

// The paper in a paint box: the owner fills the whole printable page black.
class PaperTest : public PreviewPrinterTest {
protected:
    QImage drawPaper(const PreviewBuild& build, bool margins, bool drawOutside)
    {
        TRyPrinter engine(printer, build);
        engine.BeginDocument();
        QPainter& canvas = *engine.PageCanvas(1);
        const QRect page(0, 0, printer.width(), printer.height());
        // Beyond the page by a tenth of its size when asked, so clipping shows.
        canvas.fillRect(drawOutside ? page.adjusted(-500, -500, 500, 500) : page, Qt::black);
        engine.EndDocument();
        QImage image(496, 702, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        engine.DrawPage(painter, image.size(), 1, margins);
        return image;
    }
};

TEST_F(PaperTest, PageIsStretchedIntoThePrintableAreaOfAFramedPaper)
{
    const QImage image = drawPaper(EditorPreviewBuild(), false, true);
    // sx = 496 / 4960 = 0.1: the offset 236 -> 23, the page 4488 x 6544 -> 448 x 654.
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0)); // paper frame
    EXPECT_EQ(image.pixel(495, 701), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 255));  // margin of the paper
    EXPECT_EQ(image.pixel(22, 300), qRgb(255, 255, 255)); // clipped: nothing left of the area
    EXPECT_EQ(image.pixel(23, 23), qRgb(0, 0, 0));        // the page's corner
    EXPECT_EQ(image.pixel(470, 676), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(472, 300), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(300, 678), qRgb(255, 255, 255));
}

TEST_F(PaperTest, ViewerDoesNotClipThePage)
{
    const QImage image = drawPaper(ViewerPreviewBuild(QPoint()), false, true);
    EXPECT_EQ(image.pixel(20, 300), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(474, 300), qRgb(0, 0, 0));
}

TEST_F(PaperTest, MarginsFrameIsADashedBlueRectangleOfTheBuildsArea)
{
    const auto bluePixelsOnColumn = [](const QImage& image, int x) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            count += image.pixel(x, y) == qRgb(0, 0, 255) ? 1 : 0;
        return count;
    };
    const QImage plain = drawPaper(EditorPreviewBuild(), false, false);
    const QImage editor = drawPaper(EditorPreviewBuild(), true, false);
    EXPECT_EQ(bluePixelsOnColumn(plain, 23), 0);
    // The frame's left side runs down column 23 with gaps: dashed.
    const int editorBlue = bluePixelsOnColumn(editor, 23);
    EXPECT_GT(editorBlue, 200);
    EXPECT_LT(editorBlue, 654);
    // The viewer's page set-up offsets of 1000 x 500 device units move the frame's left side
    // to trunc((1000 + 236) * 0.1) = 123.
    const QImage viewer = drawPaper(ViewerPreviewBuild(QPoint(1000, 500)), true, false);
    EXPECT_EQ(bluePixelsOnColumn(viewer, 23), 0);
    EXPECT_GT(bluePixelsOnColumn(viewer, 123), 100);
}

} // namespace
} // namespace tevra::gui
