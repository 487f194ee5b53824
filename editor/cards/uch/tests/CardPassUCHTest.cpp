// The pipe section passport on the demo network's first section (Котельная - ТК-1) with two
// valves and a drain placed on it: the valve state it shows, the channel page, the pipe taken
// from the catalogue and what netcalc makes of it, the page-by-page close check, the diameters
// passed on to the placed objects only once saved, and the local resistances of one pipe.
#include "editor/cards/uch/CardPassUCH.h"
#include "editor/cards/uchms/CardUCH_MS.h"
#include "editor/cards/testsupport/DemoSchemeCardTest.h"
#include "product/schemalib/schema.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace tevra::cards {
namespace {

using testing::numberOf;
using testing::Oem;

// Builds the section from Котельная to ТК-1 and places three objects on it: the two valves first,
// then the drain. Every test starts from a section whose two pipes are both named 273х7 in the
// catalogue.
class PassportTest : public testing::DemoSchemeCardTest {
protected:
    void SetUp() override
    {
        source_ = &demo_.object("pos", 0, "Котельная", {0, 0});
        node_ = &demo_.object("tk", 4, "ТК-1", {100000, 0});
        section_ = &demo_.section(*source_, *node_);
        valves_[0] = &demo_.place(*section_, 8, 0.3f);
        valves_[1] = &demo_.place(*section_, 8, 0.6f);
        drain_ = &demo_.place(*section_, 10, 0.8f);
        // The demo names no catalogue pipe; the passport requires one.
        setField("uch", *section_, "F_NAIM_D", "273х7");
        setField("uch", *section_, "B_NAIM_D", "273х7");
    }

    // Writes one field of an entity's record in the table with that suffix, passing the text
    // through Oem first. An ASSERT here only leaves this helper, not the test that called it.
    void setField(const std::string& suffix, model::DEntity& entity, const std::string& field, const std::string& text)
    {
        dbf::Table& table = demo_.table(suffix);
        ASSERT_TRUE(entity.SeekRecord(demo_.shape(), &table));
        EXPECT_TRUE((storage::SetFieldText(table, field, Oem(text))).ok());
        // Releases the record so that the card opened afterwards can take it.
        table.unlock();
    }

    std::unique_ptr<TfrmPassUCH> openCard() { return DemoSchemeCardTest::openCard<TfrmPassUCH>(*section_); }

    // Gives -1 when the list has no entry with that text. Callers either assert on the row or hand
    // it straight to choose.
    int diameterRow(DBLookupComboBox* list, const char* name) { return list->findText(QString::fromUtf8(name)); }

