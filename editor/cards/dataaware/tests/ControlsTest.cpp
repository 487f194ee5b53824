// The data-aware controls on real tables: typing into an edit, a drop-down list, a lookup list
// whose list cursor follows the value, and a page control whose change can be refused.
#include "editor/cards/dataaware/DBComboBox.h"
#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/dataaware/DBLookupComboBox.h"
#include "editor/cards/dataaware/DBLookupList.h"
#include "editor/cards/dataaware/DBPageControl.h"
#include "editor/cards/dataaware/FieldText.h"
#include "editor/cards/dataaware/LookupColumns.h"
#include "editor/cards/dataaware/TableDataSet.h"
#include "editor/cards/testsupport/CardTestTables.h"
#include "platform/ui/ScriptedUiServices.h"

#include <QLabel>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevra::cards {
namespace {

using testing::Oem;
using testing::Utf;

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tevra::testing::ensureApplication<QApplication>();
        testing::CopyTemplate("oid", dir_.path(), "s1");
        oid_.setDatabaseDir(dir_.path().string() + "/");
        oid_.setTableName("s1oid");
        oid_.addField("REZIM", FieldKind::String, 11);
        oid_.addField("SPOS_RAS", FieldKind::String, 3);
        oid_.addField("PROC_NORM", FieldKind::Float);
        oid_.addField("T_NV", FieldKind::Float);
        oid_.open();
    }

    std::string stored(const std::string& field) const
    {
        auto table = testing::OpenTable(dir_.path() / "s1oid.dbf");
        EXPECT_EQ(table->top(), tevra::dbf::ErrorCode::Ok);
        return table->field_text(table->field_index(field));
    }

    tevra::testing::TempDir dir_;
    ScriptedUiServices ui_;
    ScopedUiServices scope_{ui_};
    TableDataSet oid_;
    DataSource source_{&oid_};
};

TEST_F(ControlsTest, TypingIntoAnEditStartsEditingAndWritesOnEnter)
{
    DBEdit edit;
    edit.setDataSource(&source_);
    edit.setDataField("T_NV");
    EXPECT_EQ(edit.text(), "-26"); // the template's design temperature, in general format
    edit.selectAll();
    QTest::keyClicks(&edit, "-31.5");
    EXPECT_EQ(oid_.state(), DataSetState::Edit);
    EXPECT_TRUE(oid_.changedFields().empty()); // nothing written before the user is done
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(oid_.fieldByName("T_NV").asFloat(), -31.5);
    oid_.post();
    EXPECT_EQ(stored("T_NV"), " -31.5");

    // A refused value is reported with the range and the stored one comes back.
    oid_.fieldByName("T_NV").setDisplayLabel("Текущая температура наружного воздуха");
    oid_.fieldByName("T_NV").setMinValue(-50);
    oid_.fieldByName("T_NV").setMaxValue(40);
    edit.selectAll();
    QTest::keyClicks(&edit, "45");
    EXPECT_FALSE(edit.commit());
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].caption, "Текущая температура наружного воздуха");
    EXPECT_EQ(ui_.shown()[0].text, "Допустимый диапазон от -50 до 40.");
    EXPECT_EQ(edit.text(), "-31.5");
    // A decimal comma is taken as the point.
    edit.selectAll();
    QTest::keyClicks(&edit, "-7,5");
    EXPECT_TRUE(edit.commit());
    EXPECT_EQ(oid_.fieldByName("T_NV").asFloat(), -7.5);
    EXPECT_EQ(edit.text(), "-7.5");
    // Typed text the user never confirmed goes in when the data set posts.
    edit.selectAll();
    QTest::keyClicks(&edit, "-12");
    oid_.post();
    EXPECT_EQ(stored("T_NV"), " -12.0");
}

TEST_F(ControlsTest, ADropDownListWritesTheChosenText)
{
    DBComboBox combo;
    combo.setItems({"Да", "Нет"});
    combo.setDataSource(&source_);
    combo.setDataField("SPOS_RAS");
    EXPECT_EQ(combo.currentText(), "Нет"); // the template's value
    combo.choose(0);
    EXPECT_EQ(Utf(oid_.fieldByName("SPOS_RAS").asString()), "Да");
    oid_.fieldByName("SPOS_RAS").setAsString("?");
    EXPECT_EQ(combo.currentIndex(), -1); // a value that is none of the texts selects nothing
    oid_.cancel();
    EXPECT_EQ(combo.currentText(), "Нет");
}

