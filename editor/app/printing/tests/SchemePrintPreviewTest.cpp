// The editor's print preview of a demo-like scheme of three groups, one per page: the printed
// PDF read back by pdfinfo, pdftotext and pdftoppm, the saved ".EMF" pages read back by the
// test's decoder, `file` and emf2svg-conv, pages drawn on the canvas each request gives,
// black-and-white printing, a printed selection, and the window's document afterwards.
#include "PrintTestScheme.h"
#include "tools/testsupport/TestApplication.h"

#include "editor/app/printing/SchemePrintPreview.h"
#include "editor/common/Settings.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/SelectedShape.h"
#include "gui/preview/tests/PdfTools.h"
#include "gui/printing/tests/ModalAnswers.h"
#include "platform/emf/tests/EmfDecoder.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/testsupport/TempDir.h"
#include "tools/testsupport/TextPatterns.h"

#include "gui/preview/PreviewForm.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

namespace tevra::app {
namespace {

using namespace testing;
using gui::testing::pdfPageCount;
using gui::testing::pdfPageText;
using gui::testing::runCommand;

// One name per group, in page order: the test expects page n (counting from 1) to carry
// kNames[n-1] exactly once and no other name. They are kept as UTF-8 and buildDemoScheme converts
// each to the 1251 code page before making the text.
const std::vector<std::string> kNames = {"Котельная", "ТК-1", "Аб-1"};

// Counts non-overlapping matches, because each search resumes just past the end of the previous
// match. For example, "aa" in "aaaa" counts 2, not 3.
size_t occurrences(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// Each test gets a fresh temporary directory, a high-resolution printer writing a PDF into it, a
// host whose scheme directory is that temporary directory, and the three-group demo scheme spaced
// by the printer's page width. Messages the code shows are collected in `ui` so tests can check
// that none appeared.
class SchemePrintPreviewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tevra::testing::ensureApplication<QApplication>(); }

    void SetUp() override
    {
        // The printer must be set up before the scheme is built, since the groups' spacing is read
        // from printer.widthMM().
        gui::testing::setUpPdfPrinter(printer, pdf());
        // The trailing slash matters: the last test compares pageFileDirectory() with this exact
        // string.
        host.dir = dir.path().string() + "/";
        // One printable page width in world units at 1:1000.
        scheme = buildDemoScheme(host, printer.widthMM() * 1000.0, kNames);
        // The black-and-white setting is process-wide, so it is cleared both here and in TearDown.
        // That way a test that turns it on cannot leak it into the next test.
        tevra::SetPrintBlackWhite(false);
    }
    void TearDown() override { tevra::SetPrintBlackWhite(false); }

    // Every print from any test in the suite writes this one file, so a test reads it only after
    // its own print.
    std::filesystem::path pdf() const { return dir.path() / "scheme.pdf"; }

    // The preview's "Печать...", answered in Qt's print dialog with the test's PDF file.
    void printFromPreview(SchemePrintPreview& preview)
    {
        const QString file = QString::fromStdString(pdf().string());
        // Exactly one modal dialog is expected, and this answer fills it in to print into the PDF
        // file.
        gui::testing::ModalAnswers answers({[file](QWidget& dialog) { gui::testing::PrintIntoFile(dialog, file); }});
        preview.previewMessage({gui::EditorPreviewBuild().printMessage, 0, nullptr});
        // Exactly one dialog must have appeared, and its description must name Qt's print dialog.
        ASSERT_EQ(answers.shown().size(), 1u);
        EXPECT_TRUE(answers.shown()[0].starts_with("QPrintDialog")) << answers.shown()[0];
    }

    // Page n of the printed PDF as a picture at `dpi`.
    QImage renderedPage(int n, int dpi, const std::string& keepAs = {})
    {
        const auto prefix = dir.path() / ("page" + std::to_string(n));
        // -f and -l limit pdftoppm to page n, and -singlefile makes it write prefix.png with no
        // page-number suffix, which is the name read back on the next line.
        runCommand("pdftoppm -r " + std::to_string(dpi) + " -png -singlefile -f " + std::to_string(n) + " -l " +
                   std::to_string(n) + " " + gui::testing::quoted(pdf()) + " " + gui::testing::quoted(prefix));
        QImage image(QString::fromStdString(prefix.string() + ".png"));
        // Keeping a copy is only for a person to view; the returned image is the same either way.
        if (!keepAs.empty())
            image.save(QString::fromStdString(printingOutputPath(keepAs)));
        return image;
    }

