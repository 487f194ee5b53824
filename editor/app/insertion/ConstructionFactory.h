// The creation factory of a library construction chosen in the constructions menu: the
// construction starts at the grid point and is dragged out to a whole scale of its symbol.
#pragma once

#include "editor/model/document/Shape.h"

namespace tevra::app {

// `InitProportionalConstructionParams`: one vertex at the grid-snapped point, the current
// colour, the construction symbol's index.
model::DShape::CreationFactory ProportionalConstructionFactory(model::DShape& shape, int symbolIndex);

} // namespace tevra::app
