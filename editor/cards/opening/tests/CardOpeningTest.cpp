// Every card of the card table opens on its entity of the demo scheme: the card class follows
// the entity's kind and subtype (or construction symbol), and the card opened shows that
// entity's record (the consumer card too); its edits take their fields' widths, and a number
// too wide for its field is refused naming the field by its label. Objects the demo lacks
// (booster and mixing stations, a regulator point, a jumper node, a generalised consumer) get a
// record of their own.
#include "editor/cards/opening/CardOpening.h"
#include "editor/cards/base/CardForm.h"
#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/dataaware/Field.h"
#include "editor/cards/dataaware/TableDataSet.h"
#include "editor/cards/testsupport/CardTestTables.h"
#include "editor/cards/testsupport/DemoScheme.h"
#include "editor/data/tableset/SchemaField.h"
#include "platform/ui/ScriptedUiServices.h"

#include <QTimer>

#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tevra::cards {
namespace {

using model::CardClass;
using testing::Oem;

class CardOpeningTest : public ::testing::Test {
protected:
    // An object with a record appended to the table of its subtype.
    model::DObject& objectWithRecord(const std::string& suffix, int subtype, const std::string& name)
    {
        testing::AppendRecord(demo_.table(suffix), {{"ENTITYID", std::to_string(nextId_)},
                                                    {"SHAPEID", std::to_string(demo_.shape().GetShapeID())},
                                                    {"NAIM", Oem(name)}});
        demo_.table(suffix).unlock();
        ++nextId_;
        return demo_.object(suffix, subtype, name, {0, 0});
    }

    struct CardCase {
        model::DEntity* entity;
        CardClass cardClass;
    };
    // The object cards in the order of their subtypes, each object with its record, from the
    // source up to the generalised consumer (the consumer, whose record its caller sets up, is
    // not among them).
    std::vector<CardCase> objectCardsUpToTheConsumer(model::DObject& source, model::DObject& node)
    {
        return {
            {&source, CardClass::POS},
            {&objectWithRecord("nas", 1, "НС-1"), CardClass::NAS},
            {&objectWithRecord("ctp", 2, "СНС-1"), CardClass::CTP},
            {&objectWithRecord("krd", 3, "РД-1"), CardClass::KRD},
            {&node, CardClass::TK},
            {&objectWithRecord("zdv", 5, "П-1"), CardClass::ZDV},
            {&objectWithRecord("obp", 6, "ОП-1"), CardClass::OBP},
        };
    }

    // Opens the card of the entity's class; gives the title of the card shown (closed at once
    // without its close check, after `inspect` has looked at it), or "" when none was shown.
    std::string open(model::DEntity& entity, CardClass expected, const std::function<void(TfrmCard&)>& inspect = {})
    {
        const std::optional<CardClass> found = CardClassOf(entity);
        EXPECT_TRUE(found.has_value());
        if (!found)
            return {};
        EXPECT_EQ(static_cast<int>(*found), static_cast<int>(expected));
        return openOfClass(&entity, *found, inspect);
    }

    // Opens the card of a class on the entity (none for the common data), as `open` does.
    std::string openOfClass(model::DEntity* entity, CardClass cardClass,
                            const std::function<void(TfrmCard&)>& inspect = {})
    {
        std::string title;
        QTimer::singleShot(0, [&] {
            auto* card = qobject_cast<TfrmCard*>(QApplication::activeModalWidget());
            if (!card)
                return;
            title = card->windowTitle().toStdString();
            if (inspect)
                inspect(*card);
            card->QDialog::done(QDialog::Rejected);
        });
        EXPECT_TRUE(OpenCardOfClass(demo_, cardClass, entity, demo_.shape()));
        return title;
    }

