// The graph window driven offscreen through its actions and keys: scroll
// range and scale, keys, the menu per graph kind, blinking, the resolution
// dialog, saving the defaults, and printing to PDF read back with pdftotext.
#include "ChangeDpiStep.h"
#include "GraphForm.h"
#include "GraphWidgets.h"
#include "viewer/printing/PageSetup.h"
#include "PaintPressure.h"
#include "viewer/printing/ViewerPrinter.h"
#include "viewer/printing/ViewerServices.h"
#include "WayBuilder.h"

#include "gui/printing/tests/ModalAnswers.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/testsupport/TempDir.h"
#include "tools/testsupport/TestApplication.h"
#include "tools/testsupport/PdfInfo.h"
#include "tools/testsupport/PdfWords.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace viewer {
namespace {

// Print dialogs answered by the test.
class ScriptedPrintDialogs : public PrintDialogs {
public:
    bool PrinterSetup(QPrinter&, QWidget*) override { return true; }
    std::optional<PrintRequest> Print(QPrinter& printer, int lastPage, QWidget*) override
    {
        offeredLastPage = lastPage;
        if (changePaper)
            printer.setPageSize(QPageSize(QPageSize::A3));
        return request;
    }
    bool PageSetup(TParamPage&, int, QWidget*) override { return true; }

    std::optional<PrintRequest> request;
    bool changePaper = false;
    int offeredLastPage = 0;
};

// A way of `count` nodes with pipes of `length` m, heads falling along it,
// the last node a consumer whose return head crosses the supply (so the
// pressure graph has a violation to blink).
// `consumerAt` puts the consumer at another node (-1: the last).
void BuildWay(test::WayBuilder& builder, int count, int length, int consumerAt = -1)
{
    const int consumer = consumerAt < 0 ? count - 1 : consumerAt;
    for (int i = 0; i < count; ++i) {
        NodeRecord r = test::PlainNode("N" + std::to_string(i), 100, 180 - i, 140 + i);
        r.supplyTemperature = 95 - i;
        r.returnTemperature = 60 + i;
        if (i == consumer) {
            r.kind = NodeKindCode::Consumer;
            r.consumer.valveOpen = true;
            r.consumer.buildingHeight = 20;
            r.returnHead = 190;
        }
        SectionRecord pipe = test::Pipe(length, 0.01f, 0.01f);
        pipe.supplySpeed = 1;
        pipe.returnSpeed = 1;
        pipe.supplyDiameter = 200;
        pipe.returnDiameter = 200;
        builder.Add(r, pipe);
    }
}

SettingsValues Defaults()
{
    SettingsValues s;
    for (GraphResolution& r : s.resolution)
        r = {1000, 20, 0};
    s.scaleIndex = {3, 3, 3};
    s.pressure.MenuNapF = 1;
    s.pressure.MenuNapB = 1;
    return s;
}

class GraphFormTest : public ::testing::Test {
protected:
    void SetUp() override { tevra::testing::ensureApplication<QApplication>(); }

    TGraphForm* Pressure(int nodes, int length, int consumerAt = -1)
    {
        BuildWay(builder, nodes, length, consumerAt);
        form.reset(TGraphForm::CreatePressure(builder.net, builder.way, 150, Services()));
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->resize(1000, 700);
        return form.get();
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(form.get(), &press);
    }

    // What the windows the test makes are handed.
    GraphServices Services() { return {.viewer = &services, .settings = &settings, .preview = pagePreview}; }

