// The node card on the demo network's table set: opened on a chamber's record, its limit, the
// elevation typed into it read back by python3-dbfread and calculated by netcalc.
#include "editor/cards/tk/CardTK.h"
#include "editor/cards/testsupport/DemoCardTest.h"

#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace tevra::cards {
namespace {

namespace fs = std::filesystem;
using testing::Oem;

// The live records of a table as python3-dbfread reads them: "<name>.<FIELD>" -> stored text.
std::map<std::string, std::string> readObjects(const fs::path& prefix, const std::string& suffix)
{
    return testing::ReadObjects(prefix, suffix);
}

class TkCardTest : public testing::DemoCardTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoCardTest::SetUp());
        // The chamber ТК-3 as an object of the document, under its record's identifier.
        const long long id = testing::EntityIdOf(dir_.path() / "DEMOtk.dbf", "ТК-3");
        ASSERT_NE(id, 0);
        placeObject(chamber_, id, 4);
    }

    std::unique_ptr<TfrmCardTK> openCard() { return showCard<TfrmCardTK>(&chamber_); }

    model::DObject chamber_;
};

TEST_F(TkCardTest, OpensOnTheChamberWithItsLimit)
{
    auto card = openCard();
    EXPECT_EQ(card->windowTitle(), "Точка");
    EXPECT_EQ(card->DBEdit2->text(), "ТК-3");
    EXPECT_TRUE(card->DBEdit2->isReadOnly());
    EXPECT_EQ(card->dbeGeo_Otm->text(), "126");
    Field& elevation = card->tkTable.fieldByName("GEO_OTM");
    EXPECT_EQ(elevation.minValue(), -100);
    EXPECT_EQ(elevation.maxValue(), 3000);
    EXPECT_EQ(elevation.displayLabel(), "Геодезическая отметка");
    EXPECT_TRUE(ui_.shown().empty());
    // The form fits its frame.
    EXPECT_EQ(card->height(), card->bvlFrame->y() + card->bvlFrame->height() + 12);
    EXPECT_EQ(card->width(), 2 * card->bvlFrame->x() + card->bvlFrame->width());
    ASSERT_TRUE(card->grab().save(QString::fromStdString(testing::TestOutputPath("node-card.png"))));
}

TEST_F(TkCardTest, TypedElevationsReachTheTable)
{
    struct Case {
        const char* typed;
        const char* stored;  // as python3-dbfread reads it back
        const char* message; // the refusal, none when taken
    };
    const Case cases[] = {
        {"127.5", "127.50", nullptr},
        {"-12,25", "-12.25", nullptr},
        {"3000", "3000.00", nullptr},
        {"3000.5", "126.00", "Допустимый диапазон от -100 до 3000."},
        {"-101", "126.00", "Допустимый диапазон от -100 до 3000."},
        {"12a", "126.00", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        {
            auto table = testing::OpenTable(dir_.path() / "DEMOtk.dbf");
            for (tevra::dbf::ErrorCode moved = table->top(); moved == tevra::dbf::ErrorCode::Ok && !table->eof();
                 moved = table->skip()) {
                if (table->field_text(table->field_index("NAIM")).rfind(Oem("ТК-3"), 0) == 0) {
                    ASSERT_EQ(table->write_number(table->field_index("GEO_OTM"), 126), dbf::ErrorCode::Ok);
                }
            }
        }
        auto card = openCard();
        ui_.clear();
        type(card->dbeGeo_Otm, c.typed);
        if (c.message) {
            ASSERT_FALSE(ui_.shown().empty());
            EXPECT_EQ(ui_.shown()[0].caption, "Геодезическая отметка");
            EXPECT_EQ(ui_.shown()[0].text, c.message);
        }
        card->tkTable.cancel();
        if (!c.message && std::string(c.typed) != "12a")
            type(card->dbeGeo_Otm, c.typed);
        card->close();
        card.reset();
        EXPECT_EQ(readObjects(dir_.path() / "DEMO", "tk")["ТК-3.GEO_OTM"], c.stored);
    }
}

TEST_F(TkCardTest, TheEngineCalculatesWithTheNewElevation)
{
    calculate();
    std::map<std::string, std::string> before = readObjects(dir_.path() / "DEMO", "tk");
    auto card = openCard();
    type(card->dbeGeo_Otm, "190");
    card->close();
    EXPECT_TRUE(ui_.shown().empty());
    calculate();
    std::map<std::string, std::string> after = readObjects(dir_.path() / "DEMO", "tk");
    EXPECT_EQ(after["ТК-3.GEO_OTM"], "190.00");
    // The heads do not depend on a node's elevation, but a node raised above both of its heads
    // (some 184 and 146 m) is flagged for suction on both sides.
    for (const char* side : {"F", "B"}) {
        SCOPED_TRACE(side);
        const std::string head = std::string("ТК-3.PRESS_") + side, suction = std::string("ТК-3.") + side + "_PODSOS";
        EXPECT_EQ(after[head], before[head]);
        EXPECT_LT(tevra::cards::testing::numberOf(after[head]), 190);
        EXPECT_EQ(before[suction], "0");
        EXPECT_EQ(after[suction], "1");
    }
    // Other nodes are not touched.
    EXPECT_EQ(after["ТК-2.PRESS_F"], before["ТК-2.PRESS_F"]);
}

} // namespace
} // namespace tevra::cards