    ScriptedUiServices ui_;
    ScopedUiServices scope_{ui_};
    testing::DemoScheme demo_;
    int64_t nextId_ = 900001;
};

TEST_F(CardOpeningTest, EveryCardOpensOnItsEntity)
{
    model::DObject& source = demo_.object("pos", 0, "Котельная", {0, 0});
    model::DObject& node = demo_.object("tk", 4, "ТК-1", {100000, 0});
    model::DPipe& section = demo_.section(source, node);
    struct Case {
        model::DEntity* entity;
        CardClass cardClass;
        const char* title;
    };
    const Case cases[] = {
        {&source, CardClass::POS, "Источник теплоты"},
        {&objectWithRecord("nas", 1, "НС-1"), CardClass::NAS, "Подкачивающие насосы"},
        {&objectWithRecord("ctp", 2, "СНС-1"), CardClass::CTP, "Смесительные насосы"},
        {&objectWithRecord("krd", 3, "РД-1"), CardClass::KRD, "Регулятор давления  "},
        {&node, CardClass::TK, "Точка"},
        {&objectWithRecord("zdv", 5, "П-1"), CardClass::ZDV, "Точка с перемычкой"},
        {&objectWithRecord("obp", 6, "ОП-1"), CardClass::OBP, "Обобщенный потребитель"},
        {&demo_.place(section, 8, 0.3f), CardClass::ZAD, "Запорная арматура: Котельная - ТК-1"},
        {&demo_.place(section, 10, 0.5f), CardClass::DRE, "Дренаж: Котельная - ТК-1"},
        {&demo_.place(section, 11, 0.7f), CardClass::VOZ, "Воздушник: Котельная - ТК-1"},
        {&section, CardClass::PassUCH, "Паспорт участка:   Котельная - ТК-1"},
        {&demo_.construction(false, 0, {{"NAIM", "Дом-1"}}), CardClass::BUI, "Здание"},
        {&demo_.construction(true, 0, {{"NAIM", "ТК-1"}}), CardClass::ThermalCamera, "Тепловая камера"},
        {&demo_.construction(true, 1, {{"NAIM", "СК-1"}}), CardClass::InspectionPit, "Смотровой колодец"},
        {&demo_.object("pot", 7, "Дом-1", {0, 100000}), CardClass::POT, "Абонент"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ui_.clear();
        const std::string title = open(*c.entity, c.cardClass);
        EXPECT_EQ(title.rfind(c.title, 0), 0u) << title;
        EXPECT_TRUE(ui_.shown().empty()) << ui_.shown()[0].text;
    }
}

// A card bounds a text field's edit to the field's width: the width of the field in the table the
// card has open, read from that table's header.
TEST_F(CardOpeningTest, EveryObjectCardBoundsItsTextFieldsToTheTableWidths)
{
    model::DObject& source = demo_.object("pos", 0, "Котельная", {0, 0});
    std::vector<CardCase> cases = objectCardsUpToTheConsumer(source, demo_.object("tk", 4, "ТК-1", {100000, 0}));
    cases.push_back({&demo_.object("pot", 7, "Дом-1", {0, 100000}), CardClass::POT});
    for (const CardCase& c : cases) {
        int bounded = 0;
        const std::string title = open(*c.entity, c.cardClass, [&](TfrmCard& card) {
            const TableDataSet* record = card.MainTable();
            ASSERT_NE(record, nullptr);
            ASSERT_NE(record->table(), nullptr);
            for (const auto& field : record->fields()) {
                if (!field->isString() || field->size() == 0)
                    continue;
                const int index = record->table()->field_index(field->fieldName());
                ASSERT_GE(index, 0) << field->fieldName();
                EXPECT_EQ(field->size(), record->table()->field(index).length)
                    << record->tableName() << "." << field->fieldName();
                ++bounded;
            }
        });
        SCOPED_TRACE(title);
        EXPECT_FALSE(title.empty());
        // Every object card but the mixing station's bounds some of its text fields.
        if (c.cardClass != CardClass::CTP) {
            EXPECT_GT(bounded, 0);
        }
    }
}

// Every edit of every card that stores into a text field of the scheme's tables takes exactly as
// many characters as the product schema gives that field: the seventh letter typed into the
// valve's five-letter name is refused, not cut off when the field is stored.
TEST_F(CardOpeningTest, EveryCardsEditsTakeExactlyTheirFieldsWidths)
{
    model::DObject& source = demo_.object("pos", 0, "Котельная", {0, 0});
    model::DObject& node = demo_.object("tk", 4, "ТК-1", {100000, 0});
    model::DPipe& section = demo_.section(source, node);
    std::vector<CardCase> cases = objectCardsUpToTheConsumer(source, node);
    const CardCase others[] = {
        {&demo_.place(section, 8, 0.3f), CardClass::ZAD},
        {&demo_.place(section, 10, 0.5f), CardClass::DRE},
        {&demo_.place(section, 11, 0.7f), CardClass::VOZ},
        {&section, CardClass::PassUCH},
        {&demo_.construction(false, 0, {{"NAIM", "Дом-1"}}), CardClass::BUI},
        {&demo_.construction(true, 0, {{"NAIM", "ТК-1"}}), CardClass::ThermalCamera},
        {&demo_.construction(true, 1, {{"NAIM", "СК-1"}}), CardClass::InspectionPit},
        {&demo_.object("pot", 7, "Дом-1", {0, 100000}), CardClass::POT},
        {nullptr, CardClass::OID},
    };
    cases.insert(cases.end(), std::begin(others), std::end(others));
    const std::string prefix = demo_.schemeName();
    std::set<std::string> walked; // "suffix.FIELD" of every text edit looked at
    int typedInto = 0;
    for (const CardCase& c : cases) {
        ui_.clear();
        const std::string title = openOfClass(c.entity, c.cardClass, [&](TfrmCard& card) {
            for (DBEdit* edit : card.findChildren<DBEdit*>()) {
                const Field* field = edit->boundField();
                const auto* table = field ? dynamic_cast<const TableDataSet*>(&field->dataSet()) : nullptr;
                if (!field || !field->isString() || !table || table->tableName().rfind(prefix, 0) != 0)
                    continue;
                const std::string suffix = table->tableName().substr(prefix.size());
                const int width = storage::SchemaField(suffix.c_str(), field->fieldName()).length;
                SCOPED_TRACE(suffix + "." + field->fieldName());
                walked.insert(suffix + "." + field->fieldName());
                EXPECT_EQ(edit->maxLength(), width);
                if (edit->isReadOnly() || !edit->isEnabled())
                    continue;
                // Typing two letters more than the field holds leaves exactly the field's width.
                edit->clear();
                testing::TypeText(edit, QString(width + 2, QChar(u'Ж')));
                EXPECT_EQ(edit->text().size(), width);
                ++typedInto;
            }
        });
        SCOPED_TRACE(title);
        EXPECT_FALSE(title.empty());
        EXPECT_TRUE(ui_.shown().empty()) << ui_.shown()[0].text;
    }
    // The walk met the edits of the cards that had none bounded before, and typed into some.
    for (const char* edit : {"zad.F_NAIM", "zad.B_NAIM", "dre.F_NAIM", "dre.B_NAIM", "voz.F_NAIM", "voz.B_NAIM",
                             "uch.COMMEN", "pot.ADRESS", "bui.NAIM"})
        EXPECT_EQ(walked.count(edit), 1u) << edit;
    EXPECT_GT(typedInto, 10);
}

// A number too wide for its field, typed into any numeric edit of any card, is refused with a
// box that names the field by its display label, in its caption and its text, as every other
// message of the cards does. A field whose range already refuses such a number is passed over
// (the range message comes first).
TEST_F(CardOpeningTest, EveryCardNamesATooWideNumbersFieldByItsLabel)
{
    model::DObject& source = demo_.object("pos", 0, "Котельная", {0, 0});
    model::DObject& node = demo_.object("tk", 4, "ТК-1", {100000, 0});
    model::DPipe& section = demo_.section(source, node);
    std::vector<CardCase> cases = objectCardsUpToTheConsumer(source, node);
    const CardCase others[] = {
        {&demo_.place(section, 8, 0.3f), CardClass::ZAD},
        {&demo_.place(section, 10, 0.5f), CardClass::DRE},
        {&demo_.place(section, 11, 0.7f), CardClass::VOZ},
        {&section, CardClass::PassUCH},
        {&demo_.construction(false, 0, {{"NAIM", "Дом-1"}}), CardClass::BUI},
        {&demo_.construction(true, 0, {{"NAIM", "ТК-1"}}), CardClass::ThermalCamera},
        {&demo_.construction(true, 1, {{"NAIM", "СК-1"}}), CardClass::InspectionPit},
        {&demo_.object("pot", 7, "Дом-1", {0, 100000}), CardClass::POT},
        {nullptr, CardClass::OID},
    };
    cases.insert(cases.end(), std::begin(others), std::end(others));
    std::set<std::string> typedInto; // "table.FIELD" of every number refused for its width
    for (const CardCase& c : cases) {
        ui_.clear();
        const std::string title = openOfClass(c.entity, c.cardClass, [&](TfrmCard& card) {
            for (DBEdit* edit : card.findChildren<DBEdit*>()) {
                Field* field = edit->boundField();
                const auto* table = field ? dynamic_cast<const TableDataSet*>(&field->dataSet()) : nullptr;
                if (!field || !field->isNumeric() || !table || !table->table() || edit->isReadOnly() ||
                    !edit->isEnabled())
                    continue;
                // One digit more than the field's whole width holds.
                const int width = table->table()->field(table->table()->field_index(field->fieldName())).length;
                const std::string digits(static_cast<size_t>(width) + 1, '9');
                double number = 0;
                for (size_t i = 0; i < digits.size(); ++i)
                    number = number * 10 + 9;
                if (field->hasRange() && (number < field->minValue() || number > field->maxValue()))
                    continue;
                const std::string name = table->tableName() + "." + field->fieldName();
                SCOPED_TRACE(name);
                const std::string before = field->asString();
                ui_.clear();
                testing::TypeAndEnter(edit, digits.c_str());
                ASSERT_EQ(ui_.shown().size(), 1u);
                const std::string label = field->displayLabel();
                EXPECT_TRUE(field->hasOwnDisplayLabel()) << "labelled only by its name";
                EXPECT_EQ(ui_.shown()[0].caption, label);
                EXPECT_EQ(ui_.shown()[0].text, "Значение не помещается в поле '" + label + "'");
                EXPECT_EQ(field->asString(), before) << "the refused number was not stored";
                typedInto.insert(name);
                // The box took the focus from the edit: give it back its field's value.
                edit->clearFocus();
                QApplication::processEvents();
            }
        });
        SCOPED_TRACE(title);
        EXPECT_FALSE(title.empty());
    }
    // The two the users met: the chamber's length and the mixing station's second group of pumps.
    const std::string prefix = demo_.schemeName();
    for (const std::string& field : {prefix + "k-k.H", prefix + "ctp.X2_KOL"})
        EXPECT_EQ(typedInto.count(field), 1u) << field;
    EXPECT_GT(typedInto.size(), 40u);
}

TEST_F(CardOpeningTest, AnEntityWithoutARecordOpensNoCard)
{
    model::DObject& source = demo_.object("pos", 0, "Котельная", {0, 0});
    source.params().EntityID = 424242;
    EXPECT_THROW(OpenCardOfClass(demo_, CardClass::POS, &source, demo_.shape()), model::SilentAbort);
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].text, "Ошибка открытия карточки: поиск объекта в базе данных");
}

} // namespace
} // namespace tevra::cards