    tevra::ScriptedUiServices ui;
    tevra::ScopedUiServices scopedUi{ui};
    SettingsValues settings = Defaults();
    ViewerServices services;
    GraphPagePreview* pagePreview = nullptr; // nullptr: the shared preview
    test::WayBuilder builder;
    std::unique_ptr<TGraphForm> form;
};

TEST_F(GraphFormTest, LongWayShowsTheTrackBarWithItsPixels)
{
    // 850 m at "1 : 1000" and 1000 dots per inch (40 pixels per mm, 4 per
    // metre) need 3400 pixels, more than the paint box.
    Pressure(2, 850);
    ASSERT_LT(form->PaintBoxSize().width(), 3400);
    EXPECT_EQ(form->TrackBar()->maximum(), 3400);
    EXPECT_TRUE(form->TrackBar()->isVisibleTo(form.get()));
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Пьезометрический график: N0 ... N1"));
}

TEST_F(GraphFormTest, ShortWayHidesTheTrackBar)
{
    Pressure(2, 100); // 400 pixels
    EXPECT_FALSE(form->TrackBar()->isVisibleTo(form.get()));
}

TEST_F(GraphFormTest, KeysScrollAndChangeTheScale)
{
    Pressure(2, 850);
    Key(Qt::Key_Right);
    EXPECT_EQ(form->Painter().scroll, 20); // the scroll step
    Key(Qt::Key_End);
    EXPECT_EQ(form->Painter().scroll, 3400);
    Key(Qt::Key_Left);
    EXPECT_EQ(form->Painter().scroll, 3380);
    Key(Qt::Key_Home);
    EXPECT_EQ(form->Painter().scroll, 0);

    // Keypad + goes to "1 : 2500": the way is 1360 pixels.
    Key(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(form->Painter().scaleIndex, 4);
    EXPECT_EQ(form->TrackBar()->maximum(), 1360);
    EXPECT_TRUE(form->Item("Scale4")->isChecked());
    EXPECT_FALSE(form->Item("Scale3")->isChecked());
    Key(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(form->Painter().scaleIndex, 3);

    // At "1 : 30000" keypad + does nothing.
    form->SetScale(10);
    Key(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(form->Painter().scaleIndex, 10);
    form->SetScale(0);
    Key(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(form->Painter().scaleIndex, 0);
}

TEST_F(GraphFormTest, ScrollKeepsItsPlaceWhenTheScaleChanges)
{
    Pressure(2, 850);
    form->TrackBar()->setValue(1700); // the middle of 3400
    form->SetScale(2);                // "1 : 500": 6800 pixels
    EXPECT_EQ(form->Painter().scroll, 3400);
    EXPECT_EQ(form->TrackBar()->value(), 3400);
}

TEST_F(GraphFormTest, ScaleThatLeavesNoPixelsIsRefused)
{
    Pressure(2, 100);
    form->SetGraphDpi(1); // 0.04 pixels per mm
    form->SetScale(10);   // 100 m -> 0.013 pixels
    EXPECT_EQ(form->Painter().scaleIndex, 3);
    ASSERT_FALSE(ui.shown().empty());
    EXPECT_EQ(ui.shown().back().text, kScaleTooSmallMessage);
    EXPECT_EQ(ui.shown().back().kind, tevra::MessageKind::Error);
}

TEST_F(GraphFormTest, ZeroScrollRangeDividesNothing)
{
    // A way without length: the track bar has no range to keep a place in.
    Pressure(2, 0);
    form->Painter().scroll = 50;
    form->UpdateScroll();
    EXPECT_EQ(form->Painter().scroll, 0);
    EXPECT_EQ(form->TrackBar()->maximum(), 0);
}

TEST_F(GraphFormTest, MenuItemsPerGraphKind)
{
    BuildWay(builder, 3, 100);
    std::unique_ptr<TGraphForm> speed(TGraphForm::CreateSpeed(builder.net, builder.way, Services()));
    speed->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(speed->windowTitle(), QString::fromUtf8("График изменения скорости: N0 ... N2"));
    EXPECT_EQ(speed->Item("MenuNapF")->text(), QString::fromUtf8("Скорость (подающая)"));
    EXPECT_EQ(speed->Item("MenuBreaches")->text(), QString::fromUtf8("Ограничения скорости"));
    EXPECT_EQ(speed->Item("NRestrictB")->text(), QString::fromUtf8("по обратной"));
    EXPECT_EQ(speed->Item("N6")->text(), QString::fromUtf8("Нарушения"));
    EXPECT_FALSE(speed->Item("MenuGeoOtm")->isVisible());
    EXPECT_FALSE(speed->Item("NOporojSO")->isVisible());

    std::unique_ptr<TGraphForm> temperature(TGraphForm::CreateTemperature(builder.net, builder.way, Services()));
    temperature->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(temperature->windowTitle(), QString::fromUtf8("График изменения температуры: N0 ... N2"));
    EXPECT_EQ(temperature->Item("MenuNapB")->text(), QString::fromUtf8("Температура (обратная)"));
    for (const char* hidden : {"MenuGeoOtm", "MenuBreaches", "MenuHeightBuildings", "NRestrictF", "NRestrictB", "N6"}) {
        EXPECT_FALSE(temperature->Item(hidden)->isVisible()) << hidden;
    }

    std::unique_ptr<TGraphForm> pressure(TGraphForm::CreatePressure(builder.net, builder.way, 0, Services()));
    pressure->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(pressure->Item("NRestrictB")->text(), QString::fromUtf8("      Вскипание теплоносителя  по обратной"));
    EXPECT_TRUE(pressure->Item("NPrMestSys")->isVisible());
    EXPECT_EQ(pressure->Item("NPrMestSys")->text(), QString::fromUtf8("      Располагаемый напор"));
}

TEST_F(GraphFormTest, SwitchItemsFollowTheSettingsAndDriveThePainter)
{
    settings.pressure.MenuGeoOtm = 1;
    settings.pressure.NOporojSO = 1;
    Pressure(3, 100);
    auto& paint = static_cast<TPaintPressure&>(form->Painter());
    EXPECT_TRUE(form->Item("MenuGeoOtm")->isChecked());
    EXPECT_TRUE(paint.groundSwitch);
    EXPECT_TRUE(paint.emptyingCheck);
    EXPECT_FALSE(paint.strengthSwitch);
    form->Item("NProc_Otm")->trigger();
    EXPECT_TRUE(paint.strengthSwitch);
    form->Item("MenuGeoOtm")->trigger();
    EXPECT_FALSE(paint.groundSwitch);

    // "Сохранить по умолчанию" copies scale, switches and resolution.
    form->SetScale(5);
    form->SetGraphDpi(600);
    form->Item("N4")->trigger();
    EXPECT_EQ(settings.scaleIndex[kPressureGraph], 5);
    EXPECT_EQ(settings.pressure.NProc_Otm, 1);
    EXPECT_EQ(settings.pressure.MenuGeoOtm, 0);
    EXPECT_EQ(settings.pressure.NOporojSO, 1);
    EXPECT_EQ(settings.resolution[kPressureGraph].dotsPerInch, 600);
    EXPECT_EQ(settings.resolution[kPressureGraph].step, 20);
}

// True when the window's own timer changes the marks' colours within `ms` milliseconds (the
// blink's half period is half a second); the events are run meanwhile.
bool BlinksWithin(TGraphForm& form, int ms)
{
    const auto before = form.Painter().palette;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QTest::qWait(20);
        if (form.Painter().palette != before)
            return true;
    }
    return false;
}

TEST_F(GraphFormTest, ViolationsBlinkWhileActiveAndStopInTheirColours)
{
    Pressure(3, 50); // nodes at 0, 200 and 400 pixels
    form->SetActive(true);
    EXPECT_FALSE(BlinksWithin(*form, 1500)) << "nothing blinks before the violations are shown";
    form->Item("N6")->trigger(); // "Нарушения:"
    EXPECT_TRUE(form->Item("N6")->isChecked());
    ASSERT_FALSE(form->Painter().consumerMarks.empty()); // the crossing at the consumer
    // The timer blinks them; however busy the machine, a tick comes within a minute.
    ASSERT_TRUE(BlinksWithin(*form, 60000));
    EXPECT_EQ(form->Painter().palette, kBlinkPalette);

    form->BlinkTick();
    EXPECT_EQ(form->Painter().palette, kScreenPalette);
    form->BlinkTick();
    EXPECT_EQ(form->Painter().palette, kBlinkPalette);

    // Another window becomes active: the next tick puts the marks back in
    // their colours and the timer stops.
    form->SetActive(false);
    form->BlinkTick();
    EXPECT_EQ(form->Painter().palette, kScreenPalette);
    EXPECT_FALSE(BlinksWithin(*form, 1500)) << "the timer stopped";
    // The consumer's building (lime) is in the shown image again.
    const int x = kCaptionSectionWidth + form->Painter().NodeX(2);
    const int yBottom = 10 + form->Painter().ValueToY(100);
    EXPECT_EQ(form->AreaImage().pixelColor(x, yBottom - 3), QColor(0, 255, 0));
}

// Pixels of one colour in the shown image.
int CountColour(const QImage& image, QColor colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

// While the marks blink, a repaint between two ticks (a scale change, a
// scroll key) draws the graph in its colours; only the marked building
// keeps the blink phase. The window runs its real timer: the test waits
// for the white phase, then presses the keys.
TEST_F(GraphFormTest, RepaintInTheBlinkPhaseKeepsTheGraphInItsColours)
{
    // 1200 pixels at "1 : 1000": Right scrolls; the consumer at 400 stays in
    // view at every step.
    Pressure(4, 100, 1);
    // The ground rises behind the consumer, so that its hatching has room.
    builder.net.FindNode("N2")->record.groundLevel = 115;
    builder.net.FindNode("N3")->record.groundLevel = 125;
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    for (const char* item : {"MenuGeoOtm", "NRestrictF", "N6", "NOporojSO"})
        form->Item(item)->trigger();
    ASSERT_FALSE(form->Painter().consumerMarks.empty());
    const QColor supply(255, 255, 0), returning(0, 0, 255), limit(255, 0, 0), ground(0, 128, 0), building(0, 255, 0);

    const auto waitForPhase = [this](const GraphPalette& phase) {
        for (int i = 0; i < 400 && form->Painter().palette != phase; ++i)
            QTest::qWait(50);
        return form->Painter().palette == phase;
    };
    struct Step {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    const Step steps[] = {{"Right", Qt::Key_Right, Qt::NoModifier},
                          {"keypad +", Qt::Key_Plus, Qt::KeypadModifier},
                          {"keypad -", Qt::Key_Minus, Qt::KeypadModifier}};
    for (const Step& step : steps) {
        ASSERT_TRUE(waitForPhase(kBlinkPalette)) << step.what;
        const int scroll = form->Painter().scroll;
        const int scale = form->Painter().scaleIndex;
        Key(step.key, step.modifiers);
        ASSERT_TRUE(form->Painter().scroll != scroll || form->Painter().scaleIndex != scale) << step.what;
        const QImage& shown = form->AreaImage();
        EXPECT_GT(CountColour(shown, supply), 0) << step.what;
        EXPECT_GT(CountColour(shown, returning), 0) << step.what;
        EXPECT_GT(CountColour(shown, limit), 0) << step.what;
        EXPECT_GT(CountColour(shown, ground), 0) << step.what;
        EXPECT_EQ(CountColour(shown, building), 0) << step.what << ": the building is in its white phase";
        // The next tick shows the building again.
        ASSERT_TRUE(waitForPhase(kScreenPalette)) << step.what;
        EXPECT_GT(CountColour(form->AreaImage(), building), 0) << step.what;
    }
}

TEST_F(GraphFormTest, ResolutionDialogChangesTheGraphWhileOpen)
{
    Pressure(2, 850);
    TChangeDpiStep dialog;
    EXPECT_EQ(dialog.DotsPerInch(), 1);
    EXPECT_EQ(dialog.Step(), 20);
    const std::uint8_t step = dialog.RunFor(form.get(), 1000, 0, [&] {
        dialog.TrackBar()->setValue(500);
        EXPECT_EQ(form->Painter().dotsPerInch, 500);
        EXPECT_EQ(form->TrackBar()->maximum(), 1700); // 20 pixels per mm, 2 per metre
        dialog.DpiUp()->click();
        EXPECT_EQ(form->Painter().dotsPerInch, 501);
        dialog.SetDotsPerInch(2001); // out of range: ignored
        EXPECT_EQ(dialog.DotsPerInch(), 501);
        dialog.StepDown()->click(); // 0 - 1 wraps to 255
        EXPECT_EQ(dialog.StepLabel()->text(), "255");
    });
    EXPECT_EQ(step, 255);
    dialog.SetStep(255);
    dialog.StepUp()->click();
    EXPECT_EQ(dialog.Step(), 0);
}

TEST_F(GraphFormTest, NodeTableSectionsFollowTheGraphAndWidenOnClick)
{
    Pressure(3, 2); // pipes of 8 pixels: narrower than the texts
    NodeTableHeader* header = form->Header();
    const std::vector<int> laidOut = form->Painter().SectionWidths();
    EXPECT_EQ(header->Widths(), laidOut);
    EXPECT_EQ(laidOut[0], 48);
    EXPECT_EQ(laidOut[1], 8);
    // A click on a narrow section widens it to its longest text + 8.
    header->ClickSection(1);
    EXPECT_EQ(header->Widths()[1], form->Painter().HeaderTexts()[1].longest + 8);
    // A click on a section wide enough lays them all out again.
    header->ClickSection(1);
    EXPECT_EQ(header->Widths(), laidOut);
}

TEST_F(GraphFormTest, OpenGraphWindowShowsTheKindAskedFor)
{
    BuildWay(builder, 3, 100);
    TGraphForm* speed = OpenGraphWindow(kSpeedGraph, builder.net, builder.way, Services());
    EXPECT_EQ(speed->Kind(), kSpeedGraph);
    EXPECT_TRUE(speed->isVisible());
    bool closed = false;
    QObject::connect(speed, &TGraphForm::graphClosed,
                     [&closed](TGraphForm*, int kind) { closed = kind == kSpeedGraph; });
    speed->close(); // deletes itself
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed);
}

TEST_F(GraphFormTest, PrinterSetUpIsThePrinterChoiceAndPageSetUpStaysTheViewers)
{
    Pressure(3, 100);
    // The Qt dialogs, answered as a user answers them.
    services.SetDialogs(nullptr);
    form->show();
    tevra::gui::testing::ModalAnswers answers({[](QWidget& modal) {
        tevra::gui::testing::ShotIfAsked("viewer_graph_printer_setup.png");
        modal.close();
    }});
    form->Item("PrinterSetup")->trigger(); // "Параметры принтера"
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown()[0], "QPrintDialog Параметры принтера")
        << "the printer and its properties, not the page set-up";
}

TEST(GraphPageFileName, FirstAndLastNamesCutAndTheKindLetter)
{
    const struct {
        const char* first;
        const char* last;
        GraphKind kind;
        const char* name;
    } cases[] = {
        {"Котельная", "Гараж", kPressureGraph, "Котельная ... Гаражp"},
        // "Поликлиника ... " is 16 characters: cut to 15.
        {"Поликлиника", "Дом-10", kTemperatureGraph, "Поликлиника ...Дом-10t"},
        // The whole is cut to 25 characters before the letter.
        {"A", "ОченьДлинноеИмяОбъекта", kSpeedGraph, "A ... ОченьДлинноеИмяОбъеv"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GraphPageFileName(QString::fromUtf8(c.first), QString::fromUtf8(c.last), c.kind),
                  QString::fromUtf8(c.name))
            << c.first;
    }
}

// --- printing -----------------------------------------------------------------

std::string PdfText(const std::filesystem::path& pdf, int page)
{
    const std::string command =
        "pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf.string() + "' -";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

using tevra::testing::PdfPages;

class GraphPrintTest : public GraphFormTest {
protected:
    void SetUp() override
    {
        GraphFormTest::SetUp();
        QPrinter& printer = ViewerPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        settings.pageLeft = 100;
        settings.pageTop = 100;
        settings.colourPrinting = 1;
        pageSetup = std::make_unique<TParamPage>(printer, settings);
        services.SetPageSetup(pageSetup.get());
        services.SetDialogs(&dialogs);
    }

    // Sets the resolution so that the way takes five printed pages.
    void FivePages()
    {
        // Pages grow with the resolution: the lowest resolution that gives
        // five or more gives five.
        auto pages = [this](int dpi) {
            form->SetGraphDpi(dpi);
            const int count = form->PreparePaper(ViewerPrinter());
            form->RestoreScreen();
            return count;
        };
        int low = 1, high = 2000;
        while (low < high) {
            const int middle = (low + high) / 2;
            if (pages(middle) >= 5) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        ASSERT_EQ(pages(low), 5);
    }

    tevra::testing::TempDir scratch;
    std::filesystem::path pdf = scratch.path() / "graph.pdf";
    ScriptedPrintDialogs dialogs;
    std::unique_ptr<TParamPage> pageSetup;
};

TEST_F(GraphPrintTest, PagesTwoToThreeOfFive)
{
    Pressure(6, 300);
    FivePages();
    dialogs.request = PrintRequest{PrintRequest::Range::Pages, 2, 3, 1, false};
    form->Print();
    EXPECT_EQ(dialogs.offeredLastPage, 5);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(PdfPages(pdf), 2);
    const std::string first = PdfText(pdf, 1);
    const std::string second = PdfText(pdf, 2);
    EXPECT_NE(first.find("2/5"), std::string::npos) << first;
    EXPECT_NE(second.find("3/5"), std::string::npos) << second;
    EXPECT_NE(first.find("Пьезометрический график: N0 ... N5"), std::string::npos) << first;
    // Kept for a person to look at.
    const std::filesystem::path kept = std::filesystem::path(TEVRA_BINARY_DIR) / "test-output/viewer";
    std::filesystem::create_directories(kept);
    std::filesystem::copy_file(pdf, kept / "graph_pages_2_3_of_5.pdf",
                               std::filesystem::copy_options::overwrite_existing);
    // The node table under the graph.
    EXPECT_NE(first.find("G, т/ч"), std::string::npos) << first;
    // The screen state is back.
    EXPECT_EQ(form->Painter().tick, kScreenTick);
    EXPECT_FALSE(form->Painter().printing);
    EXPECT_EQ(form->Painter().palette, kScreenPalette);
}

TEST_F(GraphPrintTest, CopiesWithAndWithoutCollation)
{
    Pressure(6, 300);
    FivePages();
    dialogs.request = PrintRequest{PrintRequest::Range::Pages, 1, 2, 2, false};
    form->Print();
    ASSERT_EQ(PdfPages(pdf), 4);
    const char* uncollated[] = {"1/5", "1/5", "2/5", "2/5"};
    for (int page = 1; page <= 4; ++page) {
        EXPECT_NE(PdfText(pdf, page).find(uncollated[page - 1]), std::string::npos) << page;
    }
    dialogs.request = PrintRequest{PrintRequest::Range::Pages, 1, 2, 2, true};
    form->Print();
    const char* collated[] = {"1/5", "2/5", "1/5", "2/5"};
    for (int page = 1; page <= 4; ++page) {
        EXPECT_NE(PdfText(pdf, page).find(collated[page - 1]), std::string::npos) << page;
    }
}

// Whether a printed page, rendered by pdftoppm, holds any coloured pixel.
bool PageHasColour(const std::filesystem::path& pdf, const std::filesystem::path& stem)
{
    const std::string command = "pdftoppm -r 30 -png -f 1 -l 1 '" + pdf.string() + "' '" + stem.string() + "'";
    if (std::system(command.c_str()) != 0)
        return false;
    QImage page(QString::fromStdString(stem.string() + "-1.png"));
    if (page.isNull())
        page.load(QString::fromStdString(stem.string() + "-01.png"));
    EXPECT_FALSE(page.isNull());
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (std::abs(c.red() - c.green()) > 8 || std::abs(c.green() - c.blue()) > 8)
                return true;
        }
    }
    return false;
}

TEST_F(GraphPrintTest, BlackAndWhitePrintingDrawsNoColour)
{
    Pressure(6, 300);
    dialogs.request = PrintRequest{PrintRequest::Range::Pages, 1, 1, 1, false};
    form->Print();
    ASSERT_TRUE(PageHasColour(pdf, scratch.path() / "colour")) << "the colour palette prints in colour";
    pageSetup->BlackWhiteAction()->trigger();
    form->Print();
    EXPECT_FALSE(PageHasColour(pdf, scratch.path() / "black"));
}

TEST_F(GraphPrintTest, SelectionPrintsTheCurrentView)
{
    Pressure(6, 300);
    dialogs.request = PrintRequest{PrintRequest::Range::Selection, 1, 1, 1, false};
    form->Print();
    ASSERT_EQ(PdfPages(pdf), 1);
    EXPECT_NE(PdfText(pdf, 1).find("Выбранный фрагмент"), std::string::npos);
}

using tevra::testing::PdfWord;

// The words pdftotext finds on page 1, with their boxes in points.
std::vector<PdfWord> PdfWords(const std::filesystem::path& pdf)
{
    const std::vector<tevra::testing::PdfPageWords> pages = tevra::testing::PdfWordsByPage(pdf, 1, 1);
    return pages.empty() ? std::vector<PdfWord>{} : pages.front().words;
}

TEST_F(GraphPrintTest, PrintedNodeTableKeepsRowNamesApartFromTheValues)
{
    // Pipes long enough for their values, printed through the window's
    // "Печать" as the user prints.
    Pressure(4, 300);
    dialogs.request = PrintRequest{PrintRequest::Range::Pages, 1, 1, 1, false};
    form->Item("CanPrint")->trigger();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::vector<PdfWord> words = PdfWords(pdf);
    // Each row name's last word, and the first word right of it on its line:
    // the first node's value, a column further on.
    for (const char* last : {"Имя", "м", "мм", "т/ч"}) {
        const auto name = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == last; });
        ASSERT_NE(name, words.end()) << last;
        const PdfWord* next = nullptr;
        for (const PdfWord& w : words) {
            const bool sameLine = std::abs(w.yMin - name->yMin) < 1.0;
            if (sameLine && w.xMin > name->xMin && (next == nullptr || w.xMin < next->xMin))
                next = &w;
        }
        ASSERT_NE(next, nullptr) << last;
        // As on screen, where the captions' column ends well before the
        // values: a gap of at least a millimetre (2.8 points) between them.
        EXPECT_GE(next->xMin - name->xMax, 2.8) << last << " | " << next->text;
    }
    const std::string text = PdfText(pdf, 1);
    EXPECT_EQ(text.find("мм200"), std::string::npos) << text;
    EXPECT_EQ(text.find("т/ч0"), std::string::npos) << text;
}

// A preview that records what the window hands it and draws two pages.
class RecordingPreview : public GraphPagePreview {
public:
    void Show(QWidget*, int count, const std::function<void(int, QPainter&)>& drawPage, const std::function<void()>&,
              const QString& name) override
    {
        pageCount = count;
        fileName = name;
        for (int page : {1, 2}) {
            QImage image(3000, 2000, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            drawPage(page, painter);
            scrolls.push_back(scrollOf());
        }
    }
    std::function<int()> scrollOf;
    int pageCount = 0;
    QString fileName;
    std::vector<int> scrolls;
};

TEST_F(GraphPrintTest, PreviewGetsThePagesOfThePaperLayout)
{
    RecordingPreview preview;
    pagePreview = &preview; // the window made below previews through it
    Pressure(6, 300);
    FivePages();
    preview.scrollOf = [this] { return form->Painter().scroll; };
    form->Item("N11")->trigger(); // "Предварительный просмотр"
    EXPECT_EQ(preview.pageCount, 5);
    EXPECT_EQ(preview.fileName, QString::fromUtf8("N0 ... N5p"));
    ASSERT_EQ(preview.scrolls.size(), 2u);
    EXPECT_EQ(preview.scrolls[0], 0);
    EXPECT_GT(preview.scrolls[1], 0); // page 2 starts one printed width on
    // Afterwards the window is back on the screen.
    EXPECT_EQ(form->Painter().scroll, 0);
    EXPECT_FALSE(form->Painter().printing);
    EXPECT_EQ(form->Painter().tick, kScreenTick);
}

TEST_F(GraphPrintTest, ChangedPaperInThePrintDialogPrintsNothing)
{
    Pressure(6, 300);
    dialogs.request = PrintRequest{};
    dialogs.changePaper = true;
    form->Print();
    EXPECT_FALSE(std::filesystem::exists(pdf));
    ASSERT_FALSE(ui.shown().empty());
    EXPECT_EQ(ui.shown().back().text, kPrinterChangedMessage);
    EXPECT_EQ(ui.shown().back().kind, tevra::MessageKind::Information);
    EXPECT_EQ(form->Painter().tick, kScreenTick);
}

TEST_F(GraphPrintTest, PageWithoutPrintableWidthIsRefused)
{
    Pressure(6, 300);
    // The largest left offset leaves 100 printer pixels, less than the value
    // scale and the row captions need.
    pageSetup->Offsets().SetOffsets(100000, 100);
    dialogs.request = PrintRequest{};
    form->Print();
    EXPECT_FALSE(std::filesystem::exists(pdf));
    ASSERT_FALSE(ui.shown().empty());
    EXPECT_EQ(ui.shown().back().text, kNoPrintableWidthMessage);
    EXPECT_EQ(dialogs.offeredLastPage, 0) << "the print dialog is not offered";
}

} // namespace
} // namespace viewer
