// The report window standalone, offscreen, driven through its actions with
// scripted dialogs and message boxes: printing to PDF (pages counted by
// pdfinfo, texts read by pdftotext), the preview's page numbering, the
// object search, the ".prn" export, the font commands and the check of the
// header against the columns. Screens and pages are also left as PNG files
// in the build tree's test-output/reports for a person to look at.
#include "ReportForm.h"
#include "ScriptedReportDialogs.h"

#include "viewer/printing/ViewerServices.h"
#include "viewer/settings/KwDefault.h"
#include "viewer/printing/PageSetup.h"
#include "viewer/printing/ViewerPrinter.h"
#include "viewer/reportdata/ReportBuilder.h"
#include "gui/printing/PrintStart.h"
#include "gui/printing/tests/ModalAnswers.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/fixtures/network_writer.h"
#include "tools/testsupport/SettingsHome.h"
#include "tools/testsupport/TempDir.h"

#include <QAction>
#include "tools/testsupport/TestApplication.h"
#include "tools/testsupport/PdfWords.h"
#include "tools/testsupport/ReadWholeFile.h"
#include "tools/testsupport/TextPatterns.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QLibraryInfo>
#include <QMenu>
#include <QTimer>
#include <QTranslator>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <algorithm>

namespace viewer {
namespace {

std::string FormAnsi(const std::string& utf8)
{
    return tevra::fromUtf8(tevra::CodePage::Ansi1251, utf8);
}

std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            out += buffer;
        pclose(pipe);
    }
    return out;
}

std::string ReadFile(const std::filesystem::path& path)
{
    return tevra::testing::readWholeFile(path);
}

QString ReportOutputPath(const QString& name)
{
    const char* binary = std::getenv("TEVRA_BINARY_DIR");
    QDir dir(QString::fromUtf8(binary != nullptr ? binary : "/tmp"));
    dir.mkpath("test-output/reports");
    return dir.filePath("test-output/reports/" + name);
}

// The sections layout (26 columns, 2 fixed) with `rows` rows of made-up
// values: object names in the fixed columns, numbers elsewhere.
ReportContent SectionsContent(int rows)
{
    ReportContent c;
    c.kind = 7;
    c.caption = "Участки";
    const ReportLayout layout = DefaultReportLayouts()[7];
    c.header = layout.header;
    c.alignment = layout.alignment;
    c.fixedColumns = layout.fixedColumns;
    c.columns.resize(26);
    for (int r = 0; r < rows; ++r) {
        c.columns[0].push_back(FormAnsi("ТК-" + std::to_string(r + 1)));
        c.columns[1].push_back(FormAnsi(r % 7 == 3 ? "Дом-" + std::to_string(r) : "ТК-" + std::to_string(r + 2)));
        for (int k = 2; k < 26; ++k)
            c.columns[k].push_back(std::to_string(100 + r) + "." + std::to_string(k % 10));
    }
    for (const char* label : {"Участки", "Путь ", "Режим: ", "Наружняя температура: "}) {
        c.titleLabels.push_back(FormAnsi(label));
    }
    c.titleValues = {"", FormAnsi("Котельная ... Дом-5"), FormAnsi("Расчетный"), "-26.0"};
    return c;
}

class ReportFormTest : public ::testing::Test {
protected:
    void SetUp() override { tevra::testing::ensureApplication<QApplication>(); }

    std::unique_ptr<ReportForm> MakeForm(const ReportContent& content, ReportOrigin origin = {})
    {
        auto form = std::make_unique<ReportForm>(content, std::move(origin),
                                                 ReportServices{.viewer = &services, .dialogs = &dialogs});
        form->setAttribute(Qt::WA_DeleteOnClose, false); // the test owns it
        form->resize(1000, 700);
        QFont font("DejaVu Sans");
        font.setPointSize(9);
        form->setFont(font);
        return form;
    }
    void PrintToPdf(ReportForm& form, const std::filesystem::path& pdf)
    {
        form.Printer().setOutputFormat(QPrinter::PdfFormat);
        form.Printer().setOutputFileName(QString::fromStdString(pdf.string()));
        form.Printer().setPageSize(QPageSize(QPageSize::A4));
        form.Printer().setResolution(300);
    }
    QAction* Action(ReportForm& form, const char* text)
    {
        for (QAction* a : form.PopupMenu()->actions()) {
            if (a->text() == QString::fromUtf8(text))
                return a;
        }
        ADD_FAILURE() << "no menu item " << text;
        return nullptr;
    }

