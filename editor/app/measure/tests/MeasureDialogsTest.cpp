// The section length, building area and rename dialogs on real tables made from the product
// schema: the value lands in the entity's own record even when the table stands on another one,
// a missing record refuses the transfer, typed numbers with a comma are refused, and names are
// checked for uniqueness with trailing blanks.
#include "editor/app/measure/MeasureDialogs.h"
#include "editor/app/measure/NameDialog.h"
#include "editor/app/measure/RecordTransfer.h"

#include "editor/app/main/tests/AppTestSupport.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/model/objects/Construction.h"
#include "editor/model/objects/Pipe.h"
#include "product/schemalib/schema.h"
#include "product/tablewriter/schema_table.h"

#include <QLineEdit>
#include <QPushButton>

namespace tevra::app {
namespace {

using namespace tevra::model;

void savePicture(QWidget& dialog, const char* name)
{
    // Sizing the dialog to its layout before grabbing makes the saved picture show every control
    // at its natural size; the function only records an image and checks nothing.
    dialog.adjustSize();
    dialog.grab().toImage().save(testing::testOutputPath(QStringLiteral("dialog_%1.png").arg(QString::fromUtf8(name))));
}

// Each test gets its own scheme window holding one section and one building, plus a section table
// and a building table whose records carry this scheme's identifier.
class MeasureDialogsTest : public testing::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // With false the scheme starts with no entities, so the section and the building added
        // below are the only ones in it.
        editor = addSchemeWindow(false);
        DShape& shape = editor->Shape();
        // A section 30 m + 40 m long (a 3-4-5 triangle's legs).
        pipe = &testing::addPolyline<DPipe>(
            shape, testing::polylineParams(kKindPipe, {{0, 0}, {30000, 0}, {30000, 40000}}, 0xFF));
        // A rectangle 12.5 m by 8 m, whose 100 m² the area test expects to see in the dialog.
        building = &testing::addPolyline<DConstruction>(
            shape, testing::polylineParams(kKindConstruction, {{0, 0}, {12500, 0}, {12500, 8000}, {0, 8000}}, 0xFF));
        // The section's own record is the second of three: record 1 holds id+1, record 2 holds id
        // and record 3 holds id+2, so going to record 3 parks the table on a neighbour's record.
        uch = makeTable("uch", {pipe->entityId() + 1, pipe->entityId(), pipe->entityId() + 2});
        bui = makeTable("bui", {building->entityId()});
    }
    std::unique_ptr<dbf::Table> makeTable(const char* name, const std::vector<int64_t>& ids)
    {
        // The layout comes from the built-in schema, so fields such as F_DLINA keep the product's
        // width and decimals; the one-decimal results below depend on that.
        const schema::Table& layout = *schema::Schema::builtin().find(name);
        auto table = product::create_table(layout, (dir.path() / (std::string("s1") + name)).string());
        for (int64_t id : ids)
            product::append_record(
                *table, layout,
                {{"SHAPEID", std::to_string(editor->Shape().GetShapeID())}, {"ENTITYID", std::to_string(id)}}, false,
                "row");
        return table;
    }
    // The field of the record with the identifier, read again from the table.
    std::string fieldOf(dbf::Table& table, int64_t id, const char* field)
    {
        // A failed seek is reported without stopping the test, and the field is then read from
        // wherever the table stands; each call seeks again, so earlier reads do not move later
        // ones.
        EXPECT_EQ(table.select_tag("entityID"), tevra::dbf::ErrorCode::Ok);
        EXPECT_EQ(table.seek(std::to_string(id)), dbf::SeekResult::Found);
        return storage::TrimmedField(table, field);
    }
    TfrmEdMain* editor = nullptr;
    DPipe* pipe = nullptr;
    DConstruction* building = nullptr;
    std::unique_ptr<dbf::Table> uch;
    std::unique_ptr<dbf::Table> bui;
};

// Millimetres become metres with trailing zeros dropped: 12500 gives "12.5", 1 gives "0.001", and
// 0 stays "0" rather than an empty string.
TEST_F(MeasureDialogsTest, MetresInTheShortestForm)
{
    const std::pair<int64_t, const char*> cases[] = {
        {70000, "70"}, {12500, "12.5"}, {1, "0.001"}, {123456, "123.456"}, {0, "0"}};
    for (const auto& [mm, text] : cases)
        EXPECT_EQ(MetresText(mm), text);
}

