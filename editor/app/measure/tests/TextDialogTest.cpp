// The text dialog: a new text's parameters, an existing text edited with and without touching its
// height (the height and reference scale change only then), blank lines dropped, the group form
// and the font button.
#include "editor/app/measure/TextDialog.h"

#include "editor/app/main/tests/AppTestSupport.h"
#include "platform/codepage/CodePage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QFontDialog>
#include <QLibraryInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTranslator>

namespace tevra::app {
namespace {

using model::DTextParams;

// Each test gets a scheme window, and a single text dialog that is reused across all the calls
// within that test.
class TextDialogTest : public testing::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        editor = addSchemeWindow(false);
    }
    // The scheme's current zoom, against which stored heights and reference scales are compared.
    double pixelsPerUnit() const { return editor->Shape().view().scale().PixelsPerUnitX; }
    TfrmEdMain* editor = nullptr;
    TfrmTextParams dialog;
};

// Stored angles are tenths of a degree, shown as whole degrees in 0..359: -900 wraps to 270, 455
// truncates to 45, and -5 gives 0, not 359.
TEST_F(TextDialogTest, ShownAngleAndHeight)
{
    const std::pair<int16_t, int> angles[] = {{-900, 270}, {0, 0}, {455, 45}, {-5, 0}, {3599, 359}};
    for (const auto& [stored, shown] : angles)
        EXPECT_EQ(ShownTextAngle(stored), shown) << stored;
    DTextParams text;
    text.height = 20;
    text.referenceScale = 0.5f;
    // Shown height = height × zoom / reference scale: 20 × 0.25 / 0.5 = 10, and 20 × 0.3125 / 0.5
    // = 12.5, which becomes 12.
    EXPECT_EQ(ShownTextHeight(text, 0.25), 10);
    EXPECT_EQ(ShownTextHeight(text, 0.3125), 12) << "12.5 rounds to even";
}

TEST_F(TextDialogTest, NewTextTakesTheControls)
{
    // With no text typed, ExecuteNew returns false even though the runner accepts.
    EXPECT_FALSE(dialog.ExecuteNew([](QDialog&) { return true; })) << "no line";
    EXPECT_TRUE(dialog.ExecuteNew([](QDialog& d) {
        auto& form = static_cast<TfrmTextParams&>(d);
        EXPECT_EQ(form.seHeight()->value(), 15);
        EXPECT_EQ(form.seHeight()->minimum(), 4);
        EXPECT_EQ(form.seHeight()->maximum(), 300);
        form.memoText()->setPlainText(QStringLiteral("ТК-1\n\nКамера"));
        form.seAngle()->setValue(90);
        form.seHeight()->setValue(24);
        // The radio button ids go straight into the anchor and the alignment, as 4 and 2 below
        // show.
        form.rgAffixment()->button(4)->setChecked(true);
        form.rgGorisontalOrientation()->button(2)->setChecked(true);
        form.adjustSize();
        form.grab().toImage().save(testing::testOutputPath(QStringLiteral("dialog_text.png")));
        return true;
    }));
    const DTextParams& p = dialog.Params;
    // 90 degrees is stored in tenths as 900.
    EXPECT_EQ(p.angle, 900);
    EXPECT_EQ(p.height, 24);
    EXPECT_EQ(p.anchor, 4);
    EXPECT_EQ(p.alignment, 2);
    // No font was chosen, so the default face is kept.
    EXPECT_EQ(p.face, "Tahoma");
    ASSERT_EQ(p.lines.size(), 3u) << "empty lines too";
    // Lines are stored in the Windows-1251 code page, not in UTF-8.
    EXPECT_EQ(p.lines[0], fromUtf8(CodePage::Ansi1251, "ТК-1"));
}

TEST_F(TextDialogTest, HeightUntouchedKeepsHeightAndReferenceScale)
{
    DTextParams text;
    text.face = "Arial";
    text.angle = -900;
    text.height = 40;
    // A reference scale twice the zoom makes the stored height 40 show as 20.
    text.referenceScale = static_cast<float>(pixelsPerUnit() * 2);
    text.lines = {"one", "two"};
    EXPECT_TRUE(dialog.EditText(text, 0xFF, editor->Shape(), [](QDialog& d) {
        auto& form = static_cast<TfrmTextParams&>(d);
        EXPECT_EQ(form.seAngle()->value(), 270);
        EXPECT_EQ(form.seHeight()->value(), 20) << "its size at the present zoom";
        form.memoText()->setPlainText(QStringLiteral("one\n   \ntwo  "));
        return true;
    }));
    EXPECT_EQ(text.height, 40);
    EXPECT_FLOAT_EQ(text.referenceScale, static_cast<float>(pixelsPerUnit() * 2));
    EXPECT_EQ(text.lines, (std::vector<std::string>{"one", "two  "})) << "blank lines dropped, others untrimmed";
    // The shown 270 is written back in tenths as 2700, so -900 does not come back.
    EXPECT_EQ(text.angle, 2700);

    // A touched height is stored as typed, and the reference scale becomes the current zoom, so
    // the shown and stored heights then agree.
    EXPECT_TRUE(dialog.EditText(text, 0xFF, editor->Shape(), [](QDialog& d) {
        static_cast<TfrmTextParams&>(d).seHeight()->setValue(30);
        return true;
    }));
    EXPECT_EQ(text.height, 30);
    EXPECT_FLOAT_EQ(text.referenceScale, static_cast<float>(pixelsPerUnit()));
}

