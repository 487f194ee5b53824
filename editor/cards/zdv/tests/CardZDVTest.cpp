// The card of a node with a jumper on a record added to the demo network's zdv table: its
// limits, the jumper length's fixed range at close, the pipe taken from the catalogue, and the
// values read back by python3-dbfread.
#include "editor/cards/zdv/CardZDV.h"
#include "editor/cards/testsupport/DemoCardTest.h"

#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace tevra::cards {
namespace {

namespace fs = std::filesystem;
using testing::Oem;

// Returns the zdv table's values keyed as "NAIM.FIELD", e.g. "П-1.DLINA", read from the given
// path.
std::map<std::string, std::string> readJumpers(const fs::path& prefix)
{
    return testing::ReadObjects(prefix, "zdv");
}

class ZdvCardTest : public testing::DemoCardTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoCardTest::SetUp());
        // Entity 555 links this record to the placed object; NAIM_D 45х3 is the pipe at start.
        addRecord("zdv", {{"ENTITYID", "555"},
                          {"NAIM", "П-1"},
                          {"GEO_OTM", "122.00"},
                          {"POLOG_ZADV", "Закрыта"},
                          {"DLINA", "2"},
                          {"SUMSOPR", "4"},
                          {"NAIM_D", "45х3"}});
        placeObject(jumper_, 555, 4);
    }

    std::unique_ptr<TfrmCardZDV> openCard() { return showCard<TfrmCardZDV>(&jumper_); }

    model::DObject jumper_;
};

TEST_F(ZdvCardTest, OpensWithItsLimitsAndLabels)
{
    auto card = openCard();
    // Nothing may be shown to the user while the card opens.
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_EQ(card->windowTitle(), "Точка с перемычкой");
    EXPECT_EQ(card->DBEdit2->text(), "П-1");
    EXPECT_EQ(card->DBComboBox1->currentText(), "Закрыта");
    struct Limit {
        const char* field;
        double minimum, maximum;
        const char* label;
    };
    // GEO_OTM's -100..3000 comes from the configuration; the other two are the card's fixed
    // ranges.
    for (const Limit& limit :
         {Limit{"GEO_OTM", -100, 3000, "Геодезическая отметка"}, Limit{"DLINA", 0.5, 10, "Длина перемычки"},
          Limit{"SUMSOPR", 0, 50, "Сумма коэффициентов местных сопротивлений"}}) {
        SCOPED_TRACE(limit.field);
        Field& field = card->zdvTable.fieldByName(limit.field);
        EXPECT_EQ(field.minValue(), limit.minimum);
        EXPECT_EQ(field.maxValue(), limit.maximum);
        EXPECT_EQ(field.displayLabel(), limit.label);
    }
    // More than five rows proves the catalogue opened and the list was reloaded.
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
    // Boundaries 0.5 and 10 pass; outside them only a configured session rejects the value, so
    // without a configuration 0.4 and 12 are saved.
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
        // An empty path opens the card with no configuration.
        host_.openConfig(c.configuration ? testing::ProductDir() + "config.dbf" : "");
        auto card = openCard();
        Field& length = card->zdvTable.fieldByName("DLINA");
        card->zdvTable.edit();
        double minimum = length.minValue(), maximum = length.maxValue();
        // Limits are zeroed while the value is set so an out-of-range length reaches the field,
        // then restored so only the close-time check judges it.
        length.setMinValue(0);
        length.setMaxValue(0);
        length.setAsString(c.length);
        length.setMinValue(minimum);
        length.setMaxValue(maximum);
        ui_.clear();
        card->close();
        // A rejected length keeps the card open; an accepted one closes it.
        EXPECT_EQ(card->isVisible(), c.message != nullptr);
        if (c.message) {
            ASSERT_EQ(ui_.shown().size(), 1u);
            EXPECT_EQ(ui_.shown()[0].caption, "Длина перемычки");
            EXPECT_EQ(ui_.shown()[0].text, c.message);
        } else {
            EXPECT_TRUE(ui_.shown().empty());
            // Accepted lengths must reach the DEMO tables, compared as numbers so "10" and "10.00"
            // match.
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
        // Walks every catalogue row until a move fails or the end is reached.
        for (tevra::dbf::ErrorCode moved = table->top(); moved == tevra::dbf::ErrorCode::Ok && !table->eof();
             moved = table->skip()) {
            auto text = [&](const char* name) {
                std::string value = table->field_text(table->field_index(name));
                // DBF text is space-padded; both ends are trimmed before the name is used as a
                // key.
                value.erase(0, value.find_first_not_of(' '));
                return value.substr(0, value.find_last_not_of(' ') + 1);
            };
            catalogue[testing::Utf(text("NAIM"))] = {text("DIAMETR"), text("DIAM_N"), text("STENKA")};
        }
    }
    ASSERT_TRUE(catalogue.count("57х3.5"));
    for (const char* pipe : {"57х3.5", "32х3"}) {
        SCOPED_TRACE(pipe);
        // Stays -1 if no list row matches, failing the ASSERT below.
        int row = -1;
        for (int i = 0; i < card->DBLookupComboBox1->count(); ++i)
            if (card->DBLookupComboBox1->item(i)->text().trimmed() == QString::fromUtf8(pipe))
                row = i;
        ASSERT_GE(row, 0);
        card->DBLookupComboBox1->choose(row);
        // Posting writes the chosen name and copied dimensions so they can be read back from disk.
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
