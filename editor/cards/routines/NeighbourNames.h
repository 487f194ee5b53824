// The entries of a card's "next object" lists (the booster station's and the pressure
// regulator's): an empty entry first, then the names of the objects at the far ends of the
// card object's sections, blanks around them dropped, nameless objects left out.
#pragma once

#include <QStringList>

namespace tevra::model {
class DShape;
class DEntity;
} // namespace tevra::model

namespace tevra::cards {

// Only the empty entry when the entity is no object or there is no shape to name them.
QStringList NeighbourNames(model::DShape* shape, model::DEntity* entity);

} // namespace tevra::cards