    tevra::testing::TempDir scratch;
    tevra::ScriptedUiServices ui;
    tevra::ScopedUiServices scope{ui};
    test::ScriptedReportDialogs dialogs;
    ViewerServices services; // what the windows MakeForm makes are handed
};

TEST_F(ReportFormTest, MenuItemsInTheirOrder)
{
    auto form = MakeForm(SectionsContent(3));
    QStringList texts;
    for (QAction* a : form->PopupMenu()->actions())
        texts << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(texts.join("|").toStdString(),
              "Печать|Предварительный просмотр|Параметры страницы|Параметры принтера|Изменить шрифт|-|"
              "Найти объект|Найти следующий|Сохранить как...|-|Сохранить по умолчанию");
    EXPECT_EQ(Action(*form, "Найти объект")->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_EQ(Action(*form, "Найти следующий")->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_EQ(form->windowTitle().toStdString(), "Участки");
    EXPECT_TRUE(form->IsComplete());
}

TEST_F(ReportFormTest, PrintsEveryPageAfterTheQuestion)
{
    auto form = MakeForm(SectionsContent(150));
    const auto pdf = scratch.path() / "report.pdf";
    PrintToPdf(*form, pdf);
    ui.answerNext(tevra::MessageAnswer::Yes);
    Action(*form, "Печать")->trigger();

    const PageBreaks& pages = form->LastPages();
    ASSERT_GT(pages.RowPages(), 1) << "150 rows need several sheets";
    ASSERT_GT(pages.ColumnPages(), 1) << "26 columns do not fit one A4 width";
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].kind, tevra::MessageKind::Question);
    EXPECT_EQ(ui.shown()[0].text, "Количество страниц по вертикали - " + std::to_string(pages.RowPages()) +
                                      ", количество страниц по горизонтали - " + std::to_string(pages.ColumnPages()) +
                                      ". Печатать?");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string info = Shell("pdfinfo '" + pdf.string() + "'");
    const std::vector<std::string> match = tevra::testing::firstMatch(info, "Pages:\\s+(\\d+)");
    ASSERT_FALSE(match.empty()) << info;
    EXPECT_EQ(std::stoi(match[1]), pages.RowPages() * pages.ColumnPages());

    // Page 1: the title and the first rows; page 2 (the second column page
    // of the same rows): no title; the last row on the last row page.
    const std::string page1 = Shell("pdftotext -f 1 -l 1 '" + pdf.string() + "' -");
    const std::string page2 = Shell("pdftotext -f 2 -l 2 '" + pdf.string() + "' -");
    const std::string lastFirstColumns =
        Shell("pdftotext -f " + std::to_string((pages.RowPages() - 1) * pages.ColumnPages() + 1) + " -l " +
              std::to_string((pages.RowPages() - 1) * pages.ColumnPages() + 1) + " '" + pdf.string() + "' -");
    EXPECT_NE(page1.find("Котельная ... Дом-5"), std::string::npos) << page1;
    EXPECT_NE(page1.find("Начало"), std::string::npos);
    EXPECT_NE(page1.find("ТК-1\n"), std::string::npos);
    EXPECT_EQ(page2.find("Котельная ... Дом-5"), std::string::npos);
    EXPECT_NE(page2.find("100."), std::string::npos);
    EXPECT_NE(lastFirstColumns.find("ТК-150"), std::string::npos);
    EXPECT_EQ(page1.find("ТК-150"), std::string::npos);
    std::filesystem::copy_file(pdf, ReportOutputPath("sections.pdf").toStdString(),
                               std::filesystem::copy_options::overwrite_existing);
    Shell("pdftoppm -r 60 -f 1 -l 2 -png '" + pdf.string() + "' '" + ReportOutputPath("sections-page").toStdString() +
          "'");
}

// Every text line of a header cell and of the cells below it, as UTF-8.
void CollectHeaderLines(const THeader& cell, std::vector<std::string>& lines)
{
    for (const std::string& line : cell.lines)
        lines.push_back(tevra::toUtf8(tevra::CodePage::Ansi1251, line));
    for (const auto& child : cell.children)
        CollectHeaderLines(*child, lines);
}