TEST_F(ControlsTest, TheLookupListCursorMovesWithTheValue)
{
    TableDataSet modes;
    modes.setDatabaseDir(testing::ProductDir());
    modes.setTableName("rezim");
    modes.open();
    DataSource modeSource(&modes);
    DBLookupList list;
    list.setKeyField("REZIM");
    list.setListField("REZIM");
    list.setListSource(&modeSource);
    list.setDataSource(&source_);
    list.setDataField("REZIM");
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.currentItem()->text(), "Расчетный");
    EXPECT_EQ(Utf(modes.fieldByName("REZIM").asString()), "Расчетный");

    // The user picks the third row: the value is written and the list's record follows.
    list.choose(2);
    EXPECT_EQ(Utf(oid_.fieldByName("REZIM").asString()), "Наладочный");
    EXPECT_EQ(Utf(modes.fieldByName("REZIM").asString()), "Наладочный");
    EXPECT_EQ(list.currentRow(), 2);

    // Code writes the value: the row and the list's record follow too.
    oid_.fieldByName("REZIM").setAsString(Oem("Эксплуатац."));
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(Utf(modes.fieldByName("REZIM").asString()), "Эксплуатац.");
    oid_.post();
    EXPECT_EQ(Utf(stored("REZIM")), "Эксплуатац.");

    // A numeric key: the allowed heads.
    TableDataSet heads;
    heads.setDatabaseDir(testing::ProductDir());
    heads.setTableName("pressure");
    heads.open();
    DataSource headSource(&heads);
    DBLookupList headList;
    headList.setKeyField("PRESSURE");
    headList.setListSource(&headSource);
    headList.setDataSource(&source_);
    headList.setDataField("PROC_NORM");
    EXPECT_EQ(headList.currentItem()->text(), "160");
    EXPECT_EQ(heads.fieldByName("PRESSURE").asFloat(), 160);
    headList.choose(headList.count() - 1);
    EXPECT_EQ(oid_.fieldByName("PROC_NORM").asFloat(), 250);
    EXPECT_EQ(heads.fieldByName("PRESSURE").asFloat(), 250);
}

