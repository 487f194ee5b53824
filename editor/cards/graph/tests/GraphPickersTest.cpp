// The chart and pump pickers on their own: the chosen record and name they hand back, a catalogue
// without entries, and a catalogue that cannot be opened.
#include "editor/cards/graph/GraphPickers.h"
#include "editor/cards/dataaware/LookupColumns.h"
#include "editor/cards/testsupport/CardTestTables.h"
#include "editor/cards/testsupport/TestCardHost.h"
#include "editor/model/core/EntityKinds.h"
#include "editor/model/core/Colors.h"
#include "editor/model/editing/FixedViewHost.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Object.h"
#include "platform/ui/ScriptedUiServices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace tevra::cards {
namespace {

namespace fs = std::filesystem;
using testing::Oem;

// Each test gets its own temporary scheme directory holding a copied position table "s1pos" with
// one record for entity 42 naming the chart "105-70", and an object on a shape carrying that
// entity ID. The choice record points the picker at that table and its GRFNAIM field.
class GraphPickersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tevra::testing::ensureApplication<QApplication>();
        shape_ = model::DShape::Create(view_, {1024, 768, 256.0, 192.0}, {400000, -400000, 300000, -300000},
                                       model::builtInShapeColors(0));
        testing::CopyTemplate("pos", dir_.path(), "s1");
        auto table = testing::OpenTable(dir_.path() / "s1pos.dbf");
        // ENTITYID must match params.EntityID below: LoadData finds the card's record by the
        // entity ID turned into text.
        testing::AppendRecord(*table, {{"ENTITYID", "42"}, {"NAIM", Oem("Котельная")}, {"GRFNAIM", "105-70"}});
        model::DEntityParams params;
        params.EntityID = 42;
        params.kind = model::kKindObject;
        params.layer = static_cast<uint8_t>(model::defaultLayerOfKind(model::kKindObject));
        params.vertices = {{0, 0}};
        source_.setSymbol(1, 0.0f);
        source_.createFromParams(*shape_, params);
        // LoadData uses TableAlias as the card table's name and DataField as the field the list
        // reads and writes.
        choice_.TableAlias = "s1pos";
        choice_.DataField = "GRFNAIM";
    }

    // Members are destroyed in reverse order, so the temporary directory goes last, after the
    // tables, the shape and the scoped UI services have let go of it. scope_ is built after ui_
    // because it takes it.
    tevra::testing::TempDir dir_;
    ScriptedUiServices ui_;
    ScopedUiServices scope_{ui_};
    model::FixedViewHost view_{800, 600};
    std::unique_ptr<model::DShape> shape_;
    model::DObject source_;
    DCardChoiceParams choice_;
};

TEST_F(GraphPickersTest, TheShownChartIsChosenAndAPickedOneReplacesIt)
{
    testing::TestCardHost host(dir_.path().string() + "/", testing::ProductDir(), "s1");
    TfrmGraphT picker(host);
    // Prepare runs LoadData with the choice record as its parameter; true means the catalogue
    // opened and was not empty.
    ASSERT_TRUE(picker.Prepare(shape_.get(), &source_, &choice_));
    picker.show();
    // The record's chart is shown and counts as chosen.
    EXPECT_EQ(picker.Graph->GetValue(8), 105);
    EXPECT_EQ(picker.Graph->GetValue(6), -26);
    ASSERT_TRUE(choice_.Chosen);
    ASSERT_NE(choice_.ChosenRecord, nullptr);
    // The stored name may be padded with spaces to the field's width, so only its first six
    // characters are compared.
    EXPECT_EQ(std::get<std::string>(choice_.ChosenRecord->GetValue("NAIM_GR")).substr(0, 6), "105-70");
    EXPECT_EQ(choice_.ChosenRecord->GetValue("T_POD_RAS"), storage::FieldVariant(105.0));
    EXPECT_EQ(choice_.ChosenRecord->GetValue("T_IZL_GR"), storage::FieldVariant(-6.0));
    // choose() writes the row's name into the card's record, and the data change runs
    // sSourceDataChange, which replaces the chosen record.
    for (int row = 0; row < picker.cmbNaim_Gr->count(); ++row)
        if (picker.cmbNaim_Gr->item(row)->text().trimmed() == "140-70")
            picker.cmbNaim_Gr->choose(row);
    EXPECT_EQ(choice_.ChosenRecord->GetValue("T_POD_RAS"), storage::FieldVariant(140.0));
    EXPECT_EQ(choice_.ChosenRecord->GetValue("T_OBR_IZL"), storage::FieldVariant(43.1));
    // The chart shows the picked chart: its break point and design point.
    EXPECT_EQ(picker.Graph->GetValue(3), 1);
    EXPECT_EQ(picker.Graph->GetValue(8), 140);
    // Index 10 exists only because "140-70" is a standard name: showValues appends 70 and 140 as
    // the standard design pair at indices 9 and 10.
    EXPECT_EQ(picker.Graph->GetValue(10), 140);
    ASSERT_TRUE(picker.grab().save(QString::fromStdString(testing::TestOutputPath("chart-picker.png"))));
    picker.close();
    EXPECT_FALSE(picker.isVisible());
    // The name reaches the file only when the form closes, so it is read back from disk after
    // close().
    EXPECT_EQ(testing::StoredField(dir_.path() / "s1pos.dbf", "entityID", "42", "GRFNAIM"), "140-70");
}

