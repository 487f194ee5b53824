// Every card against the table schema: each field the card's data sets declare (its name, kind
// and width) is checked with the field check against the schema's table the set reads: the
// scheme table of the card's object for its main set, the catalogue for the others.
#include "FieldCheck.h"

#include "editor/cards/bui/CardBUI.h"
#include "editor/cards/ctp/CardCTP.h"
#include "editor/cards/fittings/CardDRE.h"
#include "editor/cards/fittings/CardZAD.h"
#include "editor/cards/kk/CardKK.h"
#include "editor/cards/krd/CardKRD.h"
#include "editor/cards/nas/CardNAS.h"
#include "editor/cards/obp/CardOBP.h"
#include "editor/cards/oid/CardOID.h"
#include "editor/cards/pos/CardPos.h"
#include "editor/cards/pot/CardPOT.h"
#include "editor/cards/testsupport/CardTestTables.h"
#include "editor/cards/testsupport/TestCardHost.h"
#include "editor/cards/tk/CardTK.h"
#include "editor/cards/uch/CardPassUCH.h"
#include "editor/cards/zdv/CardZDV.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace tevra::fieldcheck {
namespace {

using cards::CardDatabase;
using cards::FieldKind;
using cards::TfrmCard;

CardKind KindOf(FieldKind kind)
{
    switch (kind) {
    case FieldKind::String:
        return CardKind::Text;
    case FieldKind::Float:
        return CardKind::Number;
    case FieldKind::Integer:
        return CardKind::Integer;
    case FieldKind::Boolean:
        return CardKind::Logical;
    case FieldKind::Date:
        return CardKind::Date;
    }
    return CardKind::Text;
}

struct CardCase {
    const char* card;
    const char* table; // the scheme table of the card's object
    std::function<std::unique_ptr<TfrmCard>(cards::CardHost&)> make;
};

template <class Card>
std::function<std::unique_ptr<TfrmCard>(cards::CardHost&)> Maker()
{
    return [](cards::CardHost& host) { return std::make_unique<Card>(host); };
}

// The fields a card declares, with the tables they are read from; sets whose table is named
// only when the card is prepared (other than the main one) are counted in `unnamed`.
std::vector<CardField> DeclaredFields(const CardCase& c, const TfrmCard& card, int& unnamed)
{
    std::vector<CardField> fields;
    for (const auto& [dataSet, database] : card.BoundDataSets()) {
        std::string table = dataSet->tableName();
        if (dataSet == card.MainTable())
            table = c.table;
        if (table.empty()) {
            ++unnamed;
            continue;
        }
        for (const auto& field : dataSet->fields())
            fields.push_back({c.card, table, field->fieldName(), KindOf(field->kind()), field->size()});
    }
    return fields;
}

// Known disagreements, each left to the card's owner with its reason.
const std::string kKnown[] = {
    // The source card declares the record's key texts as numbers; the table holds them as
    // text (the card never shows them).
    "pos: pos.SCH is declared as number, the schema's field is of type C 3.0",
    "pos: pos.TIP is declared as number, the schema's field is of type C 2.0",
    "pos: pos.NOMER is declared as number, the schema's field is of type C 5.0",
};

TEST(CardFields, EveryFieldACardDeclaresIsInTheSchemaWithItsTypeAndWidth)
{
    tevra::testing::ensureApplication<QApplication>();
    cards::testing::TestCardHost host("/nonexistent/", cards::testing::ProductDir(), "DEMO");
    const CardCase cases[] = {
        {"pos", "pos", Maker<cards::TfrmCardPOS>()},
        {"nas", "nas", Maker<cards::TfrmCardNAS>()},
        {"ctp", "ctp", Maker<cards::TfrmCardCTP>()},
        {"krd", "krd", Maker<cards::TfrmCardKRD>()},
        {"tk", "tk", Maker<cards::TfrmCardTK>()},
        {"zdv", "zdv", Maker<cards::TfrmCardZDV>()},
        {"obp", "obp", Maker<cards::TfrmCardOBP>()},
        {"pot", "pot", Maker<cards::TfrmCardPOT>()},
        {"zad", "zad", Maker<cards::TfrmCardZAD>()},
        {"dre", "dre", Maker<cards::TfrmCardDRE>()},
        {"voz", "voz", Maker<cards::TfrmCardVOZ>()},
        {"uch", "uch", Maker<cards::TfrmPassUCH>()},
        {"bui", "bui", Maker<cards::TfrmCardBUI>()},
        {"thermal chamber", "k-k", Maker<cards::TfrmCardThermal_Camera>()},
        {"inspection pit", "k-k", Maker<cards::TfrmCardInspection_Pit>()},
        {"oid", "oid", Maker<cards::TfrmCardOID>()},
    };
    std::size_t checked = 0;
    for (const CardCase& c : cases) {
        const std::unique_ptr<TfrmCard> card = c.make(host);
        int unnamed = 0;
        // A card that declares no fields takes every field of its tables as they are when it
        // opens them: nothing of its own to set against the schema.
        const std::vector<CardField> fields = DeclaredFields(c, *card, unnamed);
        checked += fields.size();
        for (const std::string& problem : CheckCardFields(schema::Schema::builtin(), fields))
            if (std::find(std::begin(kKnown), std::end(kKnown), problem) == std::end(kKnown))
                ADD_FAILURE() << problem;
    }
    EXPECT_GT(checked, 400u) << "the cards' fields were all seen";
}

} // namespace
} // namespace tevra::fieldcheck