    tevra::testing::TempDir dir;
    QPrinter printer{QPrinter::HighResolution};
    PrintHost host;
    std::unique_ptr<DShape> scheme;
    ScriptedUiServices ui;
    // It is initialised from `ui`, so it must stay declared after it, because members are built in
    // declaration order.
    ScopedUiServices scoped{ui};
};

TEST_F(SchemePrintPreviewTest, DemoSchemePrintsOnePagePerGroup)
{
    SchemePrintPreview preview(*scheme, printer);
    ASSERT_EQ(preview.pageCount(), 3);
    EXPECT_EQ(preview.engine().PageTotal, 3);
    // The preview starts on the first of its three pages.
    EXPECT_EQ(preview.engine().PageShown, 1);
    printFromPreview(preview);
    ASSERT_EQ(pdfPageCount(pdf()), 3);
    for (int page = 1; page <= 3; ++page) {
        const std::string text = pdfPageText(pdf(), page);
        for (size_t k = 0; k < kNames.size(); ++k)
            EXPECT_EQ(occurrences(text, kNames[k]), k + 1 == static_cast<size_t>(page) ? 1u : 0u)
                << "page " << page << ": " << text;
        // Rendered only to leave a picture for inspection; nothing is asserted on it.
        renderedPage(page, 60, "scheme-page-" + std::to_string(page) + ".png");
    }
    std::filesystem::copy_file(pdf(), printingOutputPath("demo-scheme.pdf"),
                               std::filesystem::copy_options::overwrite_existing);
}

TEST_F(SchemePrintPreviewTest, PreviewWindowShowsPageTwoOfThree)
{
    SchemePrintPreview preview(*scheme, printer);
    ASSERT_EQ(preview.pageCount(), 3);
    QString status;
    bool nextEnabled = false;
    bool priorEnabled = false;
    int inkPixels = 0;
    // Preview() runs the form modally and returns only when it closes. The zero-delay timer
    // therefore runs this lambda inside that loop: it stores what it sees in the captured locals,
    // then clicks Button6, and the checks after Preview() read those locals.
    QTimer::singleShot(0, [&] {
        gui::TRyPreviewFrm* form = preview.engine().PreviewForm;
        if (!form)
            return;
        form->resize(900, 1000);
        form->NextBtnClick();
        QApplication::processEvents();
        status = form->Panel2->text();
        nextEnabled = form->NextBtn->isEnabled();
        priorEnabled = form->PriorBtn->isEnabled();
        const QImage shot = form->grab().toImage();
        shot.save(QString::fromStdString(printingOutputPath("preview-page-2-of-3.png")));
        // The page shown holds the second group: its blue pipe and green building.
        const QImage page = form->PaintBox1->grab().toImage();
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c(page.pixel(x, y));
                // A pixel is counted green when green exceeds both red and blue by more than 60.
                // For example, (0,128,0) counts, while grey (128,128,128) and yellow (255,255,0)
                // do not.
                inkPixels += (c.green() > c.red() + 60 && c.green() > c.blue() + 60) ? 1 : 0;
            }
        form->Button6->click();
    });
    preview.Preview();
    EXPECT_EQ(status, "Предварительный просмотр: страница 2 из 3");
    EXPECT_TRUE(nextEnabled);
    // On page 2 of 3, both the next and previous buttons stay enabled.
    EXPECT_TRUE(priorEnabled);
    EXPECT_GT(inkPixels, 10);
}

TEST_F(SchemePrintPreviewTest, PagesAreDrawnOnTheCanvasOfEachRequest)
{
    SchemePrintPreview preview(*scheme, printer);
    ASSERT_EQ(preview.pageCount(), 3);
    // The preview finishes the document: page 1's canvas is gone from here on.
    preview.engine().EndDocument();
    const auto draw = [&](int page) {
        // The image is one eighth of the printer page, and the painter is scaled by 0.125, so the
        // page drawn in printer pixels fits the image.
        QImage image(printer.width() / 8, printer.height() / 8, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(0.125, 0.125);
        preview.previewMessage({gui::EditorPreviewBuild().drawPageMessage, page, &painter});
        painter.end();
        // After each request the preview drops the canvas it was given.
        EXPECT_EQ(preview.PreviewShape->PrintCanvas, nullptr);
        image.save(QString::fromStdString(printingOutputPath("drawn-page-" + std::to_string(page) + ".png")));
        return image;
    };
    const auto bluePixels = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qBlue(image.pixel(x, y)) > qRed(image.pixel(x, y)) + 60 &&
                                 qBlue(image.pixel(x, y)) > qGreen(image.pixel(x, y)) + 60
                             ? 1
                             : 0;
        return count;
    };
    const QImage second = draw(2);
    const QImage third = draw(3);
    // Each page shows its own pipe, drawn on the canvas given.
    EXPECT_GT(bluePixels(second), 50);
    EXPECT_GT(bluePixels(third), 50);
    // Redrawing page 2 after page 3 gives the identical image, so drawing one page leaves nothing
    // behind that changes another.
    EXPECT_EQ(draw(2), second);
    EXPECT_NE(second, third);
    // A page outside the document draws nothing.
    EXPECT_EQ(bluePixels(draw(4)), 0);
}