// Both failures end in SilentAbort from Create, after exactly one message has been shown, and the
// choice stays unchosen because LoadData clears Chosen before it opens anything.
TEST_F(GraphPickersTest, AnEmptyOrMissingCatalogueOpensNoPicker)
{
    // A product directory whose chart catalogue has no entries, and one without the pump catalogue.
    fs::path product = dir_.path() / "product";
    fs::create_directories(product);
    {
        std::vector<dbf::FieldSpec> specs = {{"NAIM_GR", 'C', 6, 0}};
        for (const char* name : {"T_NACH_OT", "T_OBR_NACH", "T_POD_NACH", "T_IZL_GR", "T_OBR_IZL", "T_POD_IZL",
                                 "T_RAS_OT", "T_OBR_RAS", "T_POD_RAS"})
            specs.push_back({name, 'N', 6, 1});
        // The chart catalogue has every value field but no records, so LoadData stops at the
        // isEmpty check.
        ASSERT_NE(dbf::Table::create((product / "graphic_").string(), specs), nullptr);
    }
    testing::TestCardHost host(dir_.path().string() + "/", product.string() + "/", "s1");
    EXPECT_THROW(TfrmCard::Create<TfrmGraphT>(host, shape_.get(), &source_, &choice_), model::SilentAbort);
    ASSERT_EQ(ui_.shown().size(), 1u);
    // For the catalogue graphic_, the %S in the empty-catalogue text becomes "graphic_Table" and
    // not "graphic_Table" built from the table name.
    EXPECT_EQ(ui_.shown()[0].text, "graphic_Table: база данных не содержит записей");
    EXPECT_FALSE(choice_.Chosen);

    ui_.clear();
    // This product directory has no nasosy table, so opening it throws, and the exception's text
    // is what is shown.
    choice_.DataField = "NAS_NAIM1";
    EXPECT_THROW(TfrmCard::Create<TfrmGraphN>(host, shape_.get(), &source_, &choice_), model::SilentAbort);
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_NE(ui_.shown()[0].text.find("nasosy"), std::string::npos) << ui_.shown()[0].text;
    EXPECT_FALSE(choice_.Chosen);
}

