// The mixing pump station card on a record added to the demo network's ctp table: labels and
// limit, the groups enabled by their installed count, the group check at close, and the pump
// picked in the pump picker read back by python3-dbfread.
#include "editor/cards/ctp/CardCTP.h"
#include "editor/cards/graph/GraphPickers.h"
#include "editor/cards/testsupport/DemoCardTest.h"
#include "editor/cards/testsupport/CardTestTables.h"
#include "editor/cards/testsupport/TestCardHost.h"
#include "editor/model/core/EntityKinds.h"
#include "editor/model/core/Colors.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Object.h"
#include "gui/ui/QtUiServices.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/testsupport/ReadWholeFile.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace tevra::cards {
namespace {

namespace fs = std::filesystem;
using testing::Oem;

// The ctp table of the scheme at prefix, keyed as object name, dot, field name, e.g.
// "ЦТП-1.X3_KOL_R".
std::map<std::string, std::string> readStations(const fs::path& prefix)
{
    return testing::ReadObjects(prefix, "ctp");
}

class CtpCardTest : public testing::ObjectCardTest<TfrmCardCTP> {
protected:
    // Every test works on the ctp object 333, named ЦТП-1 with elevation 124.
    CtpCardTest() : ObjectCardTest({"ctp", 333, {{"NAIM", "ЦТП-1"}, {"GEO_OTM", "124"}}}) {}
};

TEST_F(CtpCardTest, OpensWithLabelsLimitAndGroupsFollowingTheirCounts)
{
    // Only group 2 gets pumps: two installed, one running.
    addObjectRecord({{"X2_KOL", "2"}, {"X2_KOL_R", "1"}});
    auto card = openCard();
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_EQ(card->windowTitle(), "Смесительные насосы");
    EXPECT_EQ(card->DBEdit2->text(), "ЦТП-1");
    Field& elevation = card->ctpTable.fieldByName("GEO_OTM");
    // These limits come from the configured "Gotm" entry read in LoadData.
    EXPECT_EQ(elevation.minValue(), -100);
    EXPECT_EQ(elevation.maxValue(), 3000);
    EXPECT_EQ(card->ctpTable.fieldByName("X3_KOL").displayLabel(), "Количество установленных насосов  3 группы");
    EXPECT_EQ(card->ctpTable.fieldByName("X3_KOL_R").displayLabel(), "Количество работающих насосов 3 группы");
    // Only group 2 has pumps installed, and its running count may reach 2.
    const std::array<bool, 3> expected = {false, true, false};
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index + 1);
        EXPECT_EQ(card->pumpNames[index]->isEnabled(), expected[index]);
        EXPECT_EQ(card->runningEdits[index]->isEnabled(), expected[index]);
        EXPECT_EQ(card->groupCaptions[index]->isEnabled(), expected[index]);
    }
    // The running count of group 2 may not exceed its installed count of 2.
    EXPECT_EQ(card->ctpTable.fieldByName("X2_KOL_R").maxValue(), 2);
    // Typing an installed count enables group 1's pump name at once, without reopening the card.
    type(card->installedEdits[0], "1");
    EXPECT_TRUE(card->pumpNames[0]->isEnabled());
    ASSERT_TRUE(card->grab().save(QString::fromStdString(testing::TestOutputPath("mixing-station-card.png"))));
}

TEST_F(CtpCardTest, AnIncompleteGroupKeepsTheCardOpen)
{
    // Group 1 complete with pump, counts and two points of its characteristic; each case changes
    // one value.
    const std::map<std::string, std::string> complete = {
        {"NAS_NAIM1", "СЭ 160-50"}, {"X1_KOL", "2"}, {"X1_KOL_R", "1"}, {"X1_G1", "100"}, {"X1_H1", "56"},
        {"X1_G2", "200"},           {"X1_H2", "44"}};
    struct Case {
        const char* name;
        std::map<std::string, std::string> changes;
        const char* caption; // none: the card closes
    };
    // A missing head fails group 1, an installed count with no pump fails group 3, and clearing a
    // value of group 2 blocks nothing while none of its pumps is installed.
    const Case cases[] = {
        {"complete", {}, nullptr},
        {"group 1 without its second head", {{"X1_H2", ""}}, "1 группа насосов"},
        {"group 3 installed without a pump", {{"X3_KOL", "1"}}, "3 группа насосов"},
        {"group 2 empty with nothing installed", {{"X2_H1", ""}}, nullptr},
    };
    // Each case opens a fresh record with its own id so the cases share no data.
    long long id = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> values = complete;
        for (const auto& [name, value] : c.changes)
            values[name] = value;
        auto card = openCardOnNewRecord(values, id++);
        // The message shown on the close attempt, if any; none means the card closed.
        const std::optional<ShownMessage> shown = tryClose(*card);
        ASSERT_EQ(shown.has_value(), c.caption != nullptr);
        if (c.caption) {
            EXPECT_EQ(shown->caption, c.caption);
        }
    }
}