// Every report kind printed at the viewer's printer resolution (1200 dpi): each word pdftotext
// reads on the paper stands in one text of the report (a header line, a title label or value, a
// cell; a letter-spaced one, "П е р е м ы ч к а", read without its blanks), or is a piece of
// one where a column page cuts a header cell spanning columns; two
// neighbouring cells never read as one word, as they did when the screen's gaps of a few pixels
// were drawn as a few printer dots. Made-up texts fill every column: names in the fixed ones,
// numbers elsewhere.
TEST_F(ReportFormTest, EveryKindPrintsNeighbouringCellsApart)
{
    const ReportLayouts layouts = DefaultReportLayouts();
    for (int kind = 0; kind <= 8; ++kind) {
        SCOPED_TRACE(ReportKindName(kind));
        ReportContent c;
        c.kind = kind;
        c.caption = ReportKindName(kind);
        c.header = layouts[kind].header;
        c.alignment = layouts[kind].alignment;
        c.fixedColumns = layouts[kind].fixedColumns;
        const std::size_t columns = TMainHeader(nullptr, c.header).columns.size();
        c.columns.resize(columns);
        for (int r = 0; r < 6; ++r) {
            for (std::size_t k = 0; k < columns; ++k) {
                c.columns[k].push_back(static_cast<int>(k) < c.fixedColumns
                                           ? FormAnsi("Узел-" + std::to_string(r))
                                           : std::to_string(10 * k + r) + "." + std::to_string(r));
            }
        }
        c.titleLabels = {FormAnsi(ReportKindName(kind)), FormAnsi("Режим: ")};
        c.titleValues = {"", FormAnsi("Расчетный")};
        auto form = MakeForm(c);
        const auto pdf = scratch.path() / ("kind" + std::to_string(kind) + ".pdf");
        PrintToPdf(*form, pdf);
        form->Printer().setResolution(1200);
        ui.answerNext(tevra::MessageAnswer::Yes);
        ASSERT_TRUE(form->Print());

        std::vector<std::string> texts;
        CollectHeaderLines(*form->Body().header, texts);
        for (const auto* list : {&form->Body().titleLabels, &form->Body().titleValues})
            for (const std::string& text : *list)
                texts.push_back(tevra::toUtf8(tevra::CodePage::Ansi1251, text));
        for (const auto& column : form->Body().columns)
            for (const std::string& text : column)
                texts.push_back(tevra::toUtf8(tevra::CodePage::Ansi1251, text));
        for (std::size_t i = 0, n = texts.size(); i < n; ++i) {
            std::string closed = texts[i];
            std::erase(closed, ' ');
            texts.push_back(closed);
        }
        std::istringstream printed(Shell("pdftotext -layout '" + pdf.string() + "' -"));
        std::size_t words = 0;
        for (std::string word; printed >> word; ++words) {
            const bool inOneText = std::any_of(texts.begin(), texts.end(), [&word](const std::string& text) {
                return text.find(word) != std::string::npos;
            });
            EXPECT_TRUE(inOneText) << "cells printed together: " << word;
        }
        EXPECT_GT(words, columns * 6) << "the report was printed";
    }
}

// The columns under a header cell: the index of its first and its last leaf.
std::pair<std::size_t, std::size_t> ColumnsUnder(const TMainHeader& header, const THeader& cell)
{
    const THeader* first = &cell;
    while (!first->children.empty())
        first = first->children.front().get();
    const THeader* last = &cell;
    while (!last->children.empty())
        last = last->children.back().get();
    std::size_t a = 0, b = 0;
    for (std::size_t c = 0; c < header.columns.size(); ++c) {
        if (header.columns[c]->leaf == first)
            a = c;
        if (header.columns[c]->leaf == last)
            b = c;
    }
    return {a, b};
}

// Every header cell of `cell`'s subtree with the columns under it.
void CollectCells(const TMainHeader& header, const THeader& cell,
                  std::vector<std::pair<const THeader*, std::pair<std::size_t, std::size_t>>>& cells)
{
    for (const auto& child : cell.children) {
        cells.push_back({child.get(), ColumnsUnder(header, *child)});
        CollectCells(header, *child, cells);
    }
}