    model::DObject* source_ = nullptr;
    model::DObject* node_ = nullptr;
    model::DPipe* section_ = nullptr;
    model::DInLineObject* valves_[2] = {};
    model::DInLineObject* drain_ = nullptr;
};

// The second valve is closed on the supply pipe, so the supply pipe shows Закрыта. Both valves say
// Нет for the return pipe, so that pipe shows Нет and keeps the default Открыта. The position box
// stays disabled; only its caption turns on when a valve is present.
TEST_F(PassportTest, ShowsTheSectionAndTheStateOfItsValves)
{
    setField("zad", *valves_[1], "F_POLOG", "Закрыта");
    setField("zad", *valves_[0], "B_NAL", "Нет");
    setField("zad", *valves_[1], "B_NAL", "Нет");
    auto card = openCard();
    // The streamed text is built only when the expectation fails, so index 0 exists whenever it is
    // read.
    EXPECT_TRUE(ui_.shown().empty()) << ui_.shown()[0].text;
    EXPECT_EQ(card->windowTitle(), "Паспорт участка:   Котельная - ТК-1");
    EXPECT_EQ(card->valvePresence[0]->text(), "Да");
    EXPECT_EQ(card->valvePresence[1]->text(), "Нет");
    EXPECT_EQ(card->valvePositions[0]->currentText(), "Закрыта");
    EXPECT_EQ(card->valvePositions[1]->currentText(), "Открыта");
    EXPECT_FALSE(card->valvePositions[0]->isEnabled());
    EXPECT_TRUE(card->valvePositionCaptions[0]->isEnabled());
    EXPECT_EQ(card->lengthEdits[0]->text(), "600");
    EXPECT_EQ(card->diameterLists[0]->currentText(), "273х7");
    // channel laying: the channel page is there
    EXPECT_TRUE(card->PageControl1->isTabVisible(card->PageControl1->indexOf(card->tsChannels)));
    EXPECT_EQ(card->lblIstTeplo->text(), "не определен");
    Field& diaphragm = card->uchTable.fieldByName("F_D_DIAF");
    // The diaphragm's upper limit follows the pipe's diameter: 273 for 273х7.
    EXPECT_EQ(diaphragm.maxValue(), 273);
    EXPECT_EQ(card->uchTable.fieldByName("B_DLINA").maxValue(), 5000);
    EXPECT_EQ(card->uchTable.fieldByName("B_DLINA").displayLabel(), "Длина");
    const char* pages[] = {"passport-general.png", "passport-pipes.png", "passport-insulation.png",
                           "passport-supports.png", "passport-channels.png"};
    // Saves a picture of each of the five main pages to the test output.
    for (int page = 0; page < 5; ++page) {
        card->PageControl1->setCurrentIndex(page);
        ASSERT_TRUE(card->grab().save(QString::fromStdString(testing::TestOutputPath(pages[page]))));
    }
}

// The years and the comment take no more characters than their fields hold.
TEST_F(PassportTest, TextEditsTakeNoMoreThanTheirFieldsHold)
{
    auto card = openCard();
    // For each field, the edit's maxLength must equal the schema width. Typing width + 3
    // characters must leave exactly width of them.
    for (const char* name : {"GOD_STROIK", "DATA_K_REM", "COMMEN"}) {
        const auto field = schema::Schema::builtin_field("uch", name);
        ASSERT_TRUE(field.has_value()) << name;
        DBEdit* edit = editOf(*card, name);
        ASSERT_NE(edit, nullptr) << name;
        EXPECT_EQ(edit->maxLength(), field->width) << name;
        edit->setFocus();
        // The typed text replaces the current value instead of being added to it.
        edit->selectAll();
        testing::TypeText(edit, QString(field->width + 3, QLatin1Char('1')));
        EXPECT_EQ(edit->text(), QString(field->width, QLatin1Char('1'))) << name;
    }
}

TEST_F(PassportTest, ASectionWithoutValvesShowsNoneAndAnotherLayingHasNoChannelPage)
{
    // Removed valves do not count. Both pipes therefore show Нет in red, keep Открыта, and have a
    // disabled caption.
    for (auto* valve : valves_)
        valve->setState(model::kStateRemoved, true);
    setField("uch", *section_, "F_SPOSOB", "Бесканальный");
    setField("uch", *section_, "B_SPOSOB", "Бесканальный");
    auto card = openCard();
    for (int pipe = 0; pipe < 2; ++pipe) {
        EXPECT_EQ(card->valvePresence[pipe]->text(), "Нет");
        EXPECT_EQ(card->valvePresence[pipe]->styleSheet(), "color: red");
        EXPECT_EQ(card->valvePositions[pipe]->currentText(), "Открыта");
        EXPECT_FALSE(card->valvePositionCaptions[pipe]->isEnabled());
    }
    // With both pipes laid Бесканальный, the channel tab is hidden.
    EXPECT_FALSE(card->PageControl1->isTabVisible(card->PageControl1->indexOf(card->tsChannels)));
}

TEST_F(PassportTest, EditsAreStoredAndThePipeChosenIsWhatNetcalcCalculates)
{
    // A first calculation gives the baseline F_POT that the narrower, longer pipe is compared with
    // at the end.
    demo_.calculate();
    const int64_t id = section_->entityId();
    const double lossBefore = numberOf(demo_.readBack("uch", id)["F_POT"]);
    ASSERT_GT(lossBefore, 0);

    auto card = openCard();
    card->PageControl1->setCurrentWidget(card->tsPipes);
    const int row = diameterRow(card->diameterLists[0], "219х6");
    ASSERT_GE(row, 0);
    // Choosing 219х6 fills F_DIAM from the catalogue and lowers the diaphragm limit from 273 to
    // 219.
    card->diameterLists[0]->choose(row);
    EXPECT_EQ(card->uchTable.fieldByName("F_DIAM").asFloat(), 219);
    EXPECT_EQ(card->uchTable.fieldByName("F_D_DIAF").maxValue(), 219);
    type(card->lengthEdits[0], "650");
    type(card->diaphragmEdits[1], "120");
    card->PageControl1->setCurrentIndex(0);
    type(editOf(*card, "MAGISTRAL"), "Северная");
    card->close();
    // A message shown on close would mean the post or the check refused. Its text is printed to
    // explain the failure.
    ASSERT_FALSE(card->isVisible()) << (ui_.shown().empty() ? "" : ui_.shown()[0].text);

    std::map<std::string, std::string> stored = demo_.readBack("uch", id);
    struct Expected {
        const char* field;
        const char* text;
    };
    // F_D_N, F_STENKA, the material and the factory all come from the catalogue entry for 219х6.
    // The return pipe's name stays as it was.
    for (const Expected& e : {Expected{"F_NAIM_D", "219х6"}, Expected{"F_DIAM", "219"}, Expected{"F_D_N", "219.0"},
                              Expected{"F_STENKA", "6.0"}, Expected{"F_DLINA", "650.0"}, Expected{"B_D_DIAF", "120.0"},
                              Expected{"MAGISTRAL", "Северная"}, Expected{"B_NAIM_D", "273х7"},
                              Expected{"F_MAT_TR", "Ст20"}, Expected{"F_ZAVOD", "ВМЗ"}})
        EXPECT_EQ(stored[e.field], e.text) << e.field;
    // The placed objects carry the section's diameters.
    for (model::DEntity* object : {static_cast<model::DEntity*>(valves_[0]), static_cast<model::DEntity*>(valves_[1]),
                                   static_cast<model::DEntity*>(drain_)}) {
        // The drain's record lives in the dre table and the valves' records in zad.
        const std::string suffix = object == drain_ ? "dre" : "zad";
        std::map<std::string, std::string> placed = demo_.readBack(suffix, object->entityId());
        // The supply diameter 219 is passed on, while the return pipe's 273 stays.
        EXPECT_EQ(placed["F_DIAM_TR"], "219") << suffix;
        EXPECT_EQ(placed["B_DIAM_TR"], "273") << suffix;
    }

    // A narrower, longer supply pipe loses more head.
    demo_.calculate();
    const double lossAfter = numberOf(demo_.readBack("uch", id)["F_POT"]);
    // The loss must more than double, from a 273 pipe 600 long to a 219 pipe 650 long.
    EXPECT_GT(lossAfter, lossBefore * 2);
}

TEST_F(PassportTest, TheCloseCheckLooksAtEachPipeAndLeavesTheFailingOneInFront)
{
    // Only the return pipe lacks a name. The supply sub-page passes, the return one fails, and the
    // card moves from the general page to the pipes page, sub-page 1, with the return diameter
    // list as the checked control.
    setField("uch", *section_, "B_NAIM_D", "");
    auto card = openCard();
    card->PageControl1->setCurrentIndex(0);
    card->close();
    EXPECT_TRUE(card->isVisible());
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].caption, "Диаметр");
    EXPECT_EQ(ui_.shown()[0].text, "Не выбрано значение !");
    EXPECT_EQ(card->PageControl1->currentWidget(), card->tsPipes);
    EXPECT_EQ(card->PageControl2->currentIndex(), 1);
    EXPECT_EQ(card->CheckedControl(), card->diameterLists[1]);

    card->diameterLists[1]->choose(diameterRow(card->diameterLists[1], "273х7"));
    // Clears the earlier message, so the second close is judged by its own messages alone.
    ui_.clear();
    card->close();
    EXPECT_FALSE(card->isVisible());
}