// The list, like the drop-down, has its cursor on the chosen record before the field's change
// handlers run, whether the user clicks the row or moves the current row with the keys.
TEST_F(ControlsTest, TheLookupListMovesItsCursorBeforeTheFieldHears)
{
    TableDataSet modes;
    modes.setDatabaseDir(testing::ProductDir());
    modes.setTableName("rezim");
    modes.open();
    DataSource modeSource(&modes);
    DBLookupList list;
    list.setKeyField("REZIM");
    list.setListSource(&modeSource);
    list.setDataSource(&source_);
    list.setDataField("REZIM");
    ASSERT_EQ(list.count(), 3);
    std::vector<std::string> seen;
    oid_.fieldByName("REZIM").OnChange = [&](Field&) { seen.push_back(Utf(modes.fieldByName("REZIM").asString())); };
    list.choose(2);
    list.setCurrentRow(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Наладочный", "Эксплуатац."}));
    EXPECT_EQ(Utf(oid_.fieldByName("REZIM").asString()), "Эксплуатац.");
}

// A list of two fields shows them as two columns: every row's second column starts at one
// place, right of the widest first column, with a line between them; the entry's own text is
// its first field.
TEST_F(ControlsTest, TwoListFieldsAreShownAsAlignedColumns)
{
    TableDataSet pipes;
    pipes.setDatabaseDir(testing::ProductDir());
    pipes.setTableName("diametrs");
    pipes.open();
    DataSource pipeSource(&pipes);
    DBLookupList list;
    list.setKeyField("NAIM");
    list.setListField("NAIM;DIAMETR");
    list.setListSource(&pipeSource);
    list.resize(260, 300);
    ASSERT_GT(list.count(), 3);
    QStringList first;
    for (int row = 0; row < list.count(); ++row) {
        const QStringList columns = list.item(row)->data(LookupColumnsDelegate::ColumnsRole).toStringList();
        ASSERT_EQ(columns.size(), 2) << row;
        EXPECT_EQ(list.item(row)->text(), columns[0]);
        EXPECT_FALSE(columns[1].isEmpty()) << row;
        first << columns[0];
    }
    EXPECT_EQ(list.item(0)->text(), "32х3");
    EXPECT_EQ(list.item(0)->data(LookupColumnsDelegate::ColumnsRole).toStringList()[1], "32");

    auto* columns = qobject_cast<LookupColumnsDelegate*>(list.itemDelegate());
    ASSERT_NE(columns, nullptr);
    int widest = 0;
    for (const QString& text : first)
        widest = std::max(widest, list.fontMetrics().horizontalAdvance(text));
    EXPECT_GT(columns->columnWidth(0), widest);
    EXPECT_GT(columns->columnWidth(1), 0);
    EXPECT_EQ(columns->totalWidth(), columns->columnWidth(0) + columns->columnWidth(1));

    // The line between the columns is drawn at the same place on every row shown.
    list.show();
    const QImage image = list.viewport()->grab().toImage();
    const QColor line = list.palette().color(QPalette::Mid);
    for (int row = 0; row < 3; ++row) {
        const QRect rect = list.visualItemRect(list.item(row));
        EXPECT_EQ(image.pixelColor(rect.left() + columns->columnWidth(0), rect.center().y()).rgb(), line.rgb()) << row;
    }
    // A single list field draws as before: no columns.
    DBLookupList plain;
    plain.setKeyField("NAIM");
    plain.setListSource(&pipeSource);
    EXPECT_EQ(qobject_cast<LookupColumnsDelegate*>(plain.itemDelegate()), nullptr);
}

TEST_F(ControlsTest, TheLookupDropDownMovesItsCursorBeforeTheFieldHears)
{
    TableDataSet modes;
    modes.setDatabaseDir(testing::ProductDir());
    modes.setTableName("rezim");
    modes.open();
    DataSource modeSource(&modes);
    DBLookupComboBox combo;
    combo.setKeyField("REZIM");
    combo.setListField("REZIM;REZIM");
    combo.setListSource(&modeSource);
    combo.setDataSource(&source_);
    combo.setDataField("REZIM");
    ASSERT_EQ(combo.count(), 3);
    // Two list fields: the closed box shows the first, the drop-down both as columns.
    EXPECT_EQ(combo.currentText(), "Расчетный");
    EXPECT_EQ(combo.itemData(0, LookupColumnsDelegate::ColumnsRole).toStringList(),
              (QStringList{"Расчетный", "Расчетный"}));
    // The field's handler reads the list's record: it is already the chosen one.
    std::string seen;
    oid_.fieldByName("REZIM").OnChange = [&](Field&) { seen = Utf(modes.fieldByName("REZIM").asString()); };
    ASSERT_TRUE(combo.chooseKey("Наладочный"));
    EXPECT_EQ(seen, "Наладочный");
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_FALSE(combo.chooseKey("Нет такого"));
    // Code writes a value no entry has: nothing is selected and the list's cursor stays.
    oid_.fieldByName("REZIM").setAsString(Oem("Другой"));
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(Utf(modes.fieldByName("REZIM").asString()), "Наладочный");
    oid_.post();
    EXPECT_EQ(Utf(stored("REZIM")), "Другой     ");
}

TEST_F(ControlsTest, APageChangeCanBeRefused)
{
    DBPageControl pages;
    pages.addTab(new QLabel("one"), "Первая");
    pages.addTab(new QLabel("two"), "Вторая");
    pages.resize(300, 200);
    pages.show();
    bool allow = false;
    int asked = 0;
    pages.OnChanging = [&] {
        ++asked;
        EXPECT_EQ(pages.currentIndex(), 0); // asked while the old page still shows
        EXPECT_TRUE(pages.widget(0)->isVisible());
        return allow;
    };
    QTabBar* bar = pages.findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(pages.currentIndex(), 0);
    QTest::keyClick(&pages, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages.currentIndex(), 0);
    EXPECT_EQ(asked, 2);
    allow = true;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(pages.currentIndex(), 1);
    EXPECT_EQ(asked, 3);
}

} // namespace
} // namespace tevra::cards