// Every report kind printed: a header caption that stands whole on a page (its cell's columns all
// on that page) is whole words in the PDF's text, a caption spanning columns too ("Подающий
// трубопровод", "Диафрагма", "Расход воды"), as a search or a copy of the page finds it.
TEST_F(ReportFormTest, EveryKindPrintsItsHeaderCaptionsAsWholeWords)
{
    const ReportLayouts layouts = DefaultReportLayouts();
    std::size_t spanningCaptions = 0;
    for (int kind = 0; kind <= 8; ++kind) {
        SCOPED_TRACE(ReportKindName(kind));
        ReportContent c;
        c.kind = kind;
        c.caption = ReportKindName(kind);
        c.header = layouts[kind].header;
        c.alignment = layouts[kind].alignment;
        c.fixedColumns = layouts[kind].fixedColumns;
        const std::size_t columns = TMainHeader(nullptr, c.header).columns.size();
        c.columns.resize(columns);
        for (std::size_t k = 0; k < columns; ++k)
            c.columns[k].push_back(std::to_string(10 * k) + ".5");
        auto form = MakeForm(c);
        const auto pdf = scratch.path() / ("captions" + std::to_string(kind) + ".pdf");
        PrintToPdf(*form, pdf);
        form->Printer().setResolution(1200);
        ui.answerNext(tevra::MessageAnswer::Yes);
        ASSERT_TRUE(form->Print());

        const TMainHeader& header = *form->Body().header;
        const PageBreaks& pages = form->LastPages();
        const std::vector<tevra::testing::PdfPageWords> printed = tevra::testing::PdfWordsByPage(pdf);
        ASSERT_EQ(static_cast<int>(printed.size()), pages.PageCount());
        std::vector<std::pair<const THeader*, std::pair<std::size_t, std::size_t>>> cells;
        CollectCells(header, header, cells);
        for (const auto& [cell, under] : cells) {
            // The column page (the first row page's pages are the column pages) holding the cell's
            // first column; a cell the page's edge cuts is not whole on paper either.
            int page = 0;
            while (page + 1 < pages.ColumnPages() &&
                   pages.columnStarts[static_cast<std::size_t>(page) + 1] <= under.first)
                ++page;
            const std::size_t end = page + 1 < pages.ColumnPages()
                                        ? pages.columnStarts[static_cast<std::size_t>(page) + 1]
                                        : header.columns.size();
            if (under.second >= end)
                continue;
            spanningCaptions += under.second > under.first ? 1 : 0;
            const auto& words = printed[static_cast<std::size_t>(page)].words;
            for (const std::string& ansi : cell->lines) {
                std::istringstream line(tevra::toUtf8(tevra::CodePage::Ansi1251, ansi));
                for (std::string word; line >> word;) {
                    const bool whole = std::any_of(words.begin(), words.end(),
                                                   [&](const tevra::testing::PdfWord& w) { return w.text == word; });
                    EXPECT_TRUE(whole) << "\"" << word << "\" of a header cell over columns " << under.first << "-"
                                       << under.second << " is not one word on page " << page + 1;
                }
            }
        }
    }
    EXPECT_GT(spanningCaptions, 10u) << "captions spanning columns were checked";
}

TEST_F(ReportFormTest, PrintThatCannotStartSaysWhyAndTheNextPrintWorks)
{
    // A machine without a printer: the viewer's printer prints PDF, and no
    // file has been chosen yet.
    auto form = MakeForm(SectionsContent(10));
    form->Printer().setOutputFormat(QPrinter::PdfFormat);
    form->Printer().setOutputFileName(QString());
    ui.answerNext(tevra::MessageAnswer::Yes);
    Action(*form, "Печать")->trigger();
    ASSERT_EQ(ui.shown().size(), 2u);
    EXPECT_EQ(ui.shown()[1].kind, tevra::MessageKind::Error);
    EXPECT_EQ(ui.shown()[1].text, tevra::gui::kNoPrinterMessage);
    EXPECT_NE(form->Printer().printerState(), QPrinter::Active);

    // The file chosen afterwards is taken, and the next print writes it.
    const auto pdf = scratch.path() / "after.pdf";
    form->Printer().setOutputFileName(QString::fromStdString(pdf.string()));
    EXPECT_EQ(form->Printer().outputFileName().toStdString(), pdf.string());
    ui.answerNext(tevra::MessageAnswer::Yes);
    Action(*form, "Печать")->trigger();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_NE(Shell("pdfinfo '" + pdf.string() + "'").find("Pages:"), std::string::npos);
}

