// The pressure regulator card on a record added to the demo network's krd table: the sides
// enabled by their state, the page-by-page close check, and the regulator picked from the
// catalogue read back by python3-dbfread.
#include "editor/cards/krd/CardKRD.h"
#include "editor/cards/pickers/CataloguePickers.h"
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
#include <QTimer>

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

std::map<std::string, std::string> readRegulators(const fs::path& prefix)
{
    std::string output = run("/usr/bin/python3 " + std::string(TEVRA_SOURCE_DIR) +
                             "/editor/cards/tk/tests/read_objects.py '" + prefix.string() + "' krd");
    std::map<std::string, std::string> values;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::size_t equal = line.find('=');
        if (equal != std::string::npos)
            values[line.substr(0, equal)] = line.substr(equal + 1);
    }
    return values;
}

class KrdCardTest : public ::testing::Test {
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
        model::DEntityParams params;
        params.EntityID = 333;
        params.kind = model::kKindObject;
        params.layer = static_cast<uint8_t>(model::defaultLayerOfKind(model::kKindObject));
        params.vertices = {{0, 0}};
        station_.setSymbol(4, 0.0f);
        station_.createFromParams(*shape_, params);
    }

    void addRegulator(const std::map<std::string, std::string>& values)
    {
        std::map<std::string, std::string> record = {{"ENTITYID", "333"}, {"NAIM", Oem("РД-1")}, {"GEO_OTM", "124"}};
        for (const auto& [name, value] : values)
            record[name] = Oem(value);
        auto table = testing::OpenTable(dir_.path() / "DEMOkrd.dbf");
        testing::AppendRecord(*table, record);
    }

    std::unique_ptr<TfrmCardKRD> openCard()
    {
        auto card = std::make_unique<TfrmCardKRD>(host_);
        EXPECT_TRUE(card->Prepare(shape_.get(), &station_, nullptr));
        card->show();
        return card;
    }

    void type(QLineEdit* edit, const char* text)
    {
        edit->setFocus();
        edit->selectAll();
        testing::TypeText(edit, QString::fromUtf8(text));
        QTest::keyClick(edit, Qt::Key_Return);
    }

    tevra::testing::TempDir dir_;
    ScriptedUiServices ui_;
    ScopedUiServices scope_{ui_};
    model::FixedViewHost view_{800, 600};
    std::unique_ptr<model::DShape> shape_;
    model::DObject station_;
    testing::TestCardHost host_{dir_.path().string() + "/", testing::ProductDir(), "DEMO"};
};

TEST_F(KrdCardTest, TheSidesFollowTheirState)
{
    addRegulator({{"MODE_R_F", "Установ."}, {"MODE_R_B", "Не устан."}});
    auto card = openCard();
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_EQ(card->windowTitle(), "Регулятор давления  ");
    EXPECT_EQ(card->nodeLists[0]->count(), 1); // a point without sections: only the empty item
    EXPECT_EQ(card->krdTable.fieldByName("PRESS_R_B").maxValue(), 250);
    EXPECT_TRUE(card->regulatorEdits[0]->isEnabled());
    EXPECT_TRUE(card->pressureEdits[0]->isEnabled());
    EXPECT_FALSE(card->regulatorEdits[1]->isEnabled());
    EXPECT_FALSE(card->nodeLists[1]->isEnabled());
    EXPECT_FALSE(card->setPointLists[1]->isEnabled());
    EXPECT_FALSE(card->pressureEdits[1]->isEnabled());
    card->modeLists[1]->choose(0);
    EXPECT_TRUE(card->pressureEdits[1]->isEnabled());
    card->modeLists[0]->choose(1);
    EXPECT_FALSE(card->regulatorEdits[0]->isEnabled());
    ASSERT_TRUE(card->grab().save(QString::fromStdString(testing::TestOutputPath("pressure-regulator-card.png"))));
}

