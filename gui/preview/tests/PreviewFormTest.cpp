// The preview form: status line and page buttons, moving between pages, fitting and zoom,
// "Поля", printing one page with its range check in both builds, saving pages, and the modal
// run through `TRyPrinter.Preview`.
#include "PdfTools.h"
#include "TestOwner.h"

#include "gui/preview/PreviewForm.h"
#include "gui/preview/PreviewGeometry.h"
#include "gui/preview/PreviewPrinter.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/testsupport/TempDir.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include <gtest/gtest.h>

namespace tevra::gui {
namespace {

using testing::TestOwner;

// Gives each test a temporary directory, a high-resolution printer that prints into its PDF, and
// scripted UI services. Prompts and message boxes are answered from `ui` and recorded there
// instead of being shown.
class PreviewFormTest : public ::testing::Test {
protected:
    // The widgets need a `QApplication` before any form is built; `ensureApplication` creates one
    // once for the whole suite.
    static void SetUpTestSuite() { tevra::testing::ensureApplication<QApplication>(); }

    // Every print goes to out.pdf in the temporary directory, so a test can read a printed page
    // back or check that nothing was printed.
    void SetUp() override { testing::setUpPdfPrinter(printer, dir.path() / "out.pdf"); }

    // An engine with `total` pages and page 1 drawn, as an owner hands it to the preview.
    std::unique_ptr<TRyPrinter> makeEngine(const PreviewBuild& build, TestOwner& owner, int total)
    {
        // Both the engine and the owner are returned or referenced by the test, so the owner must
        // outlive the engine it is set on.
        auto engine = std::make_unique<TRyPrinter>(printer, build);
        // `BeginDocument` must come first: it opens page 1, and `PageCanvas(1)` has a canvas only
        // between it and `EndDocument`.
        engine->BeginDocument();
        TestOwner::DrawPage(*engine->PageCanvas(1), 1);
        engine->PageTotal = total;
        engine->PageShown = 1;
        // Closing the canvas completes page 1's picture. The owner is attached only afterwards, so
        // drawing page 1 sends it no message and `owner.received` starts empty.
        engine->EndDocument();
        engine->setOwner(&owner);
        return engine;
    }

    std::unique_ptr<TRyPreviewFrm> makeForm(TRyPrinter& engine)
    {
        // Linking `PreviewForm` lets the engine's `ShowPage` update this form's status line and
        // page buttons.
        auto form = std::make_unique<TRyPreviewFrm>(engine, nullptr);
        engine.PreviewForm = form.get();
        // With no maximized state the fixed 1000 x 800 size holds. Activating the layout places
        // the children without showing the window, so geometry checks see real sizes.
        form->setWindowState(Qt::WindowNoState);
        form->resize(1000, 800);
        form->layout()->activate();
        return form;
    }