TEST_F(ReportFormTest, AnsweringNoPrintsNothing)
{
    auto form = MakeForm(SectionsContent(10));
    const auto pdf = scratch.path() / "none.pdf";
    PrintToPdf(*form, pdf);
    ui.answerNext(tevra::MessageAnswer::No);
    EXPECT_FALSE(form->Print());
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(ReportFormTest, PreviewShowsEveryPageAndDrawsThePageAskedFor)
{
    auto form = MakeForm(SectionsContent(150));
    PrintToPdf(*form, scratch.path() / "unused.pdf");
    Action(*form, "Предварительный просмотр")->trigger();
    const PageBreaks& pages = form->LastPages();
    EXPECT_EQ(dialogs.previewPages, pages.PageCount());
    ASSERT_GE(pages.ColumnPages(), 2);
    // Page 4 with C column pages: row page (4-1)/C+1, column page (4-1)%C+1.
    EXPECT_EQ(pages.RowPageOf(4), 3 / pages.ColumnPages() + 1);
    int dark = 0;
    for (int y = 0; y < dialogs.previewPage.height(); y += 3) {
        for (int x = 0; x < dialogs.previewPage.width(); x += 3)
            dark += qGray(dialogs.previewPage.pixel(x, y)) < 128;
    }
    EXPECT_GT(dark, 1000) << "the preview's page carries the report";
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(ReportFormTest, FindAndFindNextInTheFixedColumns)
{
    ReportContent content = SectionsContent(12);
    auto form = MakeForm(content);
    QAction* find = Action(*form, "Найти объект");
    QAction* next = Action(*form, "Найти следующий");
    EXPECT_FALSE(next->isEnabled());

    // "Дом-" stands in column 1 of rows 3 and 10.
    dialogs.texts.push_back(QString::fromUtf8("Дом-"));
    find->trigger();
    EXPECT_EQ(dialogs.askedCaption.toStdString(), "Поиск");
    EXPECT_EQ(dialogs.askedPrompt.toStdString(), "Объект: ");
    EXPECT_EQ(form->Grid().SelectedRow(), 3);
    EXPECT_TRUE(next->isEnabled());
    next->trigger();
    EXPECT_EQ(form->Grid().SelectedRow(), 10);
    next->trigger();
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Объект не найден");
    EXPECT_EQ(ui.shown()[0].kind, tevra::MessageKind::Information);
    EXPECT_FALSE(next->isEnabled());
    next->trigger(); // disabled: nothing happens
    EXPECT_EQ(ui.shown().size(), 1u);

    // An empty text finds nothing; a cancelled query changes nothing.
    dialogs.texts.push_back(QString());
    find->trigger();
    EXPECT_EQ(ui.shown().size(), 2u);
    dialogs.texts.push_back(QString::fromUtf8("ТК-1"));
    find->trigger();
    EXPECT_EQ(form->Grid().SelectedRow(), 0);
    dialogs.texts.push_back(std::nullopt);
    find->trigger();
    EXPECT_EQ(dialogs.askedInitial.toStdString(), "ТК-1");
    next->trigger();
    EXPECT_EQ(form->Grid().SelectedRow(), 8) << "ТК-10 in row 8's second fixed column; the cancelled query kept "
                                                "the position";
}

TEST_F(ReportFormTest, ExportWritesThePrnText)
{
    ReportOrigin origin;
    origin.owner = ReportOwner::WayList;
    origin.wayFirstName = FormAnsi("Котельная");
    origin.wayLastName = FormAnsi("Дом-5");
    ReportContent content = SectionsContent(2);
    content.alignment = "<<>"; // shorter than the 26 columns
    auto form = MakeForm(content, origin);
    const auto chosen = scratch.path() / "sections";
    dialogs.saveName = QString::fromStdString(chosen.string());
    Action(*form, "Сохранить как...")->trigger();

    EXPECT_EQ(dialogs.proposedName.toStdString(),
              (QCoreApplication::applicationDirPath() + "/").toStdString() + "Котельная ... Дом-5uch.prn");
    EXPECT_EQ(dialogs.selectedFilter.toStdString(), "Результаты  расчета (*.prn)");
    const std::string text = ReadFile(chosen.string() + ".prn");
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    ASSERT_EQ(lines.size(), 8u + 4 + 4 + 2 * 26);
    EXPECT_EQ(lines[0], "OLDGBR");
    EXPECT_EQ(lines[1], "4");
    EXPECT_EQ(lines[2], "4");
    EXPECT_EQ(lines[3], "26");
    EXPECT_EQ(lines[4], "3");
    EXPECT_EQ(lines[5], "2");
    EXPECT_EQ(lines[6], DefaultReportLayouts()[7].header);
    EXPECT_EQ(lines[7], "<<>" + std::string(23, '\xED'));
    EXPECT_EQ(lines[9], FormAnsi("Путь "));
    EXPECT_EQ(lines[13], FormAnsi("Котельная ... Дом-5"));
    EXPECT_EQ(lines[16], FormAnsi("ТК-1"));
    EXPECT_EQ(lines[17], FormAnsi("ТК-2"));
    EXPECT_EQ(lines[18], "100.2");
    EXPECT_EQ(lines[16 + 26], FormAnsi("ТК-2"));

    dialogs.saveName = QString::fromStdString((scratch.path() / "missing" / "r.prn").string());
    EXPECT_FALSE(form->SaveAs());
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Ошибка доступа к файлу - " + (scratch.path() / "missing" / "r.prn").string());
}

TEST_F(ReportFormTest, SchemeWideExportProposesThePrefix)
{
    ReportOrigin origin;
    origin.schemePrefix = "/data/schemes/DEMO";
    auto form = MakeForm(SectionsContent(1), origin);
    EXPECT_EQ(form->ProposedExportName().toStdString(), "/data/schemes/DEMOuch.prn");
}

// A scheme in folders with Russian names and a blank: the dialog is offered the folder as the file
// system spells it, and the name proposed, once accepted, is where the export lands.
TEST_F(ReportFormTest, SchemeWideExportInARussianFolderLandsThere)
{
    tevra::testing::TempDir scratch;
    const std::filesystem::path folder = scratch.path() / "Папка схем" / "Cхема1";
    std::filesystem::create_directories(folder);
    ReportOrigin origin;
    origin.schemePrefix = (folder / "WALK").string();
    auto form = MakeForm(SectionsContent(1), origin);
    const QString expected = QString::fromStdString((folder / "WALKuch.prn").string());
    EXPECT_EQ(form->ProposedExportName(), expected);
    dialogs.saveName = expected;
    EXPECT_TRUE(form->SaveAs());
    EXPECT_EQ(dialogs.proposedName, expected);
    EXPECT_EQ(dialogs.startDirectory, QString::fromStdString(folder.string()));
    EXPECT_TRUE(ui.shown().empty()) << ui.shown()[0].text;
    EXPECT_EQ(tevra::testing::readWholeFile(folder / "WALKuch.prn").substr(0, 8), "OLDGBR\r\n");
}

TEST_F(ReportFormTest, MoreHeaderColumnsThanColumnsClosesTheWindow)
{
    ReportContent content = SectionsContent(2);
    content.columns.resize(20);
    auto form = MakeForm(content);
    EXPECT_FALSE(form->IsComplete());
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text,
              "Количество столбцов в заголовке превышает максимально допустимое количество столбцов");
}

TEST_F(ReportFormTest, FontChangeAndDefault)
{
    tevra::testing::TempDir dir;
    TKwDefault settings(SettingsPaths{dir.path() / "reports.ini", dir.path() / "qvpv.stg"}, ScreenSize{1024, 768},
                        [](const std::string&) {});
    services.SetSettings(&settings);
    auto form = MakeForm(SectionsContent(5));
    const int before = form->Grid().RowHeight();
    QFont big("DejaVu Sans");
    big.setPointSize(20);
    dialogs.font = big;
    Action(*form, "Изменить шрифт")->trigger();
    EXPECT_GT(form->Grid().RowHeight(), before);
    Action(*form, "Сохранить по умолчанию")->trigger();
    ASSERT_NE(settings.GetReportFont(7), nullptr);
    EXPECT_EQ(settings.GetReportFont(7)->size, 20);
    EXPECT_EQ(settings.GetReportFont(7)->name, "DejaVu Sans");
    services.SetSettings(nullptr);
}

TEST_F(ReportFormTest, GridShowsTheHeaderAndKeepsTheFixedColumns)
{
    auto form = MakeForm(SectionsContent(40));
    form->show();
    QImage screen(1000, 500, QImage::Format_RGB32);
    screen.fill(Qt::white);
    {
        QPainter painter(&screen);
        form->Grid().PaintContents(painter, screen.rect());
    }
    screen.save(ReportOutputPath("sections-grid.png"));
    // Scrolled sideways, the fixed columns stay and the next scrollable
    // column follows them.
    form->Grid().horizontalScrollBar()->setValue(5);
    EXPECT_EQ(form->Grid().FirstScrollColumn(), 5);
    EXPECT_EQ(form->Body().header->firstVisible[0], 2) << "the first scrollable column, set when painted";
    QImage scrolled(1000, 500, QImage::Format_RGB32);
    scrolled.fill(Qt::white);
    {
        QPainter painter(&scrolled);
        form->Grid().PaintContents(painter, scrolled.rect());
    }
    EXPECT_EQ(form->Body().header->firstVisible[0], 5);
    scrolled.save(ReportOutputPath("sections-grid-scrolled.png"));
    // The fixed columns look the same in both.
    const int fixedWidth = form->Body().ColumnWidth(0, 0) + form->Body().ColumnWidth(1, 0);
    EXPECT_EQ(screen.copy(0, 0, fixedWidth - 2, 300), scrolled.copy(0, 0, fixedWidth - 2, 300));
    EXPECT_NE(screen, scrolled);
}

} // namespace
} // namespace viewer

