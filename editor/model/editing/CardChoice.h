// Which object card an entity opens: by its kind and (absolute) subtype, a construction of a
// library symbol by the symbol number.
#pragma once

#include "editor/model/document/CardServices.h"

#include <optional>

namespace tevra::model {

class DEntity;

// The card of the entity; none when its kind and subtype have none.
std::optional<CardClass> CardClassOf(const DEntity& entity);

} // namespace tevra::model
