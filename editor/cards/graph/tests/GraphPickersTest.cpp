// The chart and pump pickers on their own: the chosen record and name they hand back, a catalogue
// without entries, and a catalogue that cannot be opened.
#include "editor/cards/graph/GraphPickers.h"
#include "editor/cards/testsupport/CardTestTables.h"
#include "editor/cards/testsupport/TestCardHost.h"
#include "editor/model/core/EntityKinds.h"
#include "editor/model/document/Colors.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Object.h"
#include "platform/ui/ScriptedUiServices.h"

#include <gtest/gtest.h>

namespace tevra::cards {
namespace {

namespace fs = std::filesystem;
using testing::Oem;

class GraphPickersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::TestApplication();
        shape_ = model::DShape::Create(view_, {1024, 768, 256.0, 192.0}, {400000, -400000, 300000, -300000},
                                       model::builtInShapeColors(0));
        testing::CopyTemplate("pos", dir_.path(), "s1");
        auto table = testing::OpenTable(dir_.path() / "s1pos.dbf");
        testing::AppendRecord(*table, {{"ENTITYID", "42"}, {"NAIM", Oem("Котельная")}, {"GRFNAIM", "105-70"}});
        model::DEntityParams params;
        params.EntityID = 42;
        params.kind = model::kKindObject;
        params.layer = static_cast<uint8_t>(model::defaultLayerOfKind(model::kKindObject));
        params.vertices = {{0, 0}};
        source_.setSymbol(1, 0.0f);
        source_.createFromParams(*shape_, params);
        choice_.TableAlias = "s1pos";
        choice_.DataField = "GRFNAIM";
    }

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
    ASSERT_TRUE(picker.Prepare(shape_.get(), &source_, &choice_));
    picker.show();
    // The record's chart is shown and counts as chosen.
    EXPECT_EQ(picker.Graph->GetValue(8), 105);
    EXPECT_EQ(picker.Graph->GetValue(6), -26);
    ASSERT_TRUE(choice_.Chosen);
    ASSERT_NE(choice_.ChosenRecord, nullptr);
    EXPECT_EQ(std::get<std::string>(choice_.ChosenRecord->GetValue("NAIM_GR")).substr(0, 6), "105-70");
    EXPECT_EQ(choice_.ChosenRecord->GetValue("T_POD_RAS"), storage::FieldVariant(105.0));
    EXPECT_EQ(choice_.ChosenRecord->GetValue("T_IZL_GR"), storage::FieldVariant(-6.0));
    for (int row = 0; row < picker.cmbNaim_Gr->count(); ++row)
        if (picker.cmbNaim_Gr->item(row)->text().trimmed() == "140-70") picker.cmbNaim_Gr->choose(row);
    EXPECT_EQ(choice_.ChosenRecord->GetValue("T_POD_RAS"), storage::FieldVariant(140.0));
    EXPECT_EQ(choice_.ChosenRecord->GetValue("T_OBR_IZL"), storage::FieldVariant(43.1));
    // The chart shows the picked chart: its break point and design point.
    EXPECT_EQ(picker.Graph->GetValue(3), 1);
    EXPECT_EQ(picker.Graph->GetValue(8), 140);
    EXPECT_EQ(picker.Graph->GetValue(10), 140);
    ASSERT_TRUE(picker.grab().save(QString::fromStdString(testing::TestOutputPath("chart-picker.png"))));
    picker.close();
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(testing::StoredField(dir_.path() / "s1pos.dbf", "entityID", "42", "GRFNAIM"), "140-70");
}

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
        ASSERT_NE(dbf::Table::create((product / "graphic_").string(), specs), nullptr);
    }
    testing::TestCardHost host(dir_.path().string() + "/", product.string() + "/", "s1");
    EXPECT_THROW(TfrmCard::Create<TfrmGraphT>(host, shape_.get(), &source_, &choice_), model::SilentAbort);
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].text, "graphic_Table: база данных не содержит записей");
    EXPECT_FALSE(choice_.Chosen);

    ui_.clear();
    choice_.DataField = "NAS_NAIM1";
    EXPECT_THROW(TfrmCard::Create<TfrmGraphN>(host, shape_.get(), &source_, &choice_), model::SilentAbort);
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_NE(ui_.shown()[0].text.find("nasosy"), std::string::npos) << ui_.shown()[0].text;
    EXPECT_FALSE(choice_.Chosen);
}

} // namespace
} // namespace tevra::cards