namespace viewer {
namespace {

TEST_F(ReportFormTest, RowsAreSelectedByMouseAndKeys)
{
    auto form = MakeForm(SectionsContent(60));
    form->show();
    ReportGrid& grid = form->Grid();
    EXPECT_EQ(grid.SelectedRow(), -1);
    const int x = 10;
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(x, grid.HeaderHeight() + 2 * grid.RowHeight() + 2));
    EXPECT_EQ(grid.SelectedRow(), 2);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(x, grid.HeaderHeight() - 2));
    EXPECT_EQ(grid.SelectedRow(), 2) << "the header row is not a data row";
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.SelectedRow(), 3);
    QTest::keyClick(&grid, Qt::Key_End);
    EXPECT_EQ(grid.SelectedRow(), 59);
    EXPECT_GT(grid.TopRow(), 0) << "the selected row is scrolled into view";
    QTest::keyClick(&grid, Qt::Key_Home);
    EXPECT_EQ(grid.SelectedRow(), 0);
    EXPECT_EQ(grid.TopRow(), 0);
}

TEST_F(ReportFormTest, PrinterSetUpIsThePrinterChoiceNotThePageSetUp)
{
    auto form = MakeForm(SectionsContent(3));
    // The Qt dialogs, answered as a user answers them.
    services.SetDialogs(nullptr);
    tevra::gui::testing::ModalAnswers answers({[](QWidget& modal) { modal.close(); }});
    Action(*form, "Параметры принтера")->trigger();
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown()[0], "QPrintDialog Параметры принтера")
        << "the printer and its properties, not the page set-up";
}

} // namespace
} // namespace viewer

