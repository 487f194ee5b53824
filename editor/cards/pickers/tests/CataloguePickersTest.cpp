// The four catalogue pickers on a consumer record and a regulator record of tables made from the
// product's templates: the entry shown and handed back when the picker closes at once, a new
// entry chosen in the list written into the card's field, the heaters' stage fields, the plate
// layout written on every close, and the empty catalogue refused with its message.
#include "editor/cards/pickers/CataloguePickers.h"
#include "editor/cards/testsupport/CardTestTables.h"
#include "editor/cards/testsupport/TestCardHost.h"
#include "editor/model/core/EntityKinds.h"
#include "editor/model/core/Colors.h"
#include "editor/model/editing/FixedViewHost.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Object.h"
#include "platform/ui/ScriptedUiServices.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace tevra::cards {
namespace {

namespace fs = std::filesystem;
using testing::Oem;

// A value of a record copy as text without its trailing blanks.
std::string valueText(const storage::FieldVariant& value)
{
    // Trailing blanks are cut by taking everything up to the last non-blank character; for an
    // all-blank or empty value find_last_not_of gives npos, and npos + 1 wraps to 0, so the result
    // is the empty string.
    std::string text = storage::VariantToFieldText(value);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Each test gets a fresh temporary scheme directory holding the pot and krd tables made from the
// product's templates, a shape with one object on it, and a host that reads the product's
// catalogues and configuration.
class CataloguePickerTest : public ::testing::Test {
public:
    void SetUp() override
    {
        tevra::testing::ensureApplication<QApplication>();
        testing::CopyTemplate("pot", dir_.path(), "SCH");
        testing::CopyTemplate("krd", dir_.path(), "SCH");
        // The shape is what the pickers receive as their shape argument; it lives on the fixed
        // view host, which must therefore be declared before it.
        shape_ = model::DShape::Create(view_, {1024, 768, 256.0, 192.0}, {400000, -400000, 300000, -300000},
                                       model::builtInShapeColors(0));
        model::DEntityParams params;
        // Entity 77 is the key every consumer record written by addConsumer carries, so a picker
        // opened for this object finds that record.
        params.EntityID = 77;
        params.kind = model::kKindObject;
        params.layer = static_cast<uint8_t>(model::defaultLayerOfKind(model::kKindObject));
        params.vertices = {{0, 0}};
        consumer_.setSymbol(7, 0.0f);
        consumer_.createFromParams(*shape_, params);
        // The configuration supplies the value ranges of the picker fields; the plate cells' range
        // of 0 to 60 checked below comes from it.
        host_.openConfig(testing::ProductDir() + "config.dbf");
    }

    void addConsumer(const std::map<std::string, std::string>& values)
    {
        // ENTITYID and NAIM are defaults a caller's value replaces; every caller value is
        // converted to the OEM code page the tables store, as NAIM is.
        std::map<std::string, std::string> record = {{"ENTITYID", "77"}, {"NAIM", Oem("Дом-9")}};
        for (const auto& [name, value] : values)
            record[name] = Oem(value);
        // The table is closed when this handle goes out of scope, so the record is on disk before
        // a picker opens the file.
        auto table = testing::OpenTable(dir_.path() / "SCHpot.dbf");
        testing::AppendRecord(*table, record);
    }

    std::string stored(const std::string& field)
    {
        // The field is read back from the file, not from any open data set, so it shows only what
        // the picker actually wrote.
        std::string text = testing::Utf(testing::StoredField(dir_.path() / "SCHpot.dbf", "entityID", "77", field));
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

    // Opens the picker modally; `act` runs while it is shown, then it is closed.
    template <class Picker>
    int open(DCardChoiceParams& params, const std::function<void(Picker&)>& act)
    {
        // Stays false when no picker of the expected type became the modal widget, for example
        // when Create threw or showed a different window.
        bool shown = false;
        // The zero-delay timer fires only once Create's modal loop is running, so the active modal
        // widget is by then the picker; the captured locals stay alive because Create does not
        // return before the picker closes.
        QTimer::singleShot(0, [&] {
            auto* picker = qobject_cast<Picker*>(QApplication::activeModalWidget());
            if (!picker)
                return;
            shown = true;
            act(*picker);
            // A plain close, neither OK nor cancel: the tests check that even this hands the
            // current entry back.
            picker->close();
        });
        int result = TfrmCard::Create<Picker>(host_, shape_.get(), &consumer_, &params);
        // -1 tells the caller the picker was never seen, so ASSERT_NE(..., -1) fails rather than
        // passing on a result Create produced without showing anything.
        return shown ? result : -1;
    }

    // The catalogue's records as the table engine reads them: field -> text of record n (1-based).
    std::string catalogueText(const std::string& catalogue, int record, const std::string& field)
    {
        // The catalogue is read straight from the product directory, independent of the picker, so
        // the expected values do not depend on the code under test.
        auto table = testing::OpenTable(testing::ProductDir() + catalogue + ".dbf");
        EXPECT_EQ(table->go(record), tevra::dbf::ErrorCode::Ok);
        std::string text = testing::Utf(table->field_text(table->field_index(field)));
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    int catalogueCount(const std::string& catalogue)
    {
        // The record count doubles as the number of the last record, the one the list's last entry
        // stands for.
        return static_cast<int>(testing::OpenTable(testing::ProductDir() + catalogue + ".dbf")->record_count());
    }

    // Members are built in declaration order: the host and the temporary paths need dir_ first,
    // and scope_ installs ui_ as the current UI services, so these lines must not be reordered.
    tevra::testing::TempDir dir_;
    ScriptedUiServices ui_;
    ScopedUiServices scope_{ui_};
    model::FixedViewHost view_{800, 600};
    std::unique_ptr<model::DShape> shape_;
    model::DObject consumer_;
    testing::TestCardHost host_{dir_.path().string() + "/", testing::ProductDir(), "SCH"};
};

TEST_F(CataloguePickerTest, ClosedAtOnceItHandsBackTheEntryOfTheKeyInTheCard)
{
    addConsumer({{"NAIM_RR", "РР-32"}});
    // No chosen record yet and Chosen false; the picker is expected to fill both.
    DCardChoiceParams params{"SCHpot", "NAIM_RR", nullptr, false};
    ASSERT_NE(open<TfrmChoiceRegRV>(params,
                                    [](TfrmChoiceRegRV& picker) {
                                        EXPECT_EQ(picker.windowTitle(), "Регулятор расхода");
                                        EXPECT_EQ(picker.ValueLabel("G_MAX_RR")->text(), "10");
                                        EXPECT_EQ(picker.ValueLabel("DIAM")->text(), "32");
                                        ASSERT_TRUE(picker.grab().save(QString::fromStdString(
                                            testing::TestOutputPath("flow-regulator-picker.png"))));
                                    }),
              -1);
    ASSERT_TRUE(params.Chosen);
    ASSERT_NE(params.ChosenRecord, nullptr);
    EXPECT_EQ(valueText(params.ChosenRecord->GetValue("NAIM_RR")), Oem("РР-32"));
    // 16 is not in the card's record: it comes from the catalogue entry whose key РР-32 the card
    // holds.
    EXPECT_EQ(std::get<double>(params.ChosenRecord->GetValue("PROPUSK_RR")), 16);
    EXPECT_EQ(stored("NAIM_RR"), "РР-32");
    // No message was shown while the picker opened and closed.
    EXPECT_TRUE(ui_.shown().empty());
}

TEST_F(CataloguePickerTest, AKeyTheCatalogueLacksGivesItsFirstEntryAndStays)
{
    // РР-999 is absent from the regulator catalogue.
    addConsumer({{"NAIM_RR", "РР-999"}});
    DCardChoiceParams params{"SCHpot", "NAIM_RR", nullptr, false};
    ASSERT_NE(open<TfrmChoiceRegRV>(params, [](TfrmChoiceRegRV&) {}), -1);
    ASSERT_TRUE(params.Chosen);
    // The entry handed back is the catalogue's first record, yet the card's own field keeps the
    // unknown key, because nothing was chosen in the list.
    EXPECT_EQ(testing::Utf(valueText(params.ChosenRecord->GetValue("NAIM_RR"))), catalogueText("reg_r", 1, "NAIM_RR"));
    EXPECT_EQ(stored("NAIM_RR"), "РР-999");
}

TEST_F(CataloguePickerTest, AChosenEntryIsWrittenIntoTheCardsFieldAndHandedBack)
{
    // For the heaters the stage is a stage number, and the picker writes the name field of that
    // stage, so stage "1" gives NAME_PDG1 and stage "2" gives NAME_PDG2; the regulator writes the
    // field it is given.
    struct Case {
        const char* catalogue;
        const char* stage;     // DataField
        const char* cardField; // what the list writes
        std::function<int(CataloguePickerTest&, DCardChoiceParams&)> open;
        const char* shownField; // a catalogue field with its value label
    };
    const Case cases[] = {
        {"reg_r", "NAIM_RR", "NAIM_RR",
         [](CataloguePickerTest& t, DCardChoiceParams& p) {
             // count() - 1 is the list's last entry, which stands for the catalogue's last record.
             return t.open<TfrmChoiceRegRV>(p, [](TfrmChoiceRegRV& k) { k.lcbNaim->choose(k.lcbNaim->count() - 1); });
         },
         "PROPUSK_RR"},
        {"podogr", "1", "NAME_PDG1",
         [](CataloguePickerTest& t, DCardChoiceParams& p) {
             return t.open<TfrmChoicePodog>(p, [](TfrmChoicePodog& k) { k.lcbNaim->choose(k.lcbNaim->count() - 1); });
         },
         "FN"},
        {"podogr_p", "2", "NAME_PDG2",
         [](CataloguePickerTest& t, DCardChoiceParams& p) {
             return t.open<TfrmChoicePodog_Plate>(
                 p, [](TfrmChoicePodog_Plate& k) { k.lcbNaim->choose(k.lcbNaim->count() - 1); });
         },
         "TOLSINA"},
    };
    // One record serves all three cases, since each writes a different field.
    addConsumer({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catalogue);
        DCardChoiceParams params{"SCHpot", c.stage, nullptr, false};
        ASSERT_NE(c.open(*this, params), -1);
        const int last = catalogueCount(c.catalogue);
        // The regulator catalogue keys its entries by NAIM_RR, both heater catalogues by NAME_PDG.
        const std::string key = c.catalogue == std::string("reg_r") ? "NAIM_RR" : "NAME_PDG";
        EXPECT_EQ(stored(c.cardField), catalogueText(c.catalogue, last, key));
        ASSERT_TRUE(params.Chosen);
        // The values are compared as numbers, so the text format of the record copy and of the
        // catalogue file need not agree.
        EXPECT_EQ(testing::numberOf(valueText(params.ChosenRecord->GetValue(c.shownField))),
                  testing::numberOf(catalogueText(c.catalogue, last, c.shownField)));
    }
}

TEST_F(CataloguePickerTest, TheShellHeaterEditsTheStagesCounts)
{
    // Stage "0" means the fields with suffix 0: NAME_PDG0, NGR0 and Z_S0.
    addConsumer({{"NAME_PDG0", "ПВ 57х4"}, {"NGR0", "1"}, {"Z_S0", "2"}});
    DCardChoiceParams params{"SCHpot", "0", nullptr, false};
    ASSERT_NE(open<TfrmChoicePodog>(params,
                                    [](TfrmChoicePodog& picker) {
                                        EXPECT_EQ(picker.windowTitle(), "Подогреватель кожухотрубный");
                                        EXPECT_EQ(picker.dbeNGR->text(), "1");
                                        EXPECT_EQ(picker.ValueLabel("FN")->text(), "0.75");
                                        picker.dbeZ_S->setFocus();
                                        // Selecting everything first makes the typed 6 replace the
                                        // stored 2 instead of being appended to it.
                                        picker.dbeZ_S->selectAll();
                                        testing::TypeText(picker.dbeZ_S, "6");
                                        ASSERT_TRUE(picker.grab().save(QString::fromStdString(
                                            testing::TestOutputPath("shell-heater-picker.png"))));
                                    }),
              -1);
    EXPECT_EQ(testing::numberOf(stored("Z_S0")), 6);
    EXPECT_EQ(testing::numberOf(stored("NGR0")), 1);
    // NGR1 belongs to stage 1, which this picker must leave blank.
    EXPECT_EQ(stored("NGR1").find_first_not_of(' '), std::string::npos);
}

TEST_F(CataloguePickerTest, ThePlateLayoutIsReadAndWrittenOnEveryClose)
{
    struct Case {
        const char* name;
        std::string stored;
        std::function<void(TfrmChoicePodog_Plate&)> act;
        std::string written;
    };
    // The layout text is 31 characters: five 3-character cells, a slash, five more cells; a cell
    // that reads as no number is written back blank, and text too short to hold the slash reads as
    // no cells and is written as blanks around the slash.
    const Case cases[] = {
        {"unchanged", "  2    14      /  1  1         ", [](TfrmChoicePodog_Plate&) {},
         "  2    14      /  1  1         "},
        {"a cell typed", "  2    14      /  1  1         ",
         [](TfrmChoicePodog_Plate& picker) {
             // Cell 9 is the last cell of the second row, so the typed 7 lands in the last three
             // characters as "  7".
             picker.layoutEdits[9]->setFocus();
             testing::TypeText(picker.layoutEdits[9], "7");
             // Moving the focus on ends the edit in the typed cell, as a user leaving it would.
             picker.layoutEdits[0]->setFocus();
         },
         "  2    14      /  1  1        7"},
        {"a cell that is no number reads as empty", "  2  x 14      /  1  1         ", [](TfrmChoicePodog_Plate&) {},
         "  2    14      /  1  1         "},
        {"short text: nothing read", "  3", [](TfrmChoicePodog_Plate&) {}, "               /               "},
    };
    // Each case gets its own record, with ids from 100 up, away from the 77 that SetUp uses.
    long long id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The object takes the case's id so the picker opens the record just appended.
        consumer_.ChangeEntityID(*shape_, id);
        auto table = testing::OpenTable(dir_.path() / "SCHpot.dbf");
        testing::AppendRecord(*table, {{"ENTITYID", std::to_string(id)}, {"SH_VVP1", c.stored}});
        table.reset();
        DCardChoiceParams params{"SCHpot", "1", nullptr, false};
        ASSERT_NE(open<TfrmChoicePodog_Plate>(params, c.act), -1);
        EXPECT_EQ(testing::StoredField(dir_.path() / "SCHpot.dbf", "entityID", std::to_string(id), "SH_VVP1"),
                  c.written);
        ++id;
    }
}

TEST_F(CataloguePickerTest, ThePlateCellsTakeTheirRangeFromTheConfiguration)
{
    addConsumer({});
    DCardChoiceParams params{"SCHpot", "0", nullptr, false};
    ASSERT_NE(open<TfrmChoicePodog_Plate>(params,
                                          [](TfrmChoicePodog_Plate& picker) {
                                              // So3 is the picker's own field for a plate cell;
                                              // its range is checked here as read from the
                                              // configuration.
                                              Field& cell = picker.tmpTable.fieldByName("So3");
                                              EXPECT_EQ(cell.minValue(), 0);
                                              EXPECT_EQ(cell.maxValue(), 60);
                                              picker.layoutEdits[0]->setFocus();
                                              testing::TypeText(picker.layoutEdits[0], "2");
                                              picker.layoutEdits[5]->setFocus();
                                              // Cell 5 is the first cell of the second row, so its
                                              // value is written just after the slash.
                                              testing::TypeText(picker.layoutEdits[5], "1");
                                              // The focus moves on so the last typed cell ends its
                                              // edit before the picker closes.
                                              picker.lcbNaim->setFocus();
                                              ASSERT_TRUE(picker.grab().save(QString::fromStdString(
                                                  testing::TestOutputPath("plate-heater-picker.png"))));
                                          }),
              -1);
    // The record starts with an empty layout, so only the two typed cells appear.
    EXPECT_EQ(testing::StoredField(dir_.path() / "SCHpot.dbf", "entityID", "77", "SH_VVP0"),
              "  2            /  1            ");
}

TEST_F(CataloguePickerTest, TheRegulatorPickerShowsTheCatalogueValues)
{
    // The pressure regulator picker works on the krd table, keyed here by NAIM_R_F.
    auto table = testing::OpenTable(dir_.path() / "SCHkrd.dbf");
    testing::AppendRecord(*table, {{"ENTITYID", "77"}, {"NAIM_R_F", Oem("РД-50")}});
    table.reset();
    DCardChoiceParams params{"SCHkrd", "NAIM_R_F", nullptr, false};
    ASSERT_NE(open<TfrmChoiceKRD>(params,
                                  [](TfrmChoiceKRD& picker) {
                                      EXPECT_EQ(picker.ValueLabel("PROPUSK")->text(), "32");
                                      EXPECT_EQ(picker.ValueLabel("PRESS_MAX")->text(), "100");
                                      ASSERT_TRUE(picker.grab().save(QString::fromStdString(
                                          testing::TestOutputPath("pressure-regulator-picker.png"))));
                                  }),
              -1);
    EXPECT_TRUE(params.Chosen);
}

TEST_F(CataloguePickerTest, AnEmptyCatalogueIsRefusedWithItsName)
{
    // A product directory whose heater catalogue holds no records.
    tevra::testing::TempDir product;
    // The index file is copied only when the product has one; the table file is needed in any
    // case.
    for (const char* extension : {".dbf", ".cdx"}) {
        fs::path from = fs::path(testing::ProductDir()) / (std::string("podogr") + extension);
        if (fs::exists(from))
            fs::copy_file(from, product.path() / from.filename());
    }
    // zap removes every record, so the heater catalogue becomes empty.
    ASSERT_EQ(testing::OpenTable(product.path() / "podogr.dbf")->zap(), tevra::dbf::ErrorCode::Ok);
    // A second host that reads its catalogues from the emptied copy instead of the real product
    // directory.
    testing::TestCardHost host(dir_.path().string() + "/", product.path().string() + "/", "SCH");
    addConsumer({});
    DCardChoiceParams params{"SCHpot", "1", nullptr, false};
    // The picker refuses to open: exactly one message naming the table is shown and Create ends in
    // SilentAbort, with nothing handed back.
    EXPECT_THROW(TfrmCard::Create<TfrmChoicePodog>(host, shape_.get(), &consumer_, &params), model::SilentAbort);
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].text, "podogrTable: база данных не содержит записей");
    EXPECT_FALSE(params.Chosen);
}

} // namespace
} // namespace tevra::cards