TEST_F(KrdCardTest, TheCloseCheckGoesPageByPage)
{
    const std::map<std::string, std::string> supply = {{"MODE_R_F", "Установ."},
                                                       {"NAIM_R_F", "РД-25"},
                                                       {"NAIM_F", "ТК-1"},
                                                       {"TIP_R_F", "До себя"},
                                                       {"PRESS_R_F", "40"}};
    struct Case {
        const char* name;
        std::map<std::string, std::string> values;
        int shownPage;       // the page in front when the close is tried
        const char* caption; // none: the card closes
        const char* text;
        int page; // the page in front after a refusal
    };
    const Case cases[] = {
        {"return side not installed and empty", {{"MODE_R_B", "Не устан."}}, 0, nullptr, nullptr, 0},
        {"return side installed and empty",
         {{"MODE_R_B", "Установ."}},
         0,
         "Наименование объекта - обратный трубопровод",
         "Не выбрано значение !",
         1},
        {"supply pressure out of range with the return page in front",
         {{"MODE_R_B", "Не устан."}, {"PRESS_R_F", "300"}},
         1,
         "Поддерживаемое давление - подающий трубопровод",
         "Допустимый диапазон от 0 до 250.",
         0},
        {"faults on both sides with the return page in front: the supply's comes first",
         {{"MODE_R_B", "Установ."}, {"PRESS_R_F", "300"}},
         1,
         "Поддерживаемое давление - подающий трубопровод",
         "Допустимый диапазон от 0 до 250.",
         0},
    };
    long long id = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> values = supply;
        for (const auto& [name, value] : c.values)
            values[name] = value;
        values["ENTITYID"] = std::to_string(id);
        station_.ChangeEntityID(*shape_, id++);
        addRegulator(values);
        auto card = openCard();
        card->PageControl1->setCurrentIndex(c.shownPage);
        ui_.clear();
        card->close();
        EXPECT_EQ(card->isVisible(), c.caption != nullptr);
        if (c.caption) {
            ASSERT_EQ(ui_.shown().size(), 1u);
            EXPECT_EQ(ui_.shown()[0].caption, c.caption);
            EXPECT_EQ(ui_.shown()[0].text, c.text);
            EXPECT_EQ(card->PageControl1->currentIndex(), c.page);
        } else {
            EXPECT_TRUE(ui_.shown().empty()) << ui_.shown()[0].caption;
        }
    }
}

TEST_F(KrdCardTest, APickedRegulatorFillsItsSide)
{
    addRegulator({{"MODE_R_F", "Не устан."}, {"MODE_R_B", "Установ."}});
    auto card = openCard();
    card->PageControl1->setCurrentIndex(1);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<TfrmChoiceKRD*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        shown = true;
        EXPECT_EQ(picker->windowTitle(), "Регулятор давления");
        picker->lcbNaim->choose(picker->lcbNaim->count() - 1);
        picker->close();
    });
    card->DBEdit6Click(2);
    EXPECT_TRUE(shown);
    EXPECT_EQ(card->regulatorChoice.ChosenRecord, nullptr);
    card->krdTable.post();
    auto catalogue = testing::OpenTable(testing::ProductDir() + "reg_d.dbf");
    EXPECT_EQ(catalogue->bottom(), tevra::dbf::ErrorCode::Ok);
    std::map<std::string, std::string> stored = readRegulators(dir_.path() / "DEMO");
    EXPECT_EQ(Oem(stored["РД-1.NAIM_R_B"] + "          ").substr(0, 10),
              catalogue->field_text(catalogue->field_index("NAIM_R")).substr(0, 10));
    for (const auto& [field, catalogueField] : {std::pair{"DIAM_B", "DIAM"},
                                                {"MAX_PR_B", "MAX_PR"},
                                                {"PR_MIN_B", "PRESS_MIN"},
                                                {"PR_MAX_B", "PRESS_MAX"},
                                                {"ZONA_B", "ZONA"},
                                                {"PROPUSK_B", "PROPUSK"}})
        EXPECT_EQ(tevra::cards::testing::numberOf(stored[std::string("РД-1.") + field]),
                  catalogue->field_number(catalogue->field_index(catalogueField)))
            << field;
    EXPECT_EQ(stored["РД-1.DIAM_F"], "");
}

} // namespace
} // namespace tevra::cards