    tevra::testing::TempDir dir;
    QPrinter printer{QPrinter::HighResolution};
    ScriptedUiServices ui;
    // It is declared after `ui` so that it is destroyed first and never outlives the services it
    // installed.
    ScopedUiServices scoped{ui};
};

TEST_F(PreviewFormTest, FormHasItsCaptionButtonsAndHint)
{
    TestOwner owner(1126);
    auto engine = makeEngine(EditorPreviewBuild(), owner, 1);
    auto form = makeForm(*engine);
    EXPECT_EQ(form->windowTitle(), "Предварительный просмотр");
    const std::vector<std::pair<QPushButton*, QString>> captions = {
        {form->PriorBtn, "Назад"},      {form->NextBtn, "Далее"},           {form->Button5, "Мас&штаб"},
        {form->PrintBtn, "&Печать..."}, {form->Button1, "Печать страницы"}, {form->Button4, "Поля"},
        {form->Button3, "Сохранить"},   {form->Button6, "&Закрыть"}};
    for (const auto& [button, caption] : captions)
        EXPECT_EQ(button->text(), caption);
    EXPECT_EQ(form->Button3->toolTip(), "Сохранить в формате EMF");
    // 33 is the button bar height that the page-width fit below also takes as its top.
    EXPECT_EQ(form->Panel1->height(), 33);
    EXPECT_EQ(form->font().pixelSize(), 11);
    EXPECT_EQ(form->PaintBox1->cursor().shape(), Qt::CrossCursor);
    EXPECT_TRUE(form->WholePage);
    EXPECT_FALSE(form->ShowMargins);
    EXPECT_EQ(form->ShownMetafile, 1);

    // The viewer build uses its own draw number and a 12-pixel form font. Its scale button stays
    // at 11 pixels and its page buttons are narrower.
    TestOwner viewerOwner(1044);
    auto viewerEngine = makeEngine(ViewerPreviewBuild(QPoint()), viewerOwner, 1);
    auto viewerForm = makeForm(*viewerEngine);
    EXPECT_EQ(viewerForm->font().pixelSize(), 12);
    EXPECT_EQ(viewerForm->Button5->font().pixelSize(), 11);
    EXPECT_LT(viewerForm->PriorBtn->width(), form->PriorBtn->width());
}

TEST_F(PreviewFormTest, OnePageDisablesBothPageButtons)
{
    TestOwner owner(1126);
    auto engine = makeEngine(EditorPreviewBuild(), owner, 1);
    auto form = makeForm(*engine);
    EXPECT_EQ(form->Panel2->text(), "Предварительный просмотр: страница 1 из 1");
    EXPECT_FALSE(form->PriorBtn->isEnabled());
    EXPECT_FALSE(form->NextBtn->isEnabled());
    // With one page both clicks must do nothing, not even ask the owner to redraw.
    form->NextBtnClick();
    form->PriorBtnClick();
    EXPECT_TRUE(owner.received.empty());
}

TEST_F(PreviewFormTest, PageButtonsMoveThroughThePagesAndAskTheOwnerForEach)
{
    TestOwner owner(1126);
    auto engine = makeEngine(EditorPreviewBuild(), owner, 3);
    auto form = makeForm(*engine);
    struct Step {
        void (TRyPreviewFrm::*click)();
        int shown;
        bool prior;
        bool next;
        size_t messages;
    };
    // Starting on page 1 of 3: Next goes to 2 and 3, and a third Next stays on 3 without a new
    // message. Prior goes back to 2 and 1, and a second Prior at page 1 sends nothing, so the
    // message count stays at 4.
    const Step steps[] = {
        {&TRyPreviewFrm::NextBtnClick, 2, true, true, 1},   {&TRyPreviewFrm::NextBtnClick, 3, true, false, 2},
        {&TRyPreviewFrm::NextBtnClick, 3, true, false, 2},  {&TRyPreviewFrm::PriorBtnClick, 2, true, true, 3},
        {&TRyPreviewFrm::PriorBtnClick, 1, false, true, 4}, {&TRyPreviewFrm::PriorBtnClick, 1, false, true, 4},
    };
    for (const Step& step : steps) {
        (form.get()->*step.click)();
        EXPECT_EQ(engine->PageShown, step.shown);
        EXPECT_EQ(form->Panel2->text(), QString("Предварительный просмотр: страница %1 из 3").arg(step.shown));
        EXPECT_EQ(form->PriorBtn->isEnabled(), step.prior);
        EXPECT_EQ(form->NextBtn->isEnabled(), step.next);
        ASSERT_EQ(owner.received.size(), step.messages);
        // When a click sends nothing, the last message still names the page shown, so this holds
        // on every step.
        EXPECT_EQ(owner.received.back().pageNumber, step.shown);
        EXPECT_EQ(owner.received.back().id, 1126);
        // The form always shows recorded page 1, because every page is drawn into it again.
        EXPECT_EQ(form->ShownMetafile, 1);
    }
}

TEST_F(PreviewFormTest, ScaleTwiceReturnsToTheWholePage)
{
    TestOwner owner(1126);
    auto engine = makeEngine(EditorPreviewBuild(), owner, 1);
    auto form = makeForm(*engine);
    // Fitting the whole page leaves the box sized from the paper, the status bar height and the
    // form width. The scale button then toggles between that and the page width.
    form->Button7Click();
    const QRect whole = form->paintBoxGeometry();
    EXPECT_EQ(whole, FitWholePage(engine->GetPhysPageSize(), form->sb->height(), form->width()));
    form->Button5Click();
    EXPECT_FALSE(form->WholePage);
    EXPECT_EQ(form->paintBoxGeometry(), FitPageWidth(engine->GetPhysPageSize(), 33, form->width()));
    EXPECT_GT(form->paintBoxGeometry().width(), whole.width());
    form->Button5Click();
    EXPECT_TRUE(form->WholePage);
    EXPECT_EQ(form->paintBoxGeometry(), whole);
}

TEST_F(PreviewFormTest, ClicksZoomInAndOutAroundThePoint)
{
    TestOwner owner(1126);
    auto engine = makeEngine(EditorPreviewBuild(), owner, 1);
    auto form = makeForm(*engine);
    const QRect before = form->paintBoxGeometry();
    const QPoint click(100, 200);
    // A left click zooms in around the point, growing the box by `ZoomStep` of its width. A right
    // click zooms out, and the middle button leaves the box as it is.
    form->PaintBox1MouseDown(Qt::LeftButton, click);
    const QRect zoomed = form->paintBoxGeometry();
    EXPECT_EQ(zoomed, ZoomIn(before, click, form->size()));
    EXPECT_EQ(zoomed.width(), before.width() + ZoomStep(before.width()));
    form->PaintBox1MouseDown(Qt::RightButton, click);
    EXPECT_EQ(form->paintBoxGeometry(), ZoomOut(zoomed, click, form->size()));
    const QRect afterRight = form->paintBoxGeometry();
    form->PaintBox1MouseDown(Qt::MiddleButton, click);
    EXPECT_EQ(form->paintBoxGeometry(), afterRight);
}

TEST_F(PreviewFormTest, MarginsButtonTogglesTheFrame)
{
    TestOwner owner(1126);
    auto engine = makeEngine(EditorPreviewBuild(), owner, 1);
    auto form = makeForm(*engine);
    form->ShwGrdBtnClick();
    EXPECT_TRUE(form->ShowMargins);
    form->ShwGrdBtnClick();
    EXPECT_FALSE(form->ShowMargins);
}

TEST_F(PreviewFormTest, PrintOnePageRefusesNumbersOutsideThePagesInBothBuilds)
{
    struct BuildCase {
        PreviewBuild build;
        int draw;
        const char* prompt;
    };
    const BuildCase builds[] = {{EditorPreviewBuild(), 1126, "Номер страницы"},
                                {ViewerPreviewBuild(QPoint()), 1044, "Введите номер страницы"}};
    // For 3 pages these texts cover below the range (0, -1), above it (4), non-numbers, the empty
    // text and a fraction. Each one must be refused.
    const char* refused[] = {"0", "-1", "abc", "4", "", "2.5"};
    for (const BuildCase& b : builds) {
        TestOwner owner(b.draw);
        auto engine = makeEngine(b.build, owner, 3);
        auto form = makeForm(*engine);
        for (const char* text : refused) {
            // Clearing before each attempt makes the counts below belong to this one click: one
            // prompt proposing "1" and one error box.
            ui.clear();
            ui.typeNext(std::string(text));
            form->Button1Click();
            ASSERT_EQ(ui.asked().size(), 1u);
            EXPECT_EQ(ui.asked()[0].caption, "Печать страницы");
            EXPECT_EQ(ui.asked()[0].prompt, b.prompt);
            EXPECT_EQ(ui.asked()[0].proposed, "1");
            ASSERT_EQ(ui.shown().size(), 1u) << text;
            EXPECT_EQ(ui.shown()[0].text, "Не правильно введен номер страницы");
            EXPECT_TRUE(owner.received.empty()) << text;
        }
        ui.clear();
        // Cancel ends the command silently, with no box and nothing printed.
        ui.typeNext(std::nullopt);
        form->Button1Click();
        EXPECT_TRUE(ui.shown().empty());
        EXPECT_TRUE(owner.received.empty());
    }
    // None of the refused or cancelled attempts may have started a print job.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.pdf"));
}

TEST_F(PreviewFormTest, PrintOnePagePrintsTheNumberTyped)
{
    TestOwner owner(1126);
    auto engine = makeEngine(EditorPreviewBuild(), owner, 3);
    auto form = makeForm(*engine);
    // Spaces around the number are accepted. Only page 2 is printed, as one PDF page.
    ui.typeNext(std::string(" 2 "));
    form->Button1Click();
    EXPECT_TRUE(ui.shown().empty());
    const auto pdf = dir.path() / "out.pdf";
    EXPECT_EQ(testing::pdfPageCount(pdf), 1);
    EXPECT_NE(testing::pdfPageText(pdf, 1).find("Страница 2"), std::string::npos);
}

TEST_F(PreviewFormTest, PrintButtonAsksTheOwnerToPrint)
{
    TestOwner owner(1126);
    auto engine = makeEngine(EditorPreviewBuild(), owner, 3);
    auto form = makeForm(*engine);
    form->PrintBtnClick();
    ASSERT_EQ(owner.received.size(), 1u);
    // The editor build asks for the whole print under 1127, a different number from its draw
    // messages (1126).
    EXPECT_EQ(owner.received[0].id, 1127);
}

TEST_F(PreviewFormTest, SaveProposesTheOwnersNameAndKeepsThePageShown)
{
    TestOwner owner(1126);
    owner.proposedName = "kotel";
    owner.directory = QString::fromStdString(dir.path().string()) + "/";
    auto engine = makeEngine(EditorPreviewBuild(), owner, 3);
    auto form = makeForm(*engine);
    // Moving to page 2 first lets the test check that saving redraws the page shown at the end.
    form->NextBtnClick();
    // Cancel and a blank name save nothing.
    ui.typeNext(std::nullopt);
    form->Button3Click();
    // A name of blanks is treated like Cancel, so no page file appears.
    ui.typeNext(std::string("   "));
    form->Button3Click();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "kotel1.EMF"));
    // The name is trimmed, and the editor build puts the owner's directory in front:
    // net1..net3.EMF in the temporary directory.
    ui.typeNext(std::string(" net "));
    form->Button3Click();
    ASSERT_EQ(ui.asked().size(), 3u);
    EXPECT_EQ(ui.asked()[0].caption, "Сохранить в формате EMF");
    EXPECT_EQ(ui.asked()[0].prompt, "Имя файла");
    EXPECT_EQ(ui.asked()[0].proposed, "kotel");
    for (const char* name : {"net1.EMF", "net2.EMF", "net3.EMF"})
        EXPECT_TRUE(std::filesystem::exists(dir.path() / name)) << name;
    EXPECT_EQ(engine->PageShown, 2);
    EXPECT_EQ(form->Panel2->text(), "Предварительный просмотр: страница 2 из 3");
    EXPECT_EQ(owner.received.back().pageNumber, 2);
}

