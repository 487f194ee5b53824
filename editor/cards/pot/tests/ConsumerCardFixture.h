// What the consumer card's tests share: the demo network's tables in a temporary directory, the
// consumer Дом-5 as an object of the document, the card opened on it, typing into its controls,
// and scripted pickers that hand back catalogue records and write their keys into the card's
// record as the real pickers do.
#pragma once

#include "editor/cards/dataaware/CardTableOperations.h"
#include "editor/cards/pickers/CataloguePickers.h"
#include "editor/cards/pot/CardPOT.h"
#include "editor/cards/testsupport/CardTestTables.h"
#include "editor/cards/testsupport/DemoTables.h"
#include "editor/cards/testsupport/TestCardHost.h"
#include "editor/model/core/EntityKinds.h"
#include "editor/model/core/Colors.h"
#include "editor/model/editing/FixedViewHost.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Object.h"
#include "platform/ui/ScriptedUiServices.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tevra::cards::testing {

namespace fs = std::filesystem;

// Runs `script` on the modal picker of class Picker once it shows, and leaves its picture.
template <class Picker>
inline void onPicker(const char* picture, std::function<void(Picker&)> script, bool& shown)
{
    QTimer::singleShot(0, [picture, script, &shown] {
        auto* picker = qobject_cast<Picker*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        shown = true;
        script(*picker);
        if (picture) {
            ASSERT_TRUE(picker->grab().save(QString::fromStdString(testing::TestOutputPath(picture))));
        }
        picker->close();
    });
}

// Picks the row of a lookup list showing `text`.
inline void pickRow(DBLookupList* list, const char* text)
{
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text().trimmed().startsWith(QString::fromUtf8(text)))
            list->choose(row);
}

class ConsumerCardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tevra::testing::ensureApplication<QApplication>();
        shape_ = model::DShape::Create(view_, {1024, 768, 256.0, 192.0}, {400000, -400000, 300000, -300000},
                                       model::builtInShapeColors(0));
        ASSERT_TRUE(WriteDemoTables(dir_.path(), shape_->GetShapeID()));
        host_.openConfig(ProductDir() + "config.dbf");
        id_ = EntityIdOf(potPath(), "Дом-5");
        ASSERT_NE(id_, 0);
        model::DEntityParams params;
        params.EntityID = id_;
        params.kind = model::kKindObject;
        params.layer = static_cast<uint8_t>(model::defaultLayerOfKind(model::kKindObject));
        params.vertices = {{0, 0}};
        consumer_.setSymbol(7, 0.0f);
        consumer_.createFromParams(*shape_, params);
        // What the card asks for and the demo leaves empty: the heating system's chart name, the
        // flow regulator's mode, the elevator and the heating devices.
        store({{"GRFNAIM_A", "95-70"},
               {"MODE_RR", "Не устан."},
               {"NOM_ELEV_F", "3"},
               {"DIAM_SOP_F", "10"},
               {"TYP_PR_OT", "радиаторы"}});
    }

    fs::path potPath() const { return dir_.path() / "DEMOpot.dbf"; }

    // Writes fields of the consumer's record before the card opens.
    void store(const std::map<std::string, std::string>& values) { WriteStoredFields(potPath(), id_, values); }

    // Blanks every field of the consumer's record but its keys, name and level, and the network
    // chart and source that the complex's controller writes: a consumer just drawn whose chart
    // the controller has filled in.
    void blankConsumer()
    {
        const std::set<std::string> kept = {"SHAPEID", "ENTITYID", "STATUS",   "SCH",     "TIP",      "NOMER",
                                            "NAIM",    "TIP2",     "NOMER2",   "GEO_OTM", "GRFNAIM",  "IST_T_CO",
                                            "NO_T_N",  "NO_T_POD", "NO_T_OBR", "IG_T_N",  "IG_T_POD", "IG_T_OBR",
                                            "SR_T_N",  "SR_T_POD", "SR_T_OBR", "KT_T_N",  "KT_T_POD", "KT_T_OBR"};
        std::map<std::string, std::string> blanks;
        auto table = OpenTable(potPath());
        for (int i = 0; i < table->field_count(); ++i)
            if (!kept.contains(table->field(i).name))
                blanks[table->field(i).name] = "";
        table.reset();
        store(blanks);
        // What the controller writes: the network's chart 150-70 and the consumer's source.
        store({{"GRFNAIM", "150-70"},
               {"NO_T_N", "8"},
               {"NO_T_POD", "70"},
               {"NO_T_OBR", "35"},
               {"IG_T_N", "2"},
               {"IG_T_POD", "70"},
               {"IG_T_OBR", "41.7"},
               {"SR_T_N", "-14"},
               {"SR_T_POD", "117.1"},
               {"SR_T_OBR", "58.9"},
               {"KT_T_N", "-26"},
               {"KT_T_POD", "150"},
               {"KT_T_OBR", "70"},
               {"IST_T_CO", "Котельная"}});
    }

    std::unique_ptr<TfrmCardPOT> openCard()
    {
        auto card = std::make_unique<TfrmCardPOT>(host_);
        EXPECT_TRUE(card->Prepare(shape_.get(), &consumer_, nullptr));
        card->OpenShellHeaterPicker = [this](TfrmCardPOT&, DCardChoiceParams& choice) {
            pickHeater(choice, "podogr", shellHeater_);
        };
        card->OpenPlateHeaterPicker = [this](TfrmCardPOT&, DCardChoiceParams& choice) {
            pickHeater(choice, "podogr_p", plateHeater_);
        };
        card->OpenFlowRegulatorPicker = [this](TfrmCardPOT&, DCardChoiceParams& choice) {
            pickEntry(choice, "reg_r", "NAIM_RR", regulator_, {{choice.DataField, regulator_}});
        };
        card->show();
        return card;
    }

    // Types into an edit as a user would and leaves it with Enter.
    void type(QLineEdit* edit, const std::string& text)
    {
        edit->setFocus();
        edit->selectAll();
        TypeText(edit, QString::fromStdString(text));
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void type(TfrmCardPOT& card, const char* field, const std::string& text) { type(card.edits.at(field), text); }

    // What a picker does: writes `keys` into the card's record through a data set of its own on
    // the card's table, and hands back the catalogue entry whose `keyField` is `entry`.
    void pickEntry(DCardChoiceParams& choice, const char* catalogue, const char* keyField, const std::string& entry,
                   const std::map<std::string, std::string>& keys)
    {
        pickerCalls_.push_back(std::string(catalogue) + ":" + choice.TableAlias + ":" + choice.DataField);
        TableDataSet cardRecord;
        cardRecord.setDatabaseDir(dir_.path().string() + "/");
        cardRecord.setTableName(choice.TableAlias);
        cardRecord.open();
        cardRecord.selectTag("entityID");
        ASSERT_TRUE(cardRecord.findKey(std::to_string(id_)));
        cardRecord.edit();
        for (const auto& [name, value] : keys)
            cardRecord.fieldByName(name).setAsString(Oem(value));
        cardRecord.post();

        TableDataSet entries;
        entries.setDatabaseDir(ProductDir());
        entries.setTableName(catalogue);
        entries.open();
        ASSERT_TRUE(entries.locate(keyField, storage::FieldVariant(Oem(entry))));
        choice.ChosenRecord = std::make_unique<storage::DRecord>(RecordFromDataSet(entries));
        choice.Chosen = true;
    }

    void pickHeater(DCardChoiceParams& choice, const char* catalogue, const std::string& entry)
    {
        const std::string& k = choice.DataField;
        std::map<std::string, std::string> keys = {{"NAME_PDG" + k, entry}};
        if (std::string(catalogue) == "podogr") {
            keys["NGR" + k] = "1";
            keys["Z_S" + k] = sections_;
        } else {
            keys["SH_VVP" + k] = "  2    14      /  1  1         ";
        }
        pickEntry(choice, catalogue, "NAME_PDG", entry, keys);
    }

    tevra::testing::TempDir dir_;
    ScriptedUiServices ui_;
    ScopedUiServices scope_{ui_};
    model::FixedViewHost view_{800, 600};
    std::unique_ptr<model::DShape> shape_;
    model::DObject consumer_;
    long long id_ = 0;
    TestCardHost host_{dir_.path().string() + "/", ProductDir(), "DEMO"};
    // What the scripted pickers hand back, and what they were asked (catalogue:alias:field).
    std::string shellHeater_ = "ПВ 114х4";
    std::string sections_ = "4";
    std::string plateHeater_ = "НН-14";
    std::string regulator_ = "РР-50";
    std::vector<std::string> pickerCalls_;
};

} // namespace tevra::cards::testing
