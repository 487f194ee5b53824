// The node table under a printed graph, at every scale of the graph window: the pressure,
// temperature and speed graphs of two ways, each printed through the window's "Печать" to PDF at
// "1 : 100" ... "1 : 30000" (A4 portrait, the viewer's printer), and read back by poppler:
// - every node's name, distance, diameters and flows are whole words, one under the other in
//   one column, on some page (`pdftotext -bbox`);
// - on the pages rendered by pdftoppm, no word of the table lies past the paper's edge, no line
//   of the table runs through a word of it, every node's word stands between its column's lines
//   with nothing else between, and the table's frame runs without a gap from the caption column
//   to beyond the graph's last line.
// The ways: the demo's longest, Котельная ... Гараж, calculated by netcalc, and a way of ours of
// very short and long branches with results set by hand (long_way.net). The narrowest pages are
// kept in build/test-output/viewer for a person to look at.
#include "GraphForm.h"
#include "viewer/data/Data.h"
#include "viewer/printing/PageSetup.h"
#include "viewer/printing/ViewerPrinter.h"
#include "viewer/printing/ViewerServices.h"

#include "platform/codepage/CodePage.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/testsupport/PdfWords.h"
#include "tools/testsupport/TempDir.h"
#include "tools/testsupport/TestApplication.h"

#include <QApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace viewer {
namespace {

using tevra::testing::PdfPageWords;
using tevra::testing::PdfWord;

// Print dialogs that print every page.
class AllPagesDialogs : public PrintDialogs {
public:
    bool PrinterSetup(QPrinter&, QWidget*) override { return true; }
    std::optional<PrintRequest> Print(QPrinter&, int, QWidget*) override { return PrintRequest{}; }
    bool PageSetup(TParamPage&, int, QWidget*) override { return true; }
};

// The texts of one node's column in the node table: name, distance, diameters and flows (the
// way's last node has neither diameters nor flows).
using NodeColumnTexts = std::vector<std::string>;

// Whether a page shows `column` whole: each text one word in full, one under the other, all
// starting at one x, all within the paper.
bool ShowsColumnWhole(const PdfPageWords& page, const NodeColumnTexts& column)
{
    const auto within = [&page](const PdfWord& w) { return w.xMin >= 0 && w.xMax <= page.width; };
    for (const PdfWord& name : page.words) {
        if (name.text != column[0] || !within(name))
            continue;
        double y = name.yMax;
        bool whole = true;
        for (std::size_t row = 1; row < column.size() && whole; ++row) {
            const auto below = std::find_if(page.words.begin(), page.words.end(), [&](const PdfWord& w) {
                return w.text == column[row] && w.yMin >= y - 1 && std::abs(w.xMin - name.xMin) < 1.0 && within(w);
            });
            whole = below != page.words.end();
            if (whole)
                y = below->yMax;
        }
        if (whole)
            return true;
    }
    return false;
}

// A page rendered by pdftoppm without smoothing, in grey: lines and letters are black pixels.
struct RenderedPaper {
    QImage image;
    double pixelsPerPoint = 0;

