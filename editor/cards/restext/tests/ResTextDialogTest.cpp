// The result-text dialog and the window's caption descriptions on the demo scheme: built-in
// expressions without a file, a bad expression in the scheme's file listed once, the tree, the
// check with its sample and its messages, leaving a node refused while it fails, saving the
// scheme's and the library's file (identical bytes, read back to identical bytes), and the
// captions the scheme shows, a section's length and diameter and a node's head after netcalc,
// painted into a PNG.
#include "editor/cards/restext/ResTextDialog.h"
#include "editor/cards/testsupport/DemoScheme.h"
#include "editor/model/qt/ImageCanvas.h"
#include "editor/model/texts/Text.h"
#include "platform/bytes/NumberText.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/testsupport/ReadWholeFile.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tevra::cards {
namespace {

namespace fs = std::filesystem;
using testing::Oem;

// A window over the demo scheme with its own descriptions, counting marks and repaints. The lookup
// set in the constructor makes the scheme's captions use these descriptions.
class DemoTextWindow : public ResTextWindow {
public:
    explicit DemoTextWindow(testing::DemoScheme& demo, std::string programDir)
        : demo_(demo), programDir_(std::move(programDir))
    {
        demo_.captionLookup = [this](uint8_t kind, int symbol) { return descriptions_.ForEntity(kind, symbol); };
    }
    ResTextDescriptions& textDescriptions() override { return descriptions_; }
    model::DShape& schemeDocument() override { return demo_.shape(); }
    std::string programDir() const override { return programDir_; }
    std::string symbolLibraryName() const override { return kHeatLibrary; }
    dbf::Table* openTable(const std::string& fullName) override { return demo_.FindOpenTable(fullName); }
    void markSchemeChanged() override { ++changed; }
    void repaintScheme() override { ++repainted; }
    int changed = 0;
    int repainted = 0;

private:
    testing::DemoScheme& demo_;
    std::string programDir_;
    ResTextDescriptions descriptions_;
};

std::string schemeFileBytes(const fs::path& path)
{
    return tevra::testing::readWholeFile(path);
}

class ResTextDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The objects use symbols 0 and 4, whose descriptions read the tables "pos" and "tk".
        source_ = &demo_.object("pos", 0, "Котельная", {-100000, 20000});
        node_ = &demo_.object("tk", 4, "ТК-1", {100000, 20000});
        section_ = &demo_.section(*source_, *node_);
    }

    std::vector<std::string> init()
    {
        return InitResTextDescriptions(window_, demo_.objectSymbolNames, demo_.constructionSymbolNames);
    }

    QTreeWidgetItem* node(TfrmCResText& dialog, const char* text)
    {
        auto found = dialog.trvPrimitives->findItems(QString::fromUtf8(text), Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    std::vector<std::string> captionLines(model::DEntity& entity)
    {
        auto* caption = dynamic_cast<model::DText*>(entity.caption());
        if (!caption)
            return {};
        std::vector<std::string> lines;
        for (const std::string& line : caption->textParams().lines)
            lines.push_back(toUtf8(CodePage::Ansi1251, line));
        return lines;
    }

    // Declaration order matters: the scripted UI is installed before the scheme is built, and
    // program_ exists before window_ takes its path.
    ScriptedUiServices ui_;
    ScopedUiServices scope_{ui_};
    testing::DemoScheme demo_;
    tevra::testing::TempDir program_;
    DemoTextWindow window_{demo_, program_.path().string() + "/"};
    model::DObject* source_ = nullptr;
    model::DObject* node_ = nullptr;
    model::DPipe* section_ = nullptr;
};

TEST_F(ResTextDialogTest, WithoutAFileTheBuiltInExpressionsAreTakenAndAllParse)
{
    EXPECT_TRUE(init().empty());
    ResTextDescriptions& descriptions = window_.textDescriptions();
    // One slot per object symbol name; slot 8 is null because only the first eight symbols get a
    // description.
    ASSERT_EQ(descriptions.ObjectTextDescriptions.size(), demo_.objectSymbolNames.size());
    EXPECT_EQ(descriptions.ObjectTextDescriptions[0]->expressions, std::vector<std::string>{"NAIM"});
    EXPECT_EQ(descriptions.ObjectTextDescriptions[5]->expressions.size(), 4u);
    EXPECT_EQ(descriptions.ObjectTextDescriptions[8], nullptr);
    EXPECT_EQ(descriptions.SectionTextDescription->layer, 8);
    EXPECT_TRUE(ui_.shown().empty());
    // The captions: a source's name, a section's lengths and diameters.
    demo_.shape().UpdateCaptions();
    EXPECT_EQ(captionLines(*source_), std::vector<std::string>{"Котельная"});
    // Both section lines come from the two built-in STR expressions over the section's record.
    EXPECT_EQ(captionLines(*section_), (std::vector<std::string>{"600/ 273", "600/ 273"}));
}

TEST_F(ResTextDialogTest, TheSchemesFileComesFirstAndABadExpressionIsListedOnce)
{
    ResTextDescriptions file;
    BuildHeatDescriptions(file, demo_.objectSymbolNames, demo_.constructionSymbolNames);
    SetDefaultExpressions(file);
    // The second section expression cannot parse, so the check lists exactly that one.
    file.SectionTextDescription->expressions = {"STR(F_DLINA,4,0)", "F_NO_SUCH+"};
    ASSERT_TRUE(WriteResTextFile(file, demo_.schemeDir() + "DEMO"));
    // The library's file would give something else.
    file.SectionTextDescription->expressions = {"NAIM1"};
    // The same descriptions with a different section expression, so the test can tell which file
    // was read.
    ASSERT_TRUE(WriteResTextFile(file, window_.programDir() + "HEAT"));
    const std::vector<std::string> errors = init();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Ошибка в выражении для надписи над участком: F_NO_SUCH+");
    // Two expressions show that the scheme's file was read, not the library's one-line version.
    EXPECT_EQ(window_.textDescriptions().SectionTextDescription->expressions.size(), 2u);
    // Without the scheme's file the library's is read.
    fs::remove(demo_.schemeDir() + "DEMO.rst");
    EXPECT_TRUE(init().empty());
    EXPECT_EQ(window_.textDescriptions().SectionTextDescription->expressions, std::vector<std::string>{"NAIM1"});
}

TEST_F(ResTextDialogTest, TheCheckFillsTheSampleAndRefusesWhatDoesNotParse)
{
    init();
    TfrmCResText dialog(window_);
    // Prepare fills the tree without the modal loop of Execute.
    dialog.Prepare();
    QTreeWidgetItem* sections = node(dialog, "Участки");
    ASSERT_NE(sections, nullptr);
    // Bold marks nodes with a description; the "Объекты" group has none.
    EXPECT_TRUE(sections->font(0).bold());
    EXPECT_FALSE(node(dialog, "Объекты")->font(0).bold());
    ASSERT_NE(node(dialog, "Здания"), nullptr);
    // The section's record is the table's current one.
    ASSERT_TRUE(section_->SeekRecord(demo_.shape(), &demo_.table("uch")));
    demo_.table("uch").unlock();
    dialog.trvPrimitives->setCurrentItem(sections);
    // Choosing the node loads its two built-in lines and runs the check that fills the sample.
    EXPECT_EQ(dialog.memoResText->toPlainText().split('\n').size(), 2);
    EXPECT_EQ(dialog.pboxSample->lines, (QStringList{"600/ 273", "600/ 273"}));

    struct Case {
        const char* memo;
        QStringList sample;
        const char* message; // none: passes
    };
    // Each case yields exactly one message: its error, or the success text when every line passes.
    // A failing line adds no sample line, an empty value shows as "_____", and blank lines are
    // skipped, so four memo lines give two samples.
    const Case cases[] = {
        {"F_DLINA", {}, "Тип выражения: F_DLINA  должен быть символьным"},
        {"STR(F_DLINA)", {"600"}, nullptr},
        {"F_NAIM_D", {"_____"}, nullptr},
        {"F_DLINA +", {}, "Ошибка в выражении: F_DLINA +"},
        {"NAIM1\n\n  \nNAIM2", {"Котельная", "ТК-1"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memo);
        // The previous case's messages are cleared so each case counts only its own.
        ui_.clear();
        dialog.memoResText->setPlainText(QString::fromUtf8(c.memo));
        dialog.btnCheckClick();
        EXPECT_EQ(dialog.pboxSample->lines, c.sample);
        ASSERT_EQ(ui_.shown().size(), 1u);
        EXPECT_EQ(ui_.shown()[0].caption, "Проверка выражений");
        EXPECT_EQ(ui_.shown()[0].text, c.message ? c.message : "Выражения для <Участки> составлены верно.");
    }
    // A node that does not pass cannot be left.
    dialog.memoResText->setPlainText("F_DLINA");
    ui_.clear();
    // nodeChanged reverts the move to "Здания", and the failing check shows one message.
    dialog.trvPrimitives->setCurrentItem(node(dialog, "Здания"));
    EXPECT_EQ(dialog.trvPrimitives->currentItem(), sections);
    EXPECT_EQ(ui_.shown().size(), 1u);
    // Nor can the dialog save it.
    dialog.btnSaveClick(false);
    // Saving returned before writing, so no scheme file exists.
    EXPECT_FALSE(fs::exists(demo_.schemeDir() + "DEMO.rst"));
}

TEST_F(ResTextDialogTest, SavingWritesBothFilesAndTheCaptionsShowTheValues)
{
    init();
    // The netcalc run fills PRESS_F, whose value the node caption must show.
    demo_.calculate();
    demo_.shape().UpdateCaptions();
    const std::string head = demo_.readBack("tk", node_->entityId())["PRESS_F"];
    ASSERT_FALSE(head.empty());

    bool shown = false;
    // The zero timer runs inside the dialog's modal loop, where the dialog is the active modal
    // widget. The flag shown proves it ran, since an ASSERT here only leaves the lambda.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TfrmCResText*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = true;
        // The node "ТК-1" is drawn with the symbol of a thermal chamber node (symbol 4).
        QTreeWidgetItem* nodes = dialog->trvPrimitives->topLevelItem(0)->child(4);
        dialog->trvPrimitives->setCurrentItem(nodes);
        // The blank third line is dropped on saving, leaving two expressions.
        dialog->memoResText->setPlainText("NAIM\n\"H=\"+STR(PRESS_F,6,1)\n   ");
        ASSERT_TRUE(dialog->grab().save(QString::fromStdString(testing::TestOutputPath("result-text-dialog.png"))));
        // Saving as template writes both files and closes the dialog, ending ShowResTextDialog.
        dialog->btnSaveClick(true);
    });
    ShowResTextDialog(window_);
    ASSERT_TRUE(shown);
    // One save marks and repaints the scheme once each.
    EXPECT_EQ(window_.changed, 1);
    EXPECT_EQ(window_.repainted, 1);

    const std::string scheme = schemeFileBytes(demo_.schemeDir() + "DEMO.rst");
    // Scheme and template files are written from the same descriptions, so their bytes match.
    EXPECT_EQ(schemeFileBytes(window_.programDir() + "HEAT.rst"), scheme);
    EXPECT_EQ(window_.textDescriptions().ObjectTextDescriptions[4]->expressions,
              (std::vector<std::string>{"NAIM", "\"H=\"+STR(PRESS_F,6,1)"}));
    // Read back and written again: the same bytes.
    ResTextDescriptions again;
    // Reading the file into fresh descriptions and encoding them again must give the same bytes.
    BuildHeatDescriptions(again, demo_.objectSymbolNames, demo_.constructionSymbolNames);
    ASSERT_TRUE(ReadResTextFile(again, kHeatLibrary, demo_.schemeDir() + "DEMO.rst"));
    EXPECT_EQ(EncodeResTextFile(again), scheme);

    // The node's caption shows its head as netcalc wrote it.
    // STR(PRESS_F,6,1): one decimal, right-aligned in six places.
    const std::string headText = formatNumber(testing::numberOf(head), NumberFormat::Fixed, 1);
    // Pads to six places: a head of 25.3 gives "25.3" and two spaces, so the line is "H=  25.3";
    // longer texts get no padding.
    const std::string expected = "H=" + std::string(headText.size() < 6 ? 6 - headText.size() : 0, ' ') + headText;
    EXPECT_EQ(captionLines(*node_), (std::vector<std::string>{"ТК-1", expected}));
    // Saving leaves the section caption unchanged.
    EXPECT_EQ(captionLines(*section_), (std::vector<std::string>{"600/ 273", "600/ 273"}));

    // Paints the scheme with its new captions into an image saved beside the test output.
    model::ImageCanvas canvas(demo_.viewWidth(), demo_.viewHeight());
    canvas.image().fill(Qt::white);
    demo_.shape().Paint(canvas);
    ASSERT_TRUE(canvas.image().save(QString::fromStdString(testing::TestOutputPath("result-text-captions.png"))));
}

} // namespace
} // namespace tevra::cards