TEST_F(SchemePrintPreviewTest, SavedPagesAreMetafilesWithTheirLinesAndTexts)
{
    SchemePrintPreview preview(*scheme, printer);
    ASSERT_EQ(preview.pageCount(), 3);
    gui::TRyPrinter& engine = preview.engine();
    engine.EndDocument();
    engine.setOwner(&preview);
    // The shown page is set before saving and checked again at the end, so saving every page must
    // not move it.
    engine.PageShown = 2;
    // With the base name "net", the pages are expected as net1.EMF to net3.EMF in the scheme's
    // directory, which is the temporary directory.
    engine.SaveAsEMF(preview.proposedPageFileName());
    // No message was shown while saving.
    EXPECT_TRUE(ui.shown().empty());
    for (int page = 1; page <= 3; ++page) {
        const auto path = dir.path() / ("net" + std::to_string(page) + ".EMF");
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        // The test's decoder: record sizes add up to the header's byte count.
        const auto file = emf::testing::decodeEmf(gui::testing::readFileBytes(path));
        EXPECT_TRUE(file.problems.empty()) << path;
        // With `file -b`, only the detected type is printed, without the file name.
        EXPECT_NE(runCommand("file -b " + gui::testing::quoted(path)).find("Windows Enhanced Metafile"),
                  std::string::npos);
        const auto svgPath = dir.path() / ("net" + std::to_string(page) + ".svg");
        runCommand("emf2svg-conv -i " + gui::testing::quoted(path) + " -o " + gui::testing::quoted(svgPath));
        const std::string svg = gui::testing::readFileBytes(svgPath);
        ASSERT_FALSE(svg.empty()) << svgPath;
        // The page's pipe: one blue polyline of three points; its name, once; no other name.
        const std::string pipe =
            "<path d=\"M [0-9.]+,[0-9.]+ L [0-9.]+,[0-9.]+ L [0-9.]+,[0-9.]+ \" stroke=\"#0000C0\"";
        EXPECT_EQ(tevra::testing::allMatches(svg, pipe).size(), 1u) << svgPath;
        EXPECT_EQ(occurrences(svg, "<text"), 1u) << svgPath;
        for (size_t k = 0; k < kNames.size(); ++k)
            EXPECT_EQ(occurrences(svg, "[" + kNames[k] + "]"), k + 1 == static_cast<size_t>(page) ? 1u : 0u) << svgPath;
        // Two symbols: each a filled square outline and a small ellipse.
        EXPECT_EQ(occurrences(svg, "<ellipse"), 2u) << svgPath;
        // The second page's SVG is kept for a person to look at.
        if (page == 2)
            std::filesystem::copy_file(svgPath, printingOutputPath("net2.svg"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    EXPECT_EQ(engine.PageShown, 2);
}

TEST_F(SchemePrintPreviewTest, BlackAndWhitePrintsLinesBlackAndKeepsFills)
{
    const auto countColour = [](const QImage& image, auto test) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += test(QColor(image.pixel(x, y))) ? 1 : 0;
        return count;
    };
    // The colour tests use fixed thresholds on rendered pixels, so anti-aliased edges count only
    // when they are close enough to the pure colour.
    const auto blue = [](const QColor& c) { return c.blue() > 150 && c.red() < 80 && c.green() < 80; };
    const auto yellow = [](const QColor& c) { return c.red() > 200 && c.green() > 200 && c.blue() < 80; };
    const auto green = [](const QColor& c) { return c.green() > 90 && c.red() < 60 && c.blue() < 60; };

    {
        // Each preview lives in its own block, so it is destroyed before the PDF is rendered and
        // before the next preview is made.
        SchemePrintPreview preview(*scheme, printer);
        printFromPreview(preview);
    }
    // Page 2 is used because only the second group has the green building.
    const QImage colour = renderedPage(2, 200);
    EXPECT_GT(countColour(colour, blue), 20);
    EXPECT_GT(countColour(colour, green), 100);
    const int yellowInColour = countColour(colour, yellow);
    EXPECT_GT(yellowInColour, 40);

    tevra::SetPrintBlackWhite(true);
    {
        SchemePrintPreview preview(*scheme, printer);
        printFromPreview(preview);
    }
    const QImage blackWhite = renderedPage(2, 200, "scheme-page-2-black-white.png");
    // Pipes and outlines black; the building, filled with its pen, black too; the valves' fills
    // stay yellow.
    EXPECT_EQ(countColour(blackWhite, blue), 0);
    EXPECT_EQ(countColour(blackWhite, green), 0);
    // Fills keep their colour, so the yellow count may differ only by a tenth. For example, 400
    // yellow pixels in colour allows 360 to 440.
    EXPECT_NEAR(countColour(blackWhite, yellow), yellowInColour, yellowInColour / 10);
    // The entities keep their colours after printing.
    for (DEntity* entity : scheme->layer(0).entities()) {
        // Every non-null entity on layer 0 must still have the pipe pen colour after printing in
        // black and white.
        if (entity) {
            EXPECT_EQ(entity->params().penColour, kPipeColour);
        }
    }
}

TEST_F(SchemePrintPreviewTest, TwoSelectedEntitiesPrintAloneAndOneSelectedPrintsTheWholeScheme)
{
    // The third group's pipe and its first symbol.
    std::vector<DEntity*> third;
    // Layers 0 and 3 are searched. A first vertex past 1.5 page widths (widthMM times 1000 world
    // units per page) can only belong to the third group, which starts at 2 page widths.
    for (int number : {0, 3})
        for (DEntity* entity : scheme->layer(number).entities())
            if (entity && entity->vertices().front().x > printer.widthMM() * 1500)
                third.push_back(entity);
    ASSERT_GE(third.size(), 2u);
    // With one entity selected, the preview still has all three pages.
    third[0]->SetSelected(*scheme, true);
    EXPECT_EQ(SchemePrintPreview(*scheme, printer).pageCount(), 3);

    // With two entities selected, only the selection is printed, and it fits on one page.
    third[1]->SetSelected(*scheme, true);
    ASSERT_EQ(scheme->SelectedCount(), 2);
    {
        SchemePrintPreview preview(*scheme, printer);
        EXPECT_EQ(preview.pageCount(), 1);
        printFromPreview(preview);
    }
    EXPECT_EQ(pdfPageCount(pdf()), 1);
    // The first group's name must not be printed, so the page holds only the third group.
    EXPECT_EQ(pdfPageText(pdf(), 1).find("Котельная"), std::string::npos);
    // The selection keeps its entities' own bound records.
    EXPECT_EQ(scheme->SelectedCount(), 2);
}

TEST_F(SchemePrintPreviewTest, WindowDocumentIsMeasuredForTheScreenAgainAfterwards)
{
    std::vector<std::array<int32_t, 4>> before;
    // The bound records of layer 0, in left-edge order, are recorded before and after a preview.
    // The preview must leave the window's measures and visible list exactly as they were.
    for (const DBoundRecord* record : scheme->layer(0).byLeft())
        before.push_back({record->left, record->top, record->right, record->bottom});
    const size_t visible = scheme->layer(0).visibleList().size();
    {
        SchemePrintPreview preview(*scheme, printer);
        ASSERT_EQ(preview.pageCount(), 3);
    }
    std::vector<std::array<int32_t, 4>> after;
    for (const DBoundRecord* record : scheme->layer(0).byLeft())
        after.push_back({record->left, record->top, record->right, record->bottom});
    EXPECT_EQ(after, before);
    EXPECT_EQ(scheme->layer(0).visibleList().size(), visible);
}

TEST_F(SchemePrintPreviewTest, NothingToPrintShowsNoPreview)
{
    PrintHost emptyHost;
    // This scheme is built on its own host with nothing added, so every layer is empty.
    auto empty = emptyScheme(emptyHost, 0.001);
    finishScheme(*empty);
    SchemePrintPreview preview(*empty, printer);
    EXPECT_EQ(preview.pageCount(), 0);
    // With nothing to print, PrintPreview returns false and shows no message.
    EXPECT_FALSE(SchemePrintPreview::PrintPreview(*empty, printer, nullptr));
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(SchemePrintPreviewTest, PageFilesAreProposedUnderTheSchemeNameInItsDirectory)
{
    SchemePrintPreview preview(*scheme, printer);
    // The proposed name is the host's scheme name, and the directory is the host's scheme
    // directory.
    EXPECT_EQ(preview.proposedPageFileName(), "net");
    EXPECT_EQ(preview.pageFileDirectory().toStdString(), host.dir);
}

} // namespace
} // namespace tevra::app
