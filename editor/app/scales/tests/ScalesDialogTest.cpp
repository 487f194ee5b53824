// The grid dialog: its form, the handlers that keep the working record in step with the
// controls, and the OK and cancel paths.
#include "editor/app/scales/ScalesDialog.h"

#include "editor/model/editing/FixedViewHost.h"
#include "editor/model/document/Shape.h"
#include "tools/testsupport/TestApplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace tevra::app {
namespace {

using model::DScaleParams;

// Records every scale change as a (before, after) pair and counts each applyScale call. Tests use
// it to check that OK leaves one record and one apply, and that cancel leaves neither.
class RecordingHost : public model::FixedViewHost {
public:
    RecordingHost() : FixedViewHost(800, 600) {}
    void addScaleChange(const DScaleParams& before, const DScaleParams& after) override
    {
        changes.push_back({before, after});
    }
    void applyScale() override { ++applied; }
    std::vector<std::pair<DScaleParams, DScaleParams>> changes;
    int applied = 0;
};

// The members are destroyed in reverse order: the dialog first, then the document, then the host.
// The document is created over `host`, so the host must outlive it.
class ScalesDialogTest : public ::testing::Test {
protected:
    // A QApplication must exist before any widget is built, and the dialog member is a widget.
    static void SetUpTestSuite() { tevra::testing::ensureApplication<QApplication>(); }
    void SetUp() override
    {
        // 1024 x 768 pixels at 4 pixels per millimetre.
        document = model::DShape::Create(host, {1024, 768, 256.0, 192.0}, {}, model::builtInShapeColors(0));
    }
    RecordingHost host;
    std::unique_ptr<model::DShape> document;
    // Built without a parent for each test. Execute is then called with a runner lambda instead of
    // showing the dialog modally.
    TfrmScales dialog;
};

// The suite's set-up in a program whose earlier tests made the application: it keeps that one
// (a second would take over the first's process-wide state).
class ScalesDialogSuiteSetUp : public ScalesDialogTest {
public:
    using ScalesDialogTest::SetUpTestSuite;
};

// The derived class only re-exports the protected static set-up, so it can be called outside a
// fixture. The application pointer must be the same before and after.
TEST(ScalesDialogApplication, SetUpKeepsTheApplicationThatIsThere)
{
    tevra::testing::ensureApplication<QApplication>();
    QCoreApplication* const earlier = QApplication::instance();
    ScalesDialogSuiteSetUp::SetUpTestSuite();
    EXPECT_EQ(QApplication::instance(), earlier);
}

// The form as the constructor leaves it, before Execute loads any document.
TEST_F(ScalesDialogTest, FormHasItsCaptionScaleListAndRange)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Сетка"));
    EXPECT_EQ(dialog.sbApproximation()->minimum(), 1);
    EXPECT_EQ(dialog.sbApproximation()->maximum(), 1000000);
    ASSERT_EQ(dialog.cmbScales()->count(), 12);
    EXPECT_EQ(dialog.cmbScales()->itemText(5), QStringLiteral("1: 2000"));
    EXPECT_EQ(dialog.cmbScales()->maxVisibleItems(), 13);
    // Align-to-grid starts disabled on a freshly built form.
    EXPECT_FALSE(dialog.alignToGrid()->isEnabled());
    EXPECT_EQ(dialog.cbShowGrid()->text(), QStringLiteral("Показывать сетку"));
    EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("Отмена"));
}