    bool Dark(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() && image.constScanLine(y)[x] < 128;
    }
    int X(double points) const { return static_cast<int>(std::lround(points * pixelsPerPoint)); }
    // Whether column x is dark all the way from y1 to y2 (a vertical line there).
    bool VerticalLine(int x, int y1, int y2) const
    {
        for (int y = y1; y <= y2; ++y) {
            if (!Dark(x, y))
                return false;
        }
        return true;
    }
    bool HorizontalLine(int y, int x1, int x2) const
    {
        for (int x = x1; x <= x2; ++x) {
            if (!Dark(x, y))
                return false;
        }
        return true;
    }
};

constexpr int kRenderDotsPerInch = 100;

// Every page of `pdf`, rendered into files beside it.
std::vector<RenderedPaper> RenderPages(const std::filesystem::path& pdf, int pages)
{
    const std::filesystem::path stem = pdf.parent_path() / "page";
    const std::string command = "pdftoppm -r " + std::to_string(kRenderDotsPerInch) + " -gray -aa no -aaVector no '" +
                                pdf.string() + "' '" + stem.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    const int digits = static_cast<int>(std::to_string(pages).size());
    std::vector<RenderedPaper> rendered;
    for (int p = 1; p <= pages; ++p) {
        std::string number = std::to_string(p);
        number.insert(0, static_cast<std::size_t>(digits) - number.size(), '0');
        const std::filesystem::path file = stem.string() + "-" + number + ".pgm";
        QImage image(QString::fromStdString(file.string()));
        rendered.push_back({image.convertToFormat(QImage::Format_Grayscale8), kRenderDotsPerInch / 72.0});
        std::filesystem::remove(file);
    }
    return rendered;
}

// The node table on a rendered page, in its pixels: the caption column's left line spans the
// table's height left of "Имя".
struct TableFrame {
    int captionLeft = 0, captionRight = 0, top = 0, bottom = 0;
};

std::optional<TableFrame> FindTable(const RenderedPaper& page, const PdfPageWords& words)
{
    const auto name =
        std::find_if(words.words.begin(), words.words.end(), [](const PdfWord& w) { return w.text == "Имя"; });
    if (name == words.words.end())
        return std::nullopt;
    const int y = page.X((name->yMin + name->yMax) / 2);
    TableFrame t;
    t.captionLeft = page.X(name->xMin) - 1;
    while (t.captionLeft >= 0 && !page.Dark(t.captionLeft, y))
        --t.captionLeft;
    t.captionRight = page.X(name->xMax) + 1;
    while (t.captionRight < page.image.width() && !page.Dark(t.captionRight, y))
        ++t.captionRight;
    t.top = y;
    while (page.Dark(t.captionLeft, t.top - 1))
        --t.top;
    t.bottom = y;
    while (page.Dark(t.captionLeft, t.bottom + 1))
        ++t.bottom;
    if (t.captionLeft < 0 || t.bottom - t.top < page.X(name->yMax - name->yMin))
        return std::nullopt;
    return t;
}

// The graph's right end on a page: its bottom line, found above the table, runs from the
// caption column to there.
int GraphRight(const RenderedPaper& page, const TableFrame& table)
{
    const int x = table.captionRight + 2;
    int y = table.top - 2;
    while (y > 0 && !page.Dark(x, y))
        --y;
    int right = x;
    while (page.Dark(right + 1, y) || page.Dark(right + 1, y - 1) || page.Dark(right + 1, y + 1))
        ++right;
    return right;
}

// One print of a graph: its PDF, its page count and what it was.
struct GraphPrint {
    std::filesystem::path pdf;
    int pages = 0;
    std::string what;
};

// The checks of the pages of one print, read and rendered with the pages of the other prints.
void CheckPrintedTable(std::span<const PdfPageWords> pages, std::span<const RenderedPaper> rendered,
                       const std::vector<NodeColumnTexts>& columns)
{
    for (const NodeColumnTexts& column : columns) {
        const bool whole = std::any_of(pages.begin(), pages.end(),
                                       [&](const PdfPageWords& page) { return ShowsColumnWhole(page, column); });
        std::string texts;
        for (const std::string& text : column)
            texts += text + " | ";
        EXPECT_TRUE(whole) << "whole on no page: " << texts;
    }
    // The words of the nodes' columns (the captions and the graph's own labels aside).
    std::vector<std::string> nodeWords;
    for (const NodeColumnTexts& column : columns)
        nodeWords.insert(nodeWords.end(), column.begin(), column.end());

    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const RenderedPaper& page = rendered[p];
        ASSERT_FALSE(page.image.isNull());
        const std::optional<TableFrame> table = FindTable(page, pages[p]);
        ASSERT_TRUE(table.has_value()) << "no node table";
        // Framed without a gap from the caption column to the graph's end and beyond.
        const int graphRight = GraphRight(page, *table);
        EXPECT_TRUE(page.HorizontalLine(table->top, table->captionLeft, graphRight - 1))
            << "the table's top line has a gap before " << graphRight;
        EXPECT_TRUE(page.HorizontalLine(table->bottom, table->captionLeft, graphRight - 1))
            << "the table's bottom line has a gap before " << graphRight;

        for (const PdfWord& w : pages[p].words) {
            const int left = page.X(w.xMin), right = page.X(w.xMax);
            const int top = page.X(w.yMin), bottom = page.X(w.yMax);
            const int middle = (top + bottom) / 2;
            if (middle < table->top || middle > table->bottom)
                continue;
            EXPECT_TRUE(w.xMin >= 0 && w.yMin >= 0 && w.xMax <= pages[p].width && w.yMax <= pages[p].height)
                << "\"" << w.text << "\" past the paper's edge";
            // No line through the word's box: a run of dark pixels across it from edge to edge.
            for (int x = left + 1; x < right; ++x)
                EXPECT_FALSE(page.VerticalLine(x, top - 1, bottom + 1)) << "a line through \"" << w.text << "\"";
            for (int y = top + 1; y < bottom; ++y)
                EXPECT_FALSE(page.HorizontalLine(y, left - 1, right + 1)) << "a line through \"" << w.text << "\"";
            if (left < table->captionRight || std::find(nodeWords.begin(), nodeWords.end(), w.text) == nodeWords.end())
                continue;
            // A node's word stands in its framed column: the first dark pixels left and right of
            // it on its middle row are the column's lines, which run the table's height.
            int l = left - 1, r = right + 1;
            while (l > table->captionLeft && !page.Dark(l, middle))
                --l;
            while (r < page.image.width() - 1 && !page.Dark(r, middle))
                ++r;
            EXPECT_TRUE(page.VerticalLine(l, table->top, table->bottom)) << "\"" << w.text << "\" not framed left";
            EXPECT_TRUE(page.VerticalLine(r, table->top, table->bottom)) << "\"" << w.text << "\" not framed right";
        }
    }
}