// A catalogue lacking one of the values the form draws still opens its form: the entries are
// listed and the picked name is written, but the chart stays as it was and nothing counts as
// chosen, so the card copies nothing.
TEST_F(GraphPickersTest, ACatalogueLackingAValueOpensAndChoosesNothing)
{
    fs::path product = dir_.path() / "product";
    fs::create_directories(product);
    {
        std::vector<dbf::FieldSpec> specs = {{"NAIM_GR", 'C', 6, 0}};
        for (const char* name : {"T_NACH_OT", "T_OBR_NACH", "T_POD_NACH", "T_IZL_GR", "T_OBR_IZL", "T_POD_IZL",
                                 "T_RAS_OT", "T_OBR_RAS"}) // no T_POD_RAS
            specs.push_back({name, 'N', 6, 1});
        auto charts = dbf::Table::create((product / "graphic_").string(), specs);
        ASSERT_NE(charts, nullptr);
        // Only the name and T_RAS_OT are filled in. What matters is the missing T_POD_RAS field,
        // which makes sSourceDataChange return before showValues and before it marks anything
        // chosen.
        for (const char* name : {"105-70", "130-70"})
            testing::AppendRecord(*charts, {{"NAIM_GR", name}, {"T_RAS_OT", "-26"}});
        // The pump catalogue lacks W_PRESS. DeclareCatalogueNumbers declares only the fields the
        // structure holds, so the table still opens.
        auto pumps = dbf::Table::create((product / "nasosy").string(), {{"NAIM", 'C', 10, 0},
                                                                        {"DK", 'N', 5, 0},
                                                                        {"G1", 'N', 8, 1},
                                                                        {"H1", 'N', 6, 1},
                                                                        {"G2", 'N', 8, 1},
                                                                        {"H2", 'N', 6, 1},
                                                                        {"KAVIT_ZAP", 'N', 5, 1}}); // no W_PRESS
        ASSERT_NE(pumps, nullptr);
        testing::AppendRecord(*pumps, {{"NAIM", "1D 200-90"}, {"DK", "270"}, {"G1", "100"}, {"H1", "90"}});
    }
    testing::TestCardHost host(dir_.path().string() + "/", product.string() + "/", "s1");
    {
        TfrmGraphT picker(host);
        ASSERT_TRUE(picker.Prepare(shape_.get(), &source_, &choice_));
        picker.show();
        EXPECT_TRUE(ui_.shown().empty()) << ui_.shown()[0].text;
        // Both entries are listed, because the list reads only NAIM_GR.
        ASSERT_EQ(picker.cmbNaim_Gr->count(), 2);
        EXPECT_FALSE(choice_.Chosen);
        EXPECT_EQ(picker.Graph->GetValue(6), -28); // the chart as it was drawn before
        picker.cmbNaim_Gr->choose(1);
        EXPECT_FALSE(choice_.Chosen);
        EXPECT_EQ(picker.Graph->GetValue(6), -28);
        picker.close();
        EXPECT_FALSE(choice_.Chosen);
        // The list wrote the second entry's name, even though nothing counted as chosen.
        EXPECT_EQ(testing::StoredField(dir_.path() / "s1pos.dbf", "entityID", "42", "GRFNAIM"), "130-70");
    }
    choice_.DataField = "NAS_NAIM1";
    TfrmGraphN picker(host);
    ASSERT_TRUE(picker.Prepare(shape_.get(), &source_, &choice_));
    picker.show();
    EXPECT_TRUE(ui_.shown().empty()) << ui_.shown()[0].text;
    // The pump list is filled from the catalogue's NAIM field, so its single record gives one row.
    ASSERT_EQ(picker.cmbNaim_Gr->count(), 1);
    picker.cmbNaim_Gr->choose(0);
    EXPECT_FALSE(choice_.Chosen);
    EXPECT_EQ(picker.Graph->GetValue(0), 63); // the curve as it was drawn before
    picker.close();
    EXPECT_FALSE(choice_.Chosen);
}

// The pump list shows each pump's name and impeller diameter as two columns, as the catalogue
// holds them (read with python3-dbfread).
TEST_F(GraphPickersTest, ThePumpListShowsNameAndImpellerDiameter)
{
    testing::TestCardHost host(dir_.path().string() + "/", testing::ProductDir(), "s1");
    choice_.DataField = "NAS_NAIM1";
    TfrmGraphN picker(host);
    ASSERT_TRUE(picker.Prepare(shape_.get(), &source_, &choice_));
    picker.show();
    std::vector<std::string> catalogue;
    {
        // A Python script prints the NAIM and DK columns of the product's pump catalogue, one pump
        // per line. The test expects its tab-separated format to match the list's joined columns.
        const std::string command = "/usr/bin/python3 " + std::string(TEVRA_SOURCE_DIR) +
                                    "/editor/cards/testsupport/read_columns.py '" + testing::ProductDir() +
                                    "nasosy.dbf' NAIM DK";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char line[512];
        while (fgets(line, sizeof line, pipe))
            catalogue.push_back(std::string(line, strcspn(line, "\n")));
        pclose(pipe);
    }
    ASSERT_GT(catalogue.size(), 1u);
    std::vector<std::string> listed;
    // ColumnsRole holds one string per listed field (NAIM, then DK). Joining them with a tab gives
    // the same form as the script's lines.
    for (int row = 0; row < picker.cmbNaim_Gr->count(); ++row)
        listed.push_back(picker.cmbNaim_Gr->item(row)
                             ->data(LookupColumnsDelegate::ColumnsRole)
                             .toStringList()
                             .join('\t')
                             .toStdString());
    // The comparison covers the order as well as the text, so the list must keep the catalogue's
    // record order.
    EXPECT_EQ(listed, catalogue);
    ASSERT_TRUE(picker.grab().save(QString::fromStdString(testing::TestOutputPath("pump-picker.png"))));
    picker.close();
}

} // namespace
} // namespace tevra::cards
