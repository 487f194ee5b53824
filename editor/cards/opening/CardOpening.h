// Which card opens for which entity: the card classes by entity kind and subtype, and opening
// the card of a class (what the editor window's card services do for the card tool and the
// common-data command).
#pragma once

#include "editor/cards/base/CardHost.h"
#include "editor/model/document/CardServices.h"

#include <optional>

namespace tevra::model {
class DEntity;
class DShape;
} // namespace tevra::model

namespace tevra::cards {

// The card class of an entity: network objects (kind 3) by subtype 0 to 7, objects on a pipe
// (kind 4) by the absolute subtype 8, 10 or 11, sections, buildings, and proportional
// constructions by their symbol (0 thermal chamber, 1 inspection pit); none for anything else.
std::optional<model::CardClass> CardClassOf(const model::DEntity& entity);

// Opens the card of the class on the entity modally and returns after it closed. False when
// this build has no card of the class. A card that cannot be loaded has shown why and throws
// model::SilentAbort.
bool OpenCardOfClass(CardHost& host, model::CardClass cardClass, model::DEntity* entity, model::DShape& document);

} // namespace tevra::cards