TEST_F(PassportTest, AYearOutOfRangeOnTheSupplyPipeIsCaughtFirst)
{
    setField("uch", *section_, "B_NAIM_D", "");
    // Both pipes fail here: the supply year 1900 is below 1930, and the return pipe has no name.
    // The supply pipe is checked first, so only its message appears and sub-page 0 comes to the
    // front, even though sub-page 1 was showing.
    setField("uch", *section_, "F_GODZAKL", "1900");
    auto card = openCard();
    card->PageControl1->setCurrentWidget(card->tsPipes);
    card->PageControl2->setCurrentIndex(1);
    card->close();
    EXPECT_TRUE(card->isVisible());
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].caption, "Год закладки");
    EXPECT_EQ(ui_.shown()[0].text, "Допустимый диапазон от 1930 до 2100.");
    EXPECT_EQ(card->PageControl2->currentIndex(), 0);
}

TEST_F(PassportTest, ACopyButtonCopiesThePipeCrosswise)
{
    // Button3 copies crosswise: F_RASCH goes into B_SUGEN and F_SUGEN into B_RASCH.
    setField("uch", *section_, "F_RASCH", "2");
    setField("uch", *section_, "F_SUGEN", "1");
    auto card = openCard();
    card->Button3->click();
    EXPECT_EQ(card->uchTable.fieldByName("B_SUGEN").asFloat(), 2);
    EXPECT_EQ(card->uchTable.fieldByName("B_RASCH").asFloat(), 1);
}