// The prints of one graph: joined into one PDF (so that poppler's tools start once for them
// all), read with pdftotext, rendered with pdftoppm, and each print's pages checked.
void CheckPrints(const std::vector<GraphPrint>& prints, const std::vector<NodeColumnTexts>& columns,
                 const std::filesystem::path& folder)
{
    const std::filesystem::path joined = folder / "joined.pdf";
    std::string command = "pdfunite";
    int total = 0;
    for (const GraphPrint& print : prints) {
        command += " '" + print.pdf.string() + "'";
        total += print.pages;
    }
    command += " '" + joined.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<PdfPageWords> pages = tevra::testing::PdfWordsByPage(joined);
    ASSERT_EQ(static_cast<int>(pages.size()), total);
    const std::vector<RenderedPaper> rendered = RenderPages(joined, total);
    std::size_t first = 0;
    for (const GraphPrint& print : prints) {
        SCOPED_TRACE(print.what);
        const std::size_t count = static_cast<std::size_t>(print.pages);
        CheckPrintedTable(std::span(pages).subspan(first, count), std::span(rendered).subspan(first, count), columns);
        first += count;
    }
}

std::string WayAnsi(const std::string& utf8)
{
    return tevra::fromUtf8(tevra::CodePage::Ansi1251, utf8);
}

class PrintedNodeTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tevra::testing::ensureApplication<QApplication>();
        for (GraphResolution& r : settings.resolution)
            r = {kDefaultDotsPerInch, kDefaultResolutionStep, 0};
        settings.pressure.MenuNapF = settings.pressure.MenuNapB = settings.pressure.MenuGeoOtm = 1;
        settings.temperature.MenuNapF = settings.temperature.MenuNapB = 1;
        settings.speed.MenuNapF = settings.speed.MenuNapB = 1;
        settings.colourPrinting = 1;
        QPrinter& printer = ViewerPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        pageSetup = std::make_unique<TParamPage>(printer, settings);
        services.SetPageSetup(pageSetup.get());
        services.SetDialogs(&dialogs);
    }

    // The table set written from a description (calculated by netcalc when asked), loaded as
    // the viewer loads it, and the way from `start` to `end` (the longest when `end` is empty).
    const TWay* LoadWay(const std::string& description, bool calculate, const std::string& start,
                        const std::string& end)
    {
        const std::string prefix = (scratch.path() / "NET").string();
        const std::string make =
            std::string(TEVRA_BINARY_DIR "/bin/netfixture ") + description + " " + prefix + " > /dev/null";
        EXPECT_EQ(std::system(make.c_str()), 0);
        if (calculate) {
            const std::string run =
                "cd " + scratch.path().string() + " && " TEVRA_BINARY_DIR "/bin/netcalc " + prefix + " > /dev/null";
            EXPECT_EQ(std::system(run.c_str()), 0);
        }
        EXPECT_TRUE(TData(prefix).LoadNetwork(net));
        net.SortByName();
        FindWays(net, net.FindNode(WayAnsi(start)), "", cross);
        const TWay* found = nullptr;
        for (std::size_t i = 0; i < cross.Count(); ++i) {
            const TWay* w = cross.At(i);
            const bool wanted = end.empty() || SameName(w->Items().back()->Name(), WayAnsi(end));
            if (wanted && (found == nullptr || w->Length() > found->Length()))
                found = w;
        }
        return found;
    }

    // The graphs `kinds` of the way printed at the scales `scales` (indices into the scale table)
    // with the graph's resolution `dotsPerInch`, and checked; the pages of the scales in `kept`
    // are left for a person to look at, named after `name`.
    void PrintAtScales(const TWay& way, const std::vector<GraphKind>& kinds, int dotsPerInch,
                       const std::vector<int>& scales, const std::string& name, const std::vector<int>& kept)
    {
        for (GraphResolution& r : settings.resolution)
            r = {static_cast<std::uint16_t>(dotsPerInch), kDefaultResolutionStep, 0};
        for (GraphKind kind : kinds) {
            const char* kindName = kind == kPressureGraph      ? "pressure"
                                   : kind == kTemperatureGraph ? "temperature"
                                                               : "speed";
            const GraphServices graphServices{.viewer = &services, .settings = &settings, .preview = nullptr};
            std::unique_ptr<TGraphForm> form(
                kind == kPressureGraph      ? TGraphForm::CreatePressure(net, way, net.MaxTop(), graphServices)
                : kind == kTemperatureGraph ? TGraphForm::CreateTemperature(net, way, graphServices)
                                            : TGraphForm::CreateSpeed(net, way, graphServices));
            form->setAttribute(Qt::WA_DeleteOnClose, false);
            // Small: each change of scale and each print redraws the window's own graph.
            form->resize(700, 400);
            ASSERT_EQ(form->Painter().dotsPerInch, dotsPerInch);
            std::vector<NodeColumnTexts> columns;
            const auto& texts = form->Painter().HeaderTexts();
            for (std::size_t i = 1; i < texts.size(); ++i) {
                const auto& rows = texts[i].rows;
                columns.push_back(i + 1 == texts.size() ? NodeColumnTexts{rows[0], rows[1]}
                                                        : NodeColumnTexts(rows.begin(), rows.end()));
            }
            const std::filesystem::path folder = scratch.path() / kindName;
            std::filesystem::create_directories(folder);
            std::vector<GraphPrint> prints;
            for (int scale : scales) {
                const std::string scaleName = kScaleCaptions[static_cast<std::size_t>(scale)];
                const std::string what =
                    name + ", " + kindName + ", " + scaleName + ", " + std::to_string(dotsPerInch) + " dpi";
                const std::filesystem::path pdf = folder / ("scale" + std::to_string(scale) + ".pdf");
                ViewerPrinter().setOutputFileName(QString::fromStdString(pdf.string()));
                form->SetScale(scale);
                form->Print();
                ASSERT_TRUE(ui.shown().empty()) << what << ": " << ui.shown().front().text;
                prints.push_back({pdf, form->PageCount(), what});
                if (std::find(kept.begin(), kept.end(), scale) != kept.end()) {
                    Keep(pdf, name + "_" + kindName + "_" +
                                  std::to_string(100 * kScaleDivisors[static_cast<std::size_t>(scale)]) + "_" +
                                  std::to_string(dotsPerInch) + "dpi");
                }
            }
            CheckPrints(prints, columns, folder);
        }
    }

    static void Keep(const std::filesystem::path& pdf, const std::string& name)
    {
        const std::filesystem::path kept = std::filesystem::path(TEVRA_BINARY_DIR) / "test-output/viewer";
        std::filesystem::create_directories(kept);
        std::filesystem::copy_file(pdf, kept / (name + ".pdf"), std::filesystem::copy_options::overwrite_existing);
        const std::string command = "pdftoppm -r 100 -png '" + pdf.string() + "' '" + (kept / name).string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    tevra::testing::TempDir scratch;
    tevra::ScriptedUiServices ui;
    tevra::ScopedUiServices scopedUi{ui};
    SettingsValues settings;
    ViewerServices services;
    AllPagesDialogs dialogs;
    std::unique_ptr<TParamPage> pageSetup;
    TStructure net;
    TCross cross;
};

