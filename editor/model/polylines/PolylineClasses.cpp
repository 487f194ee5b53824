// The polyline classes by kind code.
#include "editor/model/polylines/PolylineClasses.h"

#include "editor/model/core/EntityFactory.h"
#include "editor/model/polylines/FilledPolygon.h"

namespace tevra::model {

// Ties each of the three polyline kind codes to a maker of its class, so an entity of that kind
// can be built from its code alone.
void RegisterPolylineClasses(EntityFactory& factory)
{
    // Each maker returns a new, default-constructed object, handed to the caller through a
    // unique_ptr.
    factory.registerKind(kKindPolyline, [] { return std::make_unique<DPolyline>(); });
    factory.registerKind(kKindPolygon, [] { return std::make_unique<DPolygon>(); });
    factory.registerKind(kKindFilledPolygon, [] { return std::make_unique<DFilledPolygon>(); });
}

} // namespace tevra::model