namespace viewer {
namespace {

// The viewer's printing dialogs, scripted: they count their calls.
class CountingPrintDialogs : public PrintDialogs {
public:
    int printerSetups = 0, pageSetups = 0, minimumExtent = 0;
    bool PrinterSetup(QPrinter&, QWidget*) override { return ++printerSetups, true; }
    std::optional<PrintRequest> Print(QPrinter&, int, QWidget*) override { return std::nullopt; }
    bool PageSetup(TParamPage&, int minimum, QWidget*) override
    {
        minimumExtent = minimum;
        return ++pageSetups, true;
    }
};

TEST_F(ReportFormTest, PrinterAndPageSetUpAreTheViewersAndThePreviewUsesTheOffsets)
{
    tevra::testing::TempDir dir;
    TKwDefault settings(SettingsPaths{dir.path() / "reports.ini", dir.path() / "qvpv.stg"}, ScreenSize{1024, 768},
                        [](const std::string&) {});
    services.SetSettings(&settings);
    CountingPrintDialogs printing;
    services.SetDialogs(&printing);
    auto form = MakeForm(SectionsContent(20));
    EXPECT_EQ(&form->Printer(), &ViewerPrinter()) << "one printer for the whole viewer";
    Action(*form, "Параметры страницы")->trigger();
    EXPECT_EQ(printing.pageSetups, 1);
    EXPECT_EQ(printing.minimumExtent, 100);
    Action(*form, "Параметры принтера")->trigger();
    EXPECT_EQ(printing.printerSetups, 1);
    ASSERT_NE(services.PageSetup(), nullptr);
    PrintToPdf(*form, scratch.path() / "unused.pdf");
    form->Preview();
    EXPECT_EQ(dialogs.previewOffset, QPoint(services.PageSetup()->GetOffsetX(), services.PageSetup()->GetOffsetY()));
    services.SetDialogs(nullptr);
    services.SetSettings(nullptr);
}

} // namespace
} // namespace viewer

namespace viewer {
namespace {

// Answers the next modal dialog of type `Dialog` once it is up: `answer`
// looks at it and closes it. The real dialogs run their own event loop, so
// the answer comes from a timer that looks for the dialog.
template <typename Dialog>
void AnswerModalDialog(std::function<void(Dialog&)> answer, int triesLeft = 1000)
{
    QTimer::singleShot(20, [answer = std::move(answer), triesLeft] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            answer(*dialog);
            return;
        }
        if (triesLeft > 0)
            AnswerModalDialog<Dialog>(answer, triesLeft - 1);
    });
}