// The runner acts as the user and makes four entries in one showing: a comma and a negative number
// are each refused with a message, and the two valid entries are written without one, which is why
// exactly two messages are expected.
TEST_F(MeasureDialogsTest, LengthGoesToTheSectionsOwnRecordWhereverTheTableStands)
{
    EXPECT_EQ(uch->go(3), tevra::dbf::ErrorCode::Ok); // the table stands on another section's record
    bool repainted = false;
    ShowSectionLengthDialog(
        nullptr, editor->Shape(), *pipe, uch.get(), [&] { repainted = true; },
        [&](QDialog& d) {
            auto& dialog = static_cast<TfrmGetLength&>(d);
            // The drawn length is the sum of the segments: 30000 + 40000 mm, shown as 70.
            EXPECT_EQ(dialog.edLength()->text(), QStringLiteral("70")) << "the drawn length in metres";
            EXPECT_TRUE(dialog.windowTitle().startsWith(QStringLiteral("Участок - [")));
            dialog.edLength()->setText(QStringLiteral("71,5"));
            dialog.btnForward()->click();
            dialog.edLength()->setText(QStringLiteral("-3"));
            dialog.btnForward()->click();
            dialog.edLength()->setText(QStringLiteral("71.55"));
            dialog.btnForward()->click();
            dialog.edLength()->setText(QStringLiteral("12.25"));
            dialog.btnBackward()->click();
            EXPECT_FALSE(dialog.isHidden() && dialog.result() == QDialog::Accepted)
                << "forward and backward keep it open";
            // Returning false tells the caller that the dialog was not accepted, as if the user
            // had closed it.
            return false;
        });
    ASSERT_EQ(ui.shown().size(), 2u);
    EXPECT_EQ(ui.shown()[0].text, "Не корректно введена длина") << "a comma is not the decimal mark";
    EXPECT_EQ(ui.shown()[1].text, "Длина должна быть больше нуля");
    EXPECT_EQ(fieldOf(*uch, pipe->entityId(), "F_DLINA"), "71.5") << "cut to the field's one decimal";
    EXPECT_EQ(fieldOf(*uch, pipe->entityId(), "B_DLINA"), "12.2");
    EXPECT_EQ(fieldOf(*uch, pipe->entityId() + 2, "F_DLINA"), "") << "the record the table stood on is untouched";
    EXPECT_EQ(fieldOf(*uch, pipe->entityId() + 1, "F_DLINA"), "");
    (void)repainted;
}