// The runner lambda stands in for the modal loop: it inspects and drives the controls, and its
// false return takes the cancel path.
TEST_F(ScalesDialogTest, LoadsTheDocumentAndChoosingAScaleMovesTheScrollBar)
{
    bool checked = false;
    dialog.Execute(*document, [&](QDialog&) {
        // The document's zoom of 0.0005 (checked after cancel) shows as its denominator: 1 /
        // 0.0005 = 2000.
        EXPECT_EQ(dialog.sbApproximation()->value(), 2000);
        EXPECT_EQ(dialog.cmbScales()->currentIndex(), -1) << "no scale selected";
        // At 4 pixels per millimetre and 1:2000, a 1-pixel cell is 1 / (4 / 2000) = 500. The
        // maximums in these tests equal 128 / zoom: 128 / 0.0005 = 256000, and 128 / 0.001 =
        // 128000 in the bounds test.
        EXPECT_EQ(dialog.spdXSize()->value(), 500);
        EXPECT_EQ(dialog.spdXSize()->toolTip(), QStringLiteral("Минимальный размер 500, максимальный размер 256000"));

        // Index 9 is "1: 25000". Setting it fires the combo handler, which moves the scroll bar,
        // updates the label and sets the working zoom.
        dialog.cmbScales()->setCurrentIndex(9);
        EXPECT_EQ(dialog.sbApproximation()->value(), 25000) << "not 24999";
        EXPECT_EQ(dialog.lblApproximation()->text(), QStringLiteral("1: 25000"));
        EXPECT_DOUBLE_EQ(dialog.WorkScale().Zoom, 1.0 / 25000);
        // Without the grid: the smallest step for a 1-pixel cell, round(1 / 0.00016) = 6250.
        EXPECT_EQ(dialog.spdXSize()->minimum(), 6250);
        EXPECT_EQ(dialog.spdXSize()->value(), 6250);

        // Showing the grid raises the smallest step to a 5-pixel cell: round(5 / 0.00016) = 31250.
        dialog.cbShowGrid()->setChecked(true);
        // Ticking the box writes GridShown into the working record and recomputes the limits. The
        // spin value is pulled up to the new minimum.
        EXPECT_EQ(dialog.WorkScale().GridShown, 1);
        EXPECT_EQ(dialog.spdXSize()->minimum(), 31250);
        EXPECT_EQ(dialog.spdXSize()->value(), 31250);
        checked = true;
        return false; // cancel
    });
    EXPECT_TRUE(checked);
    // Cancel leaves the document's own record and the host untouched.
    EXPECT_DOUBLE_EQ(document->view().scale().Zoom, 0.0005) << "cancel changes nothing";
    EXPECT_TRUE(host.changes.empty());
    EXPECT_EQ(host.applied, 0);
}

TEST_F(ScalesDialogTest, OkRecordsTheChangeAndGivesTheDocumentTheNewRecord)
{
    const DScaleParams before = document->view().scale();
    const bool accepted = dialog.Execute(*document, [&](QDialog&) {
        // Index 4 gives zoom 0.001, as checked in the recorded change below.
        dialog.cmbScales()->setCurrentIndex(4); // 1: 1000
        dialog.cbShowGrid()->setChecked(true);
        // Both values lie inside the 1:1000-with-grid range, so they reach the record unclamped.
        dialog.spdXSize()->setValue(5000);
        dialog.spdYSize()->setValue(2500);
        return true;
    });
    ASSERT_TRUE(accepted);
    // One OK makes exactly one history record, whose before half still holds the old zoom.
    ASSERT_EQ(host.changes.size(), 1u);
    EXPECT_DOUBLE_EQ(host.changes[0].first.Zoom, before.Zoom);
    EXPECT_DOUBLE_EQ(host.changes[0].second.Zoom, 0.001);
    EXPECT_EQ(host.applied, 1);
    const DScaleParams& now = document->view().scale();
    EXPECT_DOUBLE_EQ(now.Zoom, 0.001);
    // The requested values are stored alongside the shown ones.
    EXPECT_EQ(now.GridRequested, 1);
    EXPECT_EQ(now.GridShown, 1);
    EXPECT_EQ(now.RequestedStepX, 5000);
    EXPECT_EQ(now.StepX, 5000);
    EXPECT_EQ(now.StepY, 2500);
    // Index 4 was chosen, yet the record keeps the document's ScaleIndex of 5.
    EXPECT_EQ(now.ScaleIndex, 5) << "the dialog leaves the scale index alone";
}

TEST_F(ScalesDialogTest, SpinEditsOnlyAcceptValuesBetweenTheirBounds)
{
    dialog.Execute(*document, [&](QDialog&) {
        dialog.cmbScales()->setCurrentIndex(4);
        // The 5-pixel grid cell at 1:1000 gives a minimum of 5 / (4 / 1000) = 1250.
        dialog.cbShowGrid()->setChecked(true); // 1:1000 with grid: 1250 .. 128000 on x
        dialog.spdXSize()->setValue(999999);
        // The spin clamps an out-of-range value to its maximum or minimum. The change handler then
        // writes the clamped value, not the typed one, into StepX.
        EXPECT_EQ(dialog.spdXSize()->value(), 128000);
        dialog.spdXSize()->setValue(10);
        EXPECT_EQ(dialog.spdXSize()->value(), 1250);
        EXPECT_EQ(dialog.WorkScale().StepX, 1250);
        return false;
    });
}

} // namespace
} // namespace tevra::app