TEST_F(PassportTest, DiametersNotSavedAreNotPassedOn)
{
    auto card = openCard();
    card->diameterLists[0]->choose(diameterRow(card->diameterLists[0], "219х6"));
    // Another program holds the section's record: the post fails.
    const std::int64_t recno = card->uchTable.buffer().record_number();
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    // The child opens the table on its own and locks the record. It reports y or n through the
    // ready pipe, then blocks on the release pipe, so the lock is held for the whole close. _exit
    // keeps the child from running the parent's exit handlers.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto table = dbf::Table::open(demo_.prefix() + "uch.dbf");
        char byte = table && table->lock_record(recno) == dbf::ErrorCode::Ok ? 'y' : 'n';
        (void)!write(ready[1], &byte, 1);
        (void)!read(release[0], &byte, 1);
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    // Answers Yes to closing without the changes after the failed post.
    ui_.answerNext(MessageAnswer::Yes); // close without the changes
    card->close();
    EXPECT_FALSE(card->isVisible());
    // Lets the child finish, then reaps it.
    char byte = 'x';
    (void)!write(release[1], &byte, 1);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(ui_.shown()[0].text, "База данных заблокирована. Изменения не были сохранены");
    // The post failed, so both the section and the first valve still hold 273.
    EXPECT_EQ(demo_.readBack("uch", section_->entityId())["F_DIAM"], "273");
    EXPECT_EQ(demo_.readBack("zad", valves_[0]->entityId())["F_DIAM_TR"], "273");
}

TEST_F(PassportTest, TheLocalResistancesOfOnePipe)
{
    auto card = openCard();
    bool shown = false;
    // Button1Click does not return until the resistances card closes. A zero timer therefore runs
    // these checks while that card is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* resistances = qobject_cast<TfrmCardUCH_MS*>(QApplication::activeModalWidget());
        ASSERT_NE(resistances, nullptr);
        shown = true;
        EXPECT_EQ(resistances->windowTitle(), "Местные сопротивления:  Котельная - ТК-1");
        // Pipe 1 opens the card on the return pipe's B_ fields.
        EXPECT_EQ(testing::BoundFieldName(*resistances->Edit("Rasch")), "B_RASCH");
        EXPECT_FALSE(resistances->Edit("Komp_P")->isEnabled());
        EXPECT_EQ(resistances->uchTable.fieldByName("F_KOMP_SAL").maxValue(), 50);
        EXPECT_EQ(resistances->uchTable.fieldByName("B_VODOM").maxValue(), 3);
        type(resistances->Edit("Filtr_M"), "8");
        type(resistances->Edit("Otv_G_D"), "4");
        type(resistances->Edit("Dopsopr"), "1.5");
        ASSERT_TRUE(resistances->grab().save(QString::fromStdString(testing::TestOutputPath("local-resistances.png"))));
        // Four water meters are refused at close.
        resistances->uchTable.edit();
        resistances->uchTable.fieldByName("B_VODOM").setMaxValue(9);
        resistances->uchTable.fieldByName("B_VODOM").setAsFloat(4);
        resistances->uchTable.fieldByName("B_VODOM").setMaxValue(3);
        resistances->close();
        EXPECT_TRUE(resistances->isVisible());
        ASSERT_FALSE(ui_.shown().empty());
        EXPECT_EQ(ui_.shown().back().caption, "Количество водосчетчиков");
        EXPECT_EQ(ui_.shown().back().text, "Допустимый диапазон от 0 до 3.");
        // A count of 1 is within range, so the second close goes through.
        type(resistances->Edit("Vodom"), "1");
        resistances->close();
        EXPECT_FALSE(resistances->isVisible());
    });
    card->Button1Click(1);
    EXPECT_TRUE(shown);
    // The passport's own later post keeps what the local resistances card stored.
    card->uchTable.edit();
    card->uchTable.fieldByName("B_DLINA").setAsFloat(640);
    card->close();
    std::map<std::string, std::string> stored = demo_.readBack("uch", section_->entityId());
    EXPECT_EQ(stored["B_FILTR_M"], "8");
    EXPECT_EQ(stored["B_OTV_G_D"], "4");
    // B_DOPSOPR is stored with two decimals and B_DLINA with one.
    EXPECT_EQ(stored["B_DOPSOPR"], "1.50");
    EXPECT_EQ(stored["B_VODOM"], "1");
    EXPECT_EQ(stored["B_DLINA"], "640.0");
    // Only the return pipe was edited, so the supply pipe's field stays empty.
    EXPECT_EQ(stored["F_FILTR_M"], "");
}

} // namespace
} // namespace tevra::cards
