// The thermal chamber and inspection pit cards on constructions of the demo scheme: their
// captions and fields (no height on the pit), the ground level's limits while the configuration
// is open (none without it), what is typed and chosen read back by python3-dbfread.
#include "editor/cards/kk/CardKK.h"
#include "editor/cards/testsupport/DemoSchemeCardTest.h"

#include <gtest/gtest.h>

namespace tevra::cards {
namespace {

using ChamberCardTest = testing::DemoSchemeCardTest;

TEST_F(ChamberCardTest, TheChamberStoresWhatIsTypedAndChosen)
{
    model::DEntity& chamber = demo_.construction(true, 0, {{"NAIM", "ТК-1"}, {"GEO_OTM", "121.5"}});
    auto card = openCard<TfrmCardThermal_Camera>(chamber);
    EXPECT_TRUE(ui_.shown().empty()) << ui_.shown()[0].text;
    EXPECT_EQ(card->windowTitle(), "Тепловая камера");
    ASSERT_NE(card->dbeB, nullptr);
    Field& ground = card->kkTable.fieldByName("GEO_OTM");
    EXPECT_EQ(ground.minValue(), -100);
    EXPECT_EQ(ground.maxValue(), 3000);
    type(editOf(*card, "H"), "2400");
    type(editOf(*card, "A"), "1800");
    type(card->dbeB, "2000");
    type(editOf(*card, "DEL_ST"), "250");
    auto lists = card->findChildren<DBLookupComboBox*>();
    std::map<std::string, QString> chosen;
    for (DBLookupComboBox* list : lists) {
        ASSERT_GT(list->count(), 0) << testing::BoundFieldName(*list);
        list->choose(list->count() - 1);
        chosen[testing::BoundFieldName(*list)] = list->itemText(list->count() - 1);
    }
    ASSERT_TRUE(card->grab().save(QString::fromStdString(testing::TestOutputPath("chamber-card.png"))));
    card->close();
    ASSERT_FALSE(card->isVisible());
    std::map<std::string, std::string> stored = demo_.readBack("k-k", chamber.entityId());
    EXPECT_EQ(stored["H"], "2400");
    EXPECT_EQ(stored["A"], "1800");
    EXPECT_EQ(stored["B"], "2000");
    EXPECT_EQ(stored["DEL_ST"], "250");
    for (const char* field : {"VEDOMSTVO", "PEREKR", "MAT_ST"})
        EXPECT_EQ(stored[field], chosen[field].toStdString()) << field;
}

TEST_F(ChamberCardTest, ThePitHasNoHeightAndNoLimitsWithoutTheConfiguration)
{
    model::DEntity& pit = demo_.construction(true, 1, {{"NAIM", "СК-1"}});
    demo_.closeConfig();
    auto card = openCard<TfrmCardInspection_Pit>(pit);
    EXPECT_EQ(card->windowTitle(), "Смотровой колодец");
    EXPECT_EQ(card->dbeB, nullptr);
    EXPECT_EQ(editOf(*card, "B"), nullptr);
    EXPECT_FALSE(card->kkTable.fieldByName("GEO_OTM").hasRange());
    type(editOf(*card, "GEO_OTM"), "5000"); // no range: taken
    ASSERT_TRUE(card->grab().save(QString::fromStdString(testing::TestOutputPath("pit-card.png"))));
    card->close();
    EXPECT_FALSE(card->isVisible());
    EXPECT_EQ(testing::numberOf(demo_.readBack("k-k", pit.entityId())["GEO_OTM"]), 5000);
}

// A configuration without the ground level's maximum: the chamber reads its limits and opens its
// catalogues in one protected block, so the failing limit leaves the catalogues closed; the pit
// reads them in blocks of their own, so its catalogues open all the same. One error box each.
TEST_F(ChamberCardTest, AFailingLimitEndsTheChambersOneBlockButNotThePits)
{
    const std::filesystem::path config = demo_.dir() / "config.dbf";
    {
        auto table = dbf::Table::create(config.string(), {{"GOTM_MIN", 'N', 6, 0}});
        ASSERT_NE(table, nullptr);
        dbf::Record record = table->blank_record();
        EXPECT_EQ(record.set_text(0, "-50"), tevra::dbf::ErrorCode::Ok);
        ASSERT_EQ(table->append(record), dbf::ErrorCode::Ok);
    }
    demo_.openConfig(config.string());
    struct Case {
        const char* name;
        bool chamber;
        bool cataloguesOpen;
    };
    for (const Case& c : {Case{"chamber", true, false}, Case{"pit", false, true}}) {
        SCOPED_TRACE(c.name);
        ui_.clear();
        model::DEntity& construction = demo_.construction(true, c.chamber ? 0 : 1, {{"NAIM", "К-1"}});
        std::unique_ptr<TfrmCardConstructionKK> card;
        if (c.chamber)
            card = openCard<TfrmCardThermal_Camera>(construction);
        else
            card = openCard<TfrmCardInspection_Pit>(construction);
        ASSERT_EQ(ui_.shown().size(), 1u);
        EXPECT_EQ(ui_.shown()[0].text, "Неверное имя поля <Gotm_Max> в базе данных: " + config.string());
        EXPECT_FALSE(card->kkTable.fieldByName("GEO_OTM").hasRange());
        for (DBLookupComboBox* list : card->findChildren<DBLookupComboBox*>())
            EXPECT_EQ(list->count() > 0, c.cataloguesOpen) << testing::BoundFieldName(*list);
        card->close();
        EXPECT_FALSE(card->isVisible());
    }
}

} // namespace
} // namespace tevra::cards
