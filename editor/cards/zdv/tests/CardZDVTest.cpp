// The card of a node with a jumper on a record added to the demo network's zdv table: its
// limits, the jumper length's fixed range at close, the pipe taken from the catalogue, and the
// values read back by python3-dbfread.
#include "editor/cards/zdv/CardZDV.h"
#include "editor/cards/testsupport/CardTestTables.h"
#include "editor/cards/testsupport/TestCardHost.h"
#include "editor/model/core/EntityKinds.h"
#include "editor/model/core/Colors.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Object.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/testsupport/ReadWholeFile.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>

namespace tevra::cards {
namespace {

namespace fs = std::filesystem;
using testing::Oem;

std::string run(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    pclose(pipe);
    return output;
}

std::map<std::string, std::string> readJumpers(const fs::path& prefix)
{
    std::string output = run("/usr/bin/python3 " + std::string(TEVRA_SOURCE_DIR) +
                             "/editor/cards/tk/tests/read_objects.py '" + prefix.string() + "' zdv");
    std::map<std::string, std::string> values;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::size_t equal = line.find('=');
        if (equal != std::string::npos)
            values[line.substr(0, equal)] = line.substr(equal + 1);
    }
    return values;
}

class ZdvCardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::TestApplication();
        shape_ = model::DShape::Create(view_, {1024, 768, 256.0, 192.0}, {400000, -400000, 300000, -300000},
                                       model::builtInShapeColors(0));
        std::string text = tevra::testing::readWholeFile(std::string(TEVRA_SOURCE_DIR) + "/product/demo/demo.net");
        text =
            std::regex_replace(text, std::regex("\nscheme [0-9]+"), "\nscheme " + std::to_string(shape_->GetShapeID()));
        std::ofstream(dir_.path() / "demo.net") << text;
        std::string command = std::string(TEVRA_BINARY_DIR) + "/bin/netfixture '" +
                              (dir_.path() / "demo.net").string() + "' '" + (dir_.path() / "DEMO").string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        host_.openConfig(testing::ProductDir() + "config.dbf");

        auto table = testing::OpenTable(dir_.path() / "DEMOzdv.dbf");
        testing::AppendRecord(*table, {{"ENTITYID", "555"},
                                       {"NAIM", Oem("П-1")},
                                       {"GEO_OTM", "122.00"},
                                       {"POLOG_ZADV", Oem("Закрыта")},
                                       {"DLINA", "2"},
                                       {"SUMSOPR", "4"},
                                       {"NAIM_D", Oem("45х3")}});
        model::DEntityParams params;
        params.EntityID = 555;
        params.kind = model::kKindObject;
        params.layer = static_cast<uint8_t>(model::defaultLayerOfKind(model::kKindObject));
        params.vertices = {{0, 0}};
        jumper_.setSymbol(4, 0.0f);
        jumper_.createFromParams(*shape_, params);
    }

    std::unique_ptr<TfrmCardZDV> openCard()
    {
        auto card = std::make_unique<TfrmCardZDV>(host_);
        EXPECT_TRUE(card->Prepare(shape_.get(), &jumper_, nullptr));
        card->show();
        return card;
    }

    tevra::testing::TempDir dir_;
    ScriptedUiServices ui_;
    ScopedUiServices scope_{ui_};
    model::FixedViewHost view_{800, 600};
    std::unique_ptr<model::DShape> shape_;
    model::DObject jumper_;
    testing::TestCardHost host_{dir_.path().string() + "/", testing::ProductDir(), "DEMO"};
};

TEST_F(ZdvCardTest, OpensWithItsLimitsAndLabels)
{
    auto card = openCard();
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_EQ(card->windowTitle(), "Точка с перемычкой");
    EXPECT_EQ(card->DBEdit2->text(), "П-1");
    EXPECT_EQ(card->DBComboBox1->currentText(), "Закрыта");
    struct Limit {
        const char* field;
        double minimum, maximum;
        const char* label;
    };
    for (const Limit& limit :
         {Limit{"GEO_OTM", -100, 3000, "Геодезическая отметка"}, Limit{"DLINA", 0.5, 10, "Длина перемычки"},
          Limit{"SUMSOPR", 0, 50, "Сумма коэффициентов местных сопротивлений"}}) {
        SCOPED_TRACE(limit.field);
        Field& field = card->zdvTable.fieldByName(limit.field);
        EXPECT_EQ(field.minValue(), limit.minimum);
        EXPECT_EQ(field.maxValue(), limit.maximum);
        EXPECT_EQ(field.displayLabel(), limit.label);
    }
    EXPECT_GT(card->DBLookupComboBox1->count(), 5);
    ASSERT_TRUE(card->grab().save(QString::fromStdString(testing::TestOutputPath("jumper-node-card.png"))));
}

