// The card classes by entity and opening a card of a class.
#include "editor/cards/opening/CardOpening.h"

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
#include "editor/cards/tk/CardTK.h"
#include "editor/cards/uch/CardPassUCH.h"
#include "editor/cards/zdv/CardZDV.h"
#include "editor/model/core/EntityKinds.h"
#include "editor/model/objects/Construction.h"
#include "editor/model/objects/Object.h"

namespace tevra::cards {

using model::CardClass;

// Drops the subtype's sign before choosing, so an object of subtype -5 is read as 5 and gets ZDV,
// just as subtype 5 does.
std::optional<CardClass> CardClassOf(const model::DEntity& entity)
{
    // The position in this array is the object subtype: 0 gives POS, 3 gives KRD, 7 gives POT.
    static const CardClass objects[] = {CardClass::POS, CardClass::NAS, CardClass::CTP, CardClass::KRD,
                                        CardClass::TK,  CardClass::ZDV, CardClass::OBP, CardClass::POT};
    const int subtype = std::abs(entity.Subtype());
    switch (entity.kind()) {
    case model::kKindObject:
        // Because the subtype has already lost its sign, this one bound keeps the index within the
        // eight entries; an object of subtype 8 or more gets no class.
        if (subtype < 8)
            return objects[subtype];
        return std::nullopt;
    case model::kKindInLineObject:
        // Only subtypes 8, 10 and 11 have cards here; 9, for example, falls through to no class.
        if (subtype == 8)
            return CardClass::ZAD;
        if (subtype == 10)
            return CardClass::DRE;
        if (subtype == 11)
            return CardClass::VOZ;
        return std::nullopt;
    case model::kKindPipe:
        return CardClass::PassUCH;
    case model::kKindConstruction:
        return CardClass::BUI;
    case model::kKindProportionalConstruction: {
        // An entity of this kind that is not a DProportionalConstruction gets symbol -1 and so no
        // class.
        const auto* construction = dynamic_cast<const model::DProportionalConstruction*>(&entity);
        const int symbol = construction ? construction->SymbolIndex() : -1;
        if (symbol == 0)
            return CardClass::ThermalCamera;
        if (symbol == 1)
            return CardClass::InspectionPit;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Every class except OID opens its own form type through TfrmCard::Create, with the document's
// shape, the entity and a null last argument, and returns true once that call is done. Any
// exception the card raises while loading passes straight up to the caller.
bool OpenCardOfClass(CardHost& host, CardClass cardClass, model::DEntity* entity, model::DShape& document)
{
    // TfrmCard::Create takes the shape as a pointer, so the reference is turned into one here for
    // all the branches.
    model::DShape* shape = &document;
    switch (cardClass) {
    case CardClass::POS:
        TfrmCard::Create<TfrmCardPOS>(host, shape, entity, nullptr);
        return true;
    case CardClass::NAS:
        TfrmCard::Create<TfrmCardNAS>(host, shape, entity, nullptr);
        return true;
    case CardClass::CTP:
        TfrmCard::Create<TfrmCardCTP>(host, shape, entity, nullptr);
        return true;
    case CardClass::KRD:
        TfrmCard::Create<TfrmCardKRD>(host, shape, entity, nullptr);
        return true;
    case CardClass::TK:
        TfrmCard::Create<TfrmCardTK>(host, shape, entity, nullptr);
        return true;
    case CardClass::ZDV:
        TfrmCard::Create<TfrmCardZDV>(host, shape, entity, nullptr);
        return true;
    case CardClass::OBP:
        TfrmCard::Create<TfrmCardOBP>(host, shape, entity, nullptr);
        return true;
    case CardClass::ZAD:
        TfrmCard::Create<TfrmCardZAD>(host, shape, entity, nullptr);
        return true;
    case CardClass::DRE:
        TfrmCard::Create<TfrmCardDRE>(host, shape, entity, nullptr);
        return true;
    case CardClass::VOZ:
        TfrmCard::Create<TfrmCardVOZ>(host, shape, entity, nullptr);
        return true;
    case CardClass::PassUCH:
        TfrmCard::Create<TfrmPassUCH>(host, shape, entity, nullptr);
        return true;
    case CardClass::BUI:
        TfrmCard::Create<TfrmCardBUI>(host, shape, entity, nullptr);
        return true;
    case CardClass::ThermalCamera:
        TfrmCard::Create<TfrmCardThermal_Camera>(host, shape, entity, nullptr);
        return true;
    case CardClass::InspectionPit:
        TfrmCard::Create<TfrmCardInspection_Pit>(host, shape, entity, nullptr);
        return true;
    // The common-data card is built from the document alone, so the entity is not used and may be
    // null for this class.
    case CardClass::OID:
        ShowCommonDataCard(host, document);
        return true;
    case CardClass::POT:
        TfrmCard::Create<TfrmCardPOT>(host, shape, entity, nullptr);
        return true;
    }
    // Reached only for a class value that no case above names.
    return false;
}

} // namespace tevra::cards