// Every scale, 1 : 100 ... 1 : 30000, and every graph.
const std::vector<int> kEveryScale{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
const std::vector<GraphKind> kEveryGraph{kPressureGraph, kTemperatureGraph, kSpeedGraph};

// Each graph is printed at every scale with a resolution of 100 dots per inch, at which the
// scales draw the way as the viewer's own resolution (1000) draws it at 1 : 1000 ... 1 : 300000:
// from columns far wider than their texts to columns far narrower than a text's height, on a
// handful of pages each (at the viewer's resolution 1 : 100 alone takes over a hundred pages).

TEST_F(PrintedNodeTableTest, DemoWayToTheGarageAtEveryScale)
{
    const TWay* way = LoadWay(TEVRA_SOURCE_DIR "/product/demo/demo.net", true, "Котельная", "Гараж");
    ASSERT_NE(way, nullptr);
    ASSERT_EQ(way->Length(), 1820);
    PrintAtScales(*way, kEveryGraph, 100, kEveryScale, "node_table_demo", {10});
    // The pressure graph at the viewer's own resolution, at the scales from 1 : 2500: a page
    // starting inside the pipe from ТК-4 to Гараж (1 : 2500), ТК-4's column cut at the paper's
    // edge (1 : 10000), ТК-4's too narrow for its texts (1 : 25000).
    PrintAtScales(*way, {kPressureGraph}, kDefaultDotsPerInch, {4, 5, 6, 7, 8, 9, 10}, "node_table_demo", {4, 9});
}

TEST_F(PrintedNodeTableTest, WayOfShortAndLongBranchesAtEveryScale)
{
    const TWay* way = LoadWay(TEVRA_SOURCE_DIR "/viewer/graphs/tests/long_way.net", false, "Котельная", "");
    ASSERT_NE(way, nullptr);
    ASSERT_EQ(way->Count(), 12u);
    PrintAtScales(*way, kEveryGraph, 100, kEveryScale, "node_table_long_way", {10});
    PrintAtScales(*way, {kPressureGraph}, kDefaultDotsPerInch, {9}, "node_table_long_way", {9});
}

} // namespace
} // namespace viewer