TEST_F(TextDialogTest, GroupFormShowsTheSampleAndStoresTheHeight)
{
    DTextParams text;
    text.height = 16;
    text.referenceScale = static_cast<float>(pixelsPerUnit());
    text.lines = {"kept"};
    QFont chosen(QStringLiteral("Courier"));
    chosen.setBold(true);
    // The hook stands in for the font dialog; returning a font acts as OK with that choice.
    dialog.chooseFont = [&](const QFont&) { return std::optional<QFont>(chosen); };
    EXPECT_TRUE(dialog.EditGroupParams(text, 0, editor->Shape(), [](QDialog& d) {
        auto& form = static_cast<TfrmTextParams&>(d);
        EXPECT_TRUE(form.memoText()->isReadOnly());
        EXPECT_EQ(form.memoText()->toPlainText(), QStringLiteral("Пример начертания текста"));
        // The font button's handler is called directly, and it goes through chooseFont.
        form.Button1Click();
        return true;
    }));
    // The memo is read-only only while the group form is shown; later edits of single texts must
    // be able to type in it.
    EXPECT_FALSE(dialog.memoText()->isReadOnly()) << "editable again afterwards";
    EXPECT_EQ(text.lines, std::vector<std::string>{"kept"});
    EXPECT_EQ(text.face, "Courier");
    EXPECT_EQ(text.style, model::kTextBold);
    EXPECT_FLOAT_EQ(text.referenceScale, static_cast<float>(pixelsPerUnit()));
}

// The font button opens Qt's own font dialog, in Russian as the program shows it (Qt's catalogue
// loaded for the test): the dialog starts on the text's font and its style, and OK without a change
// leaves the text's face and style as they were. Each shipped style of the family is tried.
TEST_F(TextDialogTest, RealFontDialogStartsOnTheTextsStyleAndOkChangesNothing)
{
    QTranslator russian;
    ASSERT_TRUE(russian.load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        << "Qt's Russian catalogue is missing (Debian package qt6-translations-l10n)";
    QCoreApplication::installTranslator(&russian);
    struct Case {
        uint8_t style;
        bool bold, italic;
    };
    // The four combinations of the bold and italic bits.
    for (const Case c :
         {Case{0, false, false}, Case{model::kTextBold, true, false}, Case{model::kTextItalic, false, true},
          Case{model::kTextBold | model::kTextItalic, true, true}}) {
        SCOPED_TRACE(static_cast<int>(c.style));
        TfrmTextParams real; // the font dialog as the program has it
        DTextParams text;
        text.height = 16;
        text.referenceScale = static_cast<float>(pixelsPerUnit());
        text.lines = {"kept"};
        text.face = "Liberation Sans";
        text.style = c.style;
        QFont shown;
        bool answered = false;
        EXPECT_TRUE(real.EditGroupParams(text, 0, editor->Shape(), [&](QDialog& d) {
            // Qt's dialog runs its own event loop: it is answered from a timer once it is up.
            QTimer answer;
            answer.setInterval(20);
            QObject::connect(&answer, &QTimer::timeout, [&] {
                if (auto* fonts = qobject_cast<QFontDialog*>(QApplication::activeModalWidget())) {
                    // The timer stops first so the dialog is accepted only once.
                    answer.stop();
                    // The font is read before accepting, so it is the one the dialog opened on.
                    shown = fonts->currentFont();
                    answered = true;
                    fonts->accept();
                }
            });
            answer.start();
            QPushButton* button = nullptr;
            // The button is found by its caption; without it the runner returns false,
            // EditGroupParams fails and answered stays false.
            for (QPushButton* candidate : d.findChildren<QPushButton*>())
                if (candidate->text() == QStringLiteral("Шрифт"))
                    button = candidate;
            if (button == nullptr)
                return false;
            // The click returns only after the timer has accepted the font dialog; true then
            // accepts the text dialog.
            button->click();
            return true;
        }));
        ASSERT_TRUE(answered) << "the font dialog came up";
        EXPECT_EQ(shown.family().toStdString(), "Liberation Sans");
        EXPECT_EQ(shown.bold(), c.bold) << shown.styleName().toStdString();
        EXPECT_EQ(shown.italic(), c.italic) << shown.styleName().toStdString();
        EXPECT_EQ(text.face, "Liberation Sans");
        EXPECT_EQ(text.style, c.style) << "OK without a change keeps the text's style";
    }
    QCoreApplication::removeTranslator(&russian); // (a translator also leaves when it is destroyed)
}

} // namespace
} // namespace tevra::app