// The report window with the platform's own dialogs, in Russian as the
// program shows them (Qt's catalogue, installed for the test and removed
// after it).
class ReportFormRealDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tevra::testing::ensureApplication<QApplication>();
        ASSERT_TRUE(russian.load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            << "Qt's Russian catalogue is missing (Debian package qt6-translations-l10n)";
        QCoreApplication::installTranslator(&russian);
        services.SetSettings(&settings);
    }
    void TearDown() override
    {
        services.SetSettings(nullptr);
        QCoreApplication::removeTranslator(&russian);
    }
    QAction* Action(ReportForm& form, const char* text)
    {
        for (QAction* a : form.PopupMenu()->actions()) {
            if (a->text() == QString::fromUtf8(text))
                return a;
        }
        ADD_FAILURE() << "no menu item " << text;
        return nullptr;
    }

    QTranslator russian;
    // Qt's file dialogs keep their state here, not in the user's settings.
    tevra::testing::SettingsHome settingsHome;
    tevra::testing::TempDir dir;
    TKwDefault settings{SettingsPaths{dir.path() / "reports.ini", dir.path() / "qvpv.stg"}, ScreenSize{1024, 768},
                        [](const std::string&) {}};
    ViewerServices services; // the platform's dialogs: none are handed in
    tevra::ScriptedUiServices ui;
    tevra::ScopedUiServices scope{ui};
};

// The font dialog starts on the report's own font, and OK without a change
// leaves the report and its stored default as they were. Each shipped
// style of the family is tried as the report's font.
TEST_F(ReportFormRealDialogsTest, FontDialogStartsOnTheGridFontAndOkChangesNothing)
{
    struct Case {
        std::uint8_t style;
        bool bold, italic;
    };
    for (const Case c : {Case{0, false, false}, Case{kFontBold, true, false}, Case{kFontItalic, false, true},
                         Case{kFontBold | kFontItalic, true, true}}) {
        SCOPED_TRACE(static_cast<int>(c.style));
        settings.SetReportFont(7, ReportFont{"Liberation Sans", 10, c.style});
        ReportForm form(SectionsContent(3), {}, {.viewer = &services});
        form.setAttribute(Qt::WA_DeleteOnClose, false);
        form.show();
        ASSERT_EQ(form.Grid().font().bold(), c.bold);
        ASSERT_EQ(form.Grid().font().italic(), c.italic);
        // The layout as the report's font gives it: the bold header's widths.
        const auto layout = [&form] {
            std::vector<int> widths{form.Grid().RowHeight(), form.Grid().HeaderHeight()};
            for (std::size_t col = 0; col < form.Body().ColumnCount(); ++col)
                widths.push_back(form.Body().ColumnWidth(col, 0));
            return widths;
        };
        const std::vector<int> before = layout();

        QFont shown;
        bool answered = false;
        AnswerModalDialog<QFontDialog>([&](QFontDialog& dialog) {
            shown = dialog.currentFont();
            answered = true;
            dialog.accept();
        });
        Action(form, "Изменить шрифт")->trigger();
        ASSERT_TRUE(answered) << "the font dialog came up";
        EXPECT_EQ(shown.family().toStdString(), "Liberation Sans");
        EXPECT_EQ(shown.pointSize(), 10);
        EXPECT_EQ(shown.bold(), c.bold) << shown.styleName().toStdString();
        EXPECT_EQ(shown.italic(), c.italic) << shown.styleName().toStdString();

        EXPECT_EQ(form.Grid().font().bold(), c.bold);
        EXPECT_EQ(form.Grid().font().italic(), c.italic);
        EXPECT_EQ(layout(), before) << "the report is laid out as before";
        Action(form, "Сохранить по умолчанию")->trigger();
        ASSERT_NE(settings.GetReportFont(7), nullptr);
        EXPECT_EQ(settings.GetReportFont(7)->name, "Liberation Sans");
        EXPECT_EQ(settings.GetReportFont(7)->size, 10);
        EXPECT_EQ(static_cast<int>(settings.GetReportFont(7)->style), static_cast<int>(c.style));
    }
}

// "Сохранить как..." opens the save dialog on the report filter, whose text
// keeps its two blanks where Qt lists it with one.
TEST_F(ReportFormRealDialogsTest, SaveDialogStartsOnTheReportFilter)
{
    ReportForm form(SectionsContent(3), {}, {.viewer = &services});
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.show();
    QString selected;
    QStringList offered;
    bool answered = false;
    AnswerModalDialog<QFileDialog>([&](QFileDialog& dialog) {
        selected = dialog.selectedNameFilter();
        offered = dialog.nameFilters();
        answered = true;
        dialog.reject();
    });
    Action(form, "Сохранить как...")->trigger();
    ASSERT_TRUE(answered) << "the save dialog came up";
    EXPECT_EQ(offered.size(), 2);
    EXPECT_TRUE(selected.endsWith("(*.prn)")) << selected.toStdString();
    EXPECT_TRUE(selected.startsWith(QString::fromUtf8("Результаты"))) << selected.toStdString();
}

} // namespace
} // namespace viewer