// One valid entry on the both button fills the forward and backward fields and accepts the dialog;
// 8 is stored padded to the field's decimal as "8.0".
TEST_F(MeasureDialogsTest, BothWritesBothAndCloses)
{
    bool accepted = false;
    // An empty callback stands in for the repaint, which this test does not observe.
    ShowSectionLengthDialog(nullptr, editor->Shape(), *pipe, uch.get(), {}, [&](QDialog& d) {
        auto& dialog = static_cast<TfrmGetLength&>(d);
        savePicture(dialog, "section_length");
        dialog.edLength()->setText(QStringLiteral("8"));
        dialog.btnBoth()->click();
        accepted = dialog.result() == QDialog::Accepted;
        return accepted;
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(fieldOf(*uch, pipe->entityId(), "F_DLINA"), "8.0");
    EXPECT_EQ(fieldOf(*uch, pipe->entityId(), "B_DLINA"), "8.0");
}

TEST_F(MeasureDialogsTest, MissingRecordOrTableRefusesTheTransfer)
{
    auto stranger = makeTable("uch", {pipe->entityId() + 7});
    // The cast gives the initializer list a single element type; the two cases are a table that
    // lacks the section's record and no table at all.
    for (dbf::Table* table : {stranger.get(), static_cast<dbf::Table*>(nullptr)}) {
        ui.clear();
        // Starting from true makes the check below fail unless the click really left the dialog
        // unaccepted.
        bool accepted = true;
        ShowSectionLengthDialog(nullptr, editor->Shape(), *pipe, table, {}, [&](QDialog& d) {
            auto& dialog = static_cast<TfrmGetLength&>(d);
            dialog.edLength()->setText(QStringLiteral("8"));
            dialog.btnBoth()->click();
            accepted = dialog.result() == QDialog::Accepted;
            return accepted;
        });
        EXPECT_FALSE(accepted);
        ASSERT_EQ(ui.shown().size(), 1u);
        EXPECT_EQ(ui.shown()[0].text, kRecordMissingText);
    }
    // The stranger table has a single record; going back to it shows that the refused transfer
    // wrote nothing there either.
    EXPECT_EQ(stranger->go(1), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(storage::TrimmedField(*stranger, "F_DLINA"), "") << "nothing written to the record it stood on";
}

// The save button checks a positive value before the text's form: 0 is refused as not greater than
// zero, "abc" as badly formed, and only 99.5 reaches S_SUM.
TEST_F(MeasureDialogsTest, AreaGoesToTheBuildingsFloorArea)
{
    ShowBuildingAreaDialog(nullptr, editor->Shape(), *building, bui.get(), {}, [&](QDialog& d) {
        auto& dialog = static_cast<TfrmGetArea&>(d);
        savePicture(dialog, "building_area");
        // 12.5 × 8 = 100, shown with three decimals.
        EXPECT_EQ(dialog.edArea()->text(), QStringLiteral("100.000")) << "12.5 m × 8 m";
        dialog.edArea()->setText(QStringLiteral("0"));
        dialog.btnSave()->click();
        dialog.edArea()->setText(QStringLiteral("abc"));
        dialog.btnSave()->click();
        dialog.edArea()->setText(QStringLiteral("99.5"));
        dialog.btnSave()->click();
        return dialog.result() == QDialog::Accepted;
    });
    ASSERT_EQ(ui.shown().size(), 2u);
    EXPECT_EQ(ui.shown()[0].text, "Площадь должна быть больше нуля");
    EXPECT_EQ(ui.shown()[1].text, "Не корректно введена площадь");
    EXPECT_EQ(fieldOf(*bui, building->entityId(), "S_SUM"), "99.5");
}

TEST_F(MeasureDialogsTest, RenameChecksUniquenessAndOnlyIfChanged)
{
    const schema::Table& layout = *schema::Schema::builtin().find("entity");
    auto entities = product::create_table(layout, (dir.path() / "s1").string());
    // ENTITIES holds the kind that the uniqueness check compares: 6 for another building's name
    // and 3 for an object's.
    product::append_record(*entities, layout, {{"ENTITYID", "5"}, {"ENTITIES", "6"}, {"ADD1", "Дом-1"}}, false, "row");
    product::append_record(*entities, layout, {{"ENTITYID", "6"}, {"ENTITIES", "3"}, {"ADD1", "Дом-2"}}, false, "row");
    // One dialog instance serves all four runs, so each Execute must load its own state.
    TfrmChangeNaim dialog;
    EXPECT_EQ(dialog.edNaim()->maxLength(), 10);
    dialog.edNaim()->setText(QStringLiteral("Дом-7"));
    savePicture(dialog, "rename");
    // The runner tries the texts in order, pressing OK after each one, and stops at the first that
    // closes the dialog accepted; if every text is refused it reports the dialog as not accepted.
    auto typeAndPress = [&](std::vector<QString> texts) {
        return [texts](QDialog& d) {
            auto& form = static_cast<TfrmChangeNaim&>(d);
            for (const QString& text : texts) {
                form.edNaim()->setText(text);
                form.btnOK()->click();
                if (form.result() == QDialog::Accepted)
                    return true;
            }
            return false;
        };
    };
    // "Дом-1" belongs to another building (kind 6): refused; "Дом-2" is an object's name (kind 3):
    // free for a building.
    std::string name = "Дом-7";
    EXPECT_TRUE(dialog.Execute(building, entities.get(), false, name, typeAndPress({"Дом-1", "Дом-2"})));
    EXPECT_EQ(name, "Дом-2");
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].caption, "Проверка наименования");
    EXPECT_EQ(ui.shown()[0].text, "Неуникальное наименование");

    // The previous run wrote "Дом-2" into name, so it is reset before the next case.
    name = "Дом-7";
    // A name that differs only by trailing blanks counts as unchanged: Execute returns false and
    // leaves name as it was.
    EXPECT_FALSE(dialog.Execute(building, entities.get(), true, name, typeAndPress({"Дом-7  "})))
        << "only trailing blanks added";
    EXPECT_EQ(name, "Дом-7");
    // The 11-character entry is cut to the field's 10 characters, which differ from the old name
    // and are accepted.
    EXPECT_TRUE(dialog.Execute(building, entities.get(), true, name, typeAndPress({"Дом-1234567"})));
    EXPECT_EQ(name, "Дом-123456") << "10 characters at most";
    // A runner that presses nothing and returns false makes Execute return false.
    EXPECT_FALSE(dialog.Execute(building, entities.get(), false, name, [](QDialog&) { return false; })) << "cancel";
}

} // namespace
} // namespace tevra::app
