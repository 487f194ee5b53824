// The fixture of a card test on the demo network's table set: the tables written by netfixture
// into a temporary directory for the test document's identifier, the product's configuration
// open in the card host, scripted message boxes, and the steps every card test takes: place the
// object the card opens on, add its record, open the card, type into an edit as a user would,
// and run the engine on the tables.
#pragma once

#include "editor/cards/testsupport/CardTestTables.h"
#include "editor/cards/testsupport/DemoTables.h"
#include "editor/cards/testsupport/TestCardHost.h"
#include "editor/model/core/Colors.h"
#include "editor/model/core/EntityKinds.h"
#include "editor/model/editing/FixedViewHost.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Object.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/testsupport/TempDir.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tevra::cards::testing {

// The numbers the last record of the product catalogue `catalogue` ("nasosy", "reg_d") holds in
// its fields, as the object `object` (its name) stored them in its own fields after a card picked
// that record: `fields` pairs the object's field with the catalogue's. `stored` is read back by
// python3-dbfread (ReadObjects).
inline void ExpectLastCatalogueNumbers(const std::map<std::string, std::string>& stored, const std::string& object,
                                       const std::string& catalogue,
                                       std::initializer_list<std::pair<const char*, const char*>> fields)
{
    auto table = OpenTable(ProductDir() + catalogue + ".dbf");
    ASSERT_EQ(table->bottom(), dbf::ErrorCode::Ok);
    for (const auto& [field, catalogueField] : fields) {
        const auto found = stored.find(object + "." + field);
        ASSERT_NE(found, stored.end()) << field;
        EXPECT_EQ(numberOf(found->second), table->field_number(table->field_index(catalogueField))) << field;
    }
}

class DemoCardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tevra::testing::ensureApplication<QApplication>();
        shape_ = model::DShape::Create(view_, {1024, 768, 256.0, 192.0}, {400000, -400000, 300000, -300000},
                                       model::builtInShapeColors(0));
        // The demo network's table set, written for this document's identifier.
        ASSERT_TRUE(WriteDemoTables(dir_.path(), shape_->GetShapeID()));
        host_.openConfig(ProductDir() + "config.dbf");
    }

    // The table set's path prefix.
    std::filesystem::path prefix() const { return dir_.path() / "DEMO"; }

    // Makes `object` an object of the document, drawn with library symbol `symbol`, bound to the
    // record whose identifier is `id`.
    void placeObject(model::DObject& object, long long id, int symbol)
    {
        model::DEntityParams params;
        params.EntityID = id;
        params.kind = model::kKindObject;
        params.layer = static_cast<uint8_t>(model::defaultLayerOfKind(model::kKindObject));
        params.vertices = {{0, 0}};
        object.setSymbol(symbol, 0.0f);
        object.createFromParams(*shape_, params);
    }

    // Appends a record to the table `suffix` of the set: field name -> text (UTF-8); `values`
    // replace the same fields of `record`.
    void addRecord(const std::string& suffix, std::map<std::string, std::string> record,
                   const std::map<std::string, std::string>& values = {})
    {
        for (const auto& [name, value] : values)
            record[name] = value;
        for (auto& [name, value] : record)
            value = Oem(value);
        auto table = OpenTable(dir_.path() / ("DEMO" + suffix + ".dbf"));
        AppendRecord(*table, record);
    }

    // The card of class `Card` prepared on `entity` (none for the common data) and shown.
    template <class Card>
    std::unique_ptr<Card> showCard(model::DEntity* entity)
    {
        auto card = std::make_unique<Card>(host_);
        EXPECT_TRUE(card->Prepare(shape_.get(), entity, nullptr));
        card->show();
        return card;
    }

    // Types `text` (UTF-8) into `edit` over its whole text, key by key, and presses Enter.
    void type(QLineEdit* edit, const char* text) { TypeAndEnter(edit, text); }

    // Runs the engine on the table set, in the directory of its log.
    void calculate() { ASSERT_TRUE(CalculateDemo(dir_.path())); }

    tevra::testing::TempDir dir_;
    ScriptedUiServices ui_;
    ScopedUiServices scope_{ui_};
    model::FixedViewHost view_{800, 600};
    std::unique_ptr<model::DShape> shape_;
    TestCardHost host_{dir_.path().string() + "/", ProductDir(), "DEMO"};
};

// The fixture of a card test on one object of the document whose record the test adds to the
// table `suffix` of the set: the object placed under the record's identifier, the fields every
// record of the test has given once, and the card of class `Card` opened on the object.
template <class Card>
class ObjectCardTest : public DemoCardTest {
protected:
    struct ObjectRecord {
        std::string suffix;                        // the table: "ctp", "krd", ...
        long long entityId = 0;                    // ENTITYID of the record and the object
        std::map<std::string, std::string> fields; // UTF-8 texts every record of the test has
    };

    explicit ObjectCardTest(ObjectRecord record) : record_(std::move(record)) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoCardTest::SetUp());
        placeObject(object_, record_.entityId, 4);
    }

    // Appends the object's record: its identifier and common fields, `values` over them.
    void addObjectRecord(const std::map<std::string, std::string>& values)
    {
        std::map<std::string, std::string> record = record_.fields;
        record["ENTITYID"] = std::to_string(record_.entityId);
        addRecord(record_.suffix, record, values);
    }

    std::unique_ptr<Card> openCard() { return showCard<Card>(&object_); }

    // The card opened on a record of its own for one case of a table: the object's identifier
    // becomes `entityId`, and its record holds `values` over the test's common fields.
    std::unique_ptr<Card> openCardOnNewRecord(std::map<std::string, std::string> values, long long entityId)
    {
        values["ENTITYID"] = std::to_string(entityId);
        object_.ChangeEntityID(*shape_, entityId);
        addObjectRecord(values);
        return openCard();
    }

    // Closes the card as the user would: the message the close showed, none when it showed
    // none (then the card is closed).
    std::optional<ShownMessage> tryClose(Card& card)
    {
        ui_.clear();
        card.close();
        EXPECT_EQ(card.isVisible(), !ui_.shown().empty());
        EXPECT_LE(ui_.shown().size(), 1u);
        return ui_.shown().empty() ? std::nullopt : std::optional<ShownMessage>(ui_.shown()[0]);
    }

    model::DObject object_;

private:
    ObjectRecord record_;
};

} // namespace tevra::cards::testing
