// Where the view is centred to show an entity: the middle of the bounds for the polygon family,
// half-way between the first and last vertex for other polylines (pipe sections included), the
// position of an object, the origin for any other kind.
#pragma once

#include "editor/model/core/Geometry.h"

namespace tevra::model {
class DEntity;
}

namespace tevra::app {

// Each axis: (high - low) div 2 + low for the polygon family; first + (last - first) div 2 for
// polylines; div truncating toward zero.
model::WorldPoint EntityCentre(const model::DEntity& entity);

} // namespace tevra::app