// The real message boxes, as the program shows them: each one that comes up is read and closed
// with OK. A box takes the focus from the control that failed, as it does for the user.
class RealBoxes {
public:
    // Every 20 ms any visible message box is read and accepted, so the modal boxes of the real UI
    // services do not block the test.
    RealBoxes()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (box != nullptr && box->isVisible()) {
                    texts.push_back(box->text().toStdString());
                    box->accept();
                }
            }
        });
        timer_.start(20);
    }
    std::vector<std::string> texts;

private:
    QtUiServices ui_;
    // Declared after ui_, so ui_ is already built when scope_ is built from it.
    ScopedUiServices scope_{ui_};
    QTimer timer_;
};

TEST_F(CtpCardTest, ARefusedNumberIsReportedOnceWhenTheCardIsLeftWithEscape)
{
    addObjectRecord({});
    auto card = openCard();
    // The card must be the active window so the click gives the edit real focus and a box can take
    // it away as it would from the user.
    card->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(card.get()));
    RealBoxes boxes;
    QLineEdit* elevation = card->DBEdit1;
    QTest::mouseClick(elevation, Qt::LeftButton);
    ASSERT_TRUE(elevation->hasFocus());
    // Ctrl+A selects the stored 124 so that "abc" replaces it.
    QTest::keyClick(elevation, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(elevation, QStringLiteral("abc"));
    // Escape leaves the card with the refused text still typed; the focus loss, the post and the
    // close must together report it only once.
    QTest::keyClick(elevation, Qt::Key_Escape);
    QApplication::processEvents();
    const std::vector<std::string> expected = {"'abc' не является правильным числом"};
    EXPECT_EQ(boxes.texts, expected);
    // The card stays open with the stored value, ready to be corrected or left again.
    EXPECT_EQ(elevation->text(), "124");
    // Closing a card still open must not bring the message back.
    if (card->isVisible()) {
        card->close();
        QApplication::processEvents();
    }
    EXPECT_EQ(boxes.texts, expected);
}

TEST_F(CtpCardTest, APickedPumpFillsItsGroup)
{
    // Group 3 has a pump installed, so its pump name can be clicked.
    addObjectRecord({{"X3_KOL", "1"}});
    auto card = openCard();
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<TfrmGraphN*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        shown = true;
        // Picks the last group offered in the picker, then closes it.
        picker->cmbNaim_Gr->choose(picker->cmbNaim_Gr->count() - 1);
        picker->close();
    });
    card->DBEdit3Click(3);
    EXPECT_TRUE(shown);
    // The pick has been taken into the record, and pumpChoice keeps no chosen record afterwards.
    EXPECT_EQ(card->pumpChoice.ChosenRecord, nullptr);
    type(card->runningEdits[2], "1");
    card->close();
    EXPECT_TRUE(ui_.shown().empty());
    // The catalogue's last pump, read independently.
    auto catalogue = testing::OpenTable(testing::ProductDir() + "nasosy.dbf");
    EXPECT_EQ(catalogue->bottom(), tevra::dbf::ErrorCode::Ok);
    std::map<std::string, std::string> stored = readStations(dir_.path() / "DEMO");
    // The stored name is converted with Oem, padded with spaces and cut to 10 characters to
    // compare with the catalogue's NAIM text.
    EXPECT_EQ(Oem(stored["ЦТП-1.NAS_NAIM3"] + "          ").substr(0, 10),
              catalogue->field_text(catalogue->field_index("NAIM")));
    // Each record field is paired with the catalogue field its value must match.
    testing::ExpectLastCatalogueNumbers(stored, "ЦТП-1", "nasosy",
                                        {{"DK3", "DK"},
                                         {"X3_G1", "G1"},
                                         {"X3_H1", "H1"},
                                         {"X3_G2", "G2"},
                                         {"X3_H2", "H2"},
                                         {"KAVIT_3", "KAVIT_ZAP"},
                                         {"W_PRESS_3", "W_PRESS"}});
    EXPECT_EQ(stored["ЦТП-1.X3_KOL_R"], "1");
}

} // namespace
} // namespace tevra::cards
