// Registration of the polyline classes (kinds 0, 1 and 2) in an entity factory.
#pragma once

namespace tevra::model {

class EntityFactory;

void RegisterPolylineClasses(EntityFactory& factory);

} // namespace tevra::model