TEST_F(ZdvCardTest, TheJumperLengthIsCheckedAtClose)
{
    struct Case {
        const char* length;
        bool configuration;
        const char* message; // none: the card closes
    };
    const Case cases[] = {
        {"0.4", true, "Допустимый диапазон от 0.5 до 10."},
        {"12", true, "Допустимый диапазон от 0.5 до 10."},
        {"0.5", true, nullptr},
        {"10", true, nullptr},
        {"0.4", false, nullptr},
        {"12", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.length) + (c.configuration ? " with limits" : " without limits"));
        host_.openConfig(c.configuration ? testing::ProductDir() + "config.dbf" : "");
        auto card = openCard();
        Field& length = card->zdvTable.fieldByName("DLINA");
        card->zdvTable.edit();
        double minimum = length.minValue(), maximum = length.maxValue();
        length.setMinValue(0);
        length.setMaxValue(0);
        length.setAsString(c.length);
        length.setMinValue(minimum);
        length.setMaxValue(maximum);
        ui_.clear();
        card->close();
        EXPECT_EQ(card->isVisible(), c.message != nullptr);
        if (c.message) {
            ASSERT_EQ(ui_.shown().size(), 1u);
            EXPECT_EQ(ui_.shown()[0].caption, "Длина перемычки");
            EXPECT_EQ(ui_.shown()[0].text, c.message);
        } else {
            EXPECT_TRUE(ui_.shown().empty());
            EXPECT_EQ(tevra::cards::testing::numberOf(readJumpers(dir_.path() / "DEMO")["П-1.DLINA"]),
                      tevra::cards::testing::numberOf(c.length));
        }
    }
}

TEST_F(ZdvCardTest, AChosenPipeFillsItsDimensions)
{
    auto card = openCard();
    struct Case {
        const char* pipe;
        const char* diameter;
        const char* outer;
        const char* wall;
    };
    // The catalogue's own rows, read independently of the card.
    std::map<std::string, std::vector<std::string>> catalogue;
    {
        auto table = testing::OpenTable(testing::ProductDir() + "diametrs.dbf");
        for (tevra::dbf::ErrorCode moved = table->top(); moved == tevra::dbf::ErrorCode::Ok && !table->eof();
             moved = table->skip()) {
            auto text = [&](const char* name) {
                std::string value = table->field_text(table->field_index(name));
                value.erase(0, value.find_first_not_of(' '));
                return value.substr(0, value.find_last_not_of(' ') + 1);
            };
            catalogue[testing::Utf(text("NAIM"))] = {text("DIAMETR"), text("DIAM_N"), text("STENKA")};
        }
    }
    ASSERT_TRUE(catalogue.count("57х3.5"));
    for (const char* pipe : {"57х3.5", "32х3"}) {
        SCOPED_TRACE(pipe);
        int row = -1;
        for (int i = 0; i < card->DBLookupComboBox1->count(); ++i)
            if (card->DBLookupComboBox1->item(i)->text().trimmed() == QString::fromUtf8(pipe))
                row = i;
        ASSERT_GE(row, 0);
        card->DBLookupComboBox1->choose(row);
        card->zdvTable.post();
        std::map<std::string, std::string> stored = readJumpers(dir_.path() / "DEMO");
        EXPECT_EQ(stored["П-1.NAIM_D"], pipe);
        EXPECT_EQ(tevra::cards::testing::numberOf(stored["П-1.DIAMETR"]),
                  tevra::cards::testing::numberOf(catalogue[pipe][0]));
        EXPECT_EQ(tevra::cards::testing::numberOf(stored["П-1.D_N"]),
                  tevra::cards::testing::numberOf(catalogue[pipe][1]));
        EXPECT_EQ(tevra::cards::testing::numberOf(stored["П-1.STENKA"]),
                  tevra::cards::testing::numberOf(catalogue[pipe][2]));
    }
    card->close();
    EXPECT_TRUE(ui_.shown().empty());
}

} // namespace
} // namespace tevra::cards
