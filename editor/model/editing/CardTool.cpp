// The card tool: the object card of the first network object, object on a pipe, pipe section or
// construction under a left press, opened modally through the window's card services; after it
// closes the entity takes its look and caption from its record again.
#include "editor/model/editing/CardTool.h"

#include "editor/model/core/Entity.h"
#include "editor/model/document/CardServices.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/document/Shape.h"
#include "editor/model/editing/CardChoice.h"
#include "editor/common/SilentAbort.h"
#include "platform/ui/UiServices.h"

#include <array>
#include <cstdlib>
#include <exception>

namespace tevra::model {

namespace {

// Objects, objects on pipes, pipe sections, constructions.
constexpr std::array<int, 4> kCardLayers{6, 5, 4, 7};

constexpr const char* kNoDataMessage = "Данные по объекту отсутствуют или повреждены";

} // namespace

std::optional<CardClass> CardClassOf(const DEntity& entity)
{
    const int subtype = std::abs(entity.Subtype());
    switch (entity.kind()) {
    case kKindObject: {
        static constexpr std::array<CardClass, 8> kObjectCards{CardClass::POS, CardClass::NAS, CardClass::CTP,
                                                               CardClass::KRD, CardClass::TK,  CardClass::ZDV,
                                                               CardClass::OBP, CardClass::POT};
        if (subtype < static_cast<int>(kObjectCards.size()))
            return kObjectCards[static_cast<size_t>(subtype)];
        return std::nullopt;
    }
    case kKindInLineObject:
        if (subtype == 8)
            return CardClass::ZAD;
        if (subtype == 10)
            return CardClass::DRE;
        if (subtype == 11)
            return CardClass::VOZ;
        return std::nullopt;
    case kKindPipe:
        return CardClass::PassUCH;
    case kKindConstruction:
        return CardClass::BUI;
    case kKindProportionalConstruction:
        // The library symbol is kept in the state byte of the common record.
        if (entity.params().perKindByte == 0)
            return CardClass::ThermalCamera;
        if (entity.params().perKindByte == 1)
            return CardClass::InspectionPit;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void CardTool::MouseDown(int button, int /*shift*/, int x, int y)
{
    if (button != kButtonLeft)
        return;
    const WorldPoint world = shape_.ScreenToWorld({x, y});
    for (int number : kCardLayers) {
        const DLayer& searched = shape_.layer(number);
        if (!searched.visible())
            continue;
        for (DEntity* entity : searched.visibleList()) {
            if (entity == nullptr || entity->testState(kStateRemoved) || !entity->hitTest(shape_, world))
                continue;
            if (!entity->HasAllRecords(shape_)) {
                currentUiServices().showMessage(MessageKind::Error, "Ошибка", kNoDataMessage, MessageButtons::Ok);
                return;
            }
            if (shape_.GetLibraryName() != "HEAT.CML")
                return;
            const std::optional<CardClass> card = CardClassOf(*entity);
            if (!card)
                continue; // no card for this kind: the search goes on
            CardServices* cards = shape_.host().cardServices();
            if (cards == nullptr)
                return;
            try {
                cards->openCard(*card, 0, entity, shape_);
            } catch (const SilentAbort&) {
                return; // the card reported its own failure; nothing changed here
            } catch (const std::exception& error) {
                // A failure the card did not report itself: told here, and the card is not open.
                currentUiServices().showMessage(MessageKind::Error, "Ошибка", error.what(), MessageButtons::Ok);
                return;
            }
            entity->SyncFromRecord(shape_);
            if (Canvas* canvas = shape_.host().paintCanvas())
                entity->paint(shape_, *canvas);
            if (entity->UpdateCaption(shape_))
                shape_.host().repaintView();
            return;
        }
    }
}

} // namespace tevra::model