// `EndDocument` is not called here: `Preview` must finish the document itself before showing the
// form.
TEST_F(PreviewFormTest, PreviewRunsModallyUntilClosed)
{
    TestOwner owner(1126);
    TRyPrinter engine(printer, EditorPreviewBuild());
    engine.BeginDocument();
    TestOwner::DrawPage(*engine.PageCanvas(1), 1);
    engine.PageTotal = 2;
    engine.PageShown = 1;
    QString statusSeen;
    bool formLinked = false;
    // The zero timer fires only once the modal loop is running. It then drives the dialog that is
    // open and closes it, so `Preview` can return.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Without an active modal dialog the lambda does nothing, `statusSeen` stays empty and
        // `formLinked` stays false.
        if (!form)
            return;
        formLinked = engine.PreviewForm == form;
        if (engine.PreviewForm) {
            engine.PreviewForm->NextBtnClick();
            statusSeen = engine.PreviewForm->Panel2->text();
            engine.PreviewForm->Button6->click();
        }
    });
    // `Preview` blocks until the form is closed. Afterwards the engine must have dropped both its
    // form and its owner.
    engine.Preview(owner);
    EXPECT_TRUE(engine.Finished);
    EXPECT_TRUE(formLinked);
    EXPECT_EQ(statusSeen, "Предварительный просмотр: страница 2 из 2");
    EXPECT_EQ(engine.PreviewForm, nullptr);
    EXPECT_EQ(engine.owner(), nullptr);
}

} // namespace
} // namespace tevra::gui
