// The full factory: every entity class of the model (polylines, texts, objects, pipes,
// constructions, fragments) registered by its kind.
#include "editor/model/fragments/StandardEntityFactory.h"

#include "editor/model/core/Entity.h"
#include "editor/model/fragments/InsertedFragment.h"
#include "editor/model/objects/Construction.h"
#include "editor/model/objects/Object.h"
#include "editor/model/objects/Pipe.h"
#include "editor/model/polylines/PolylineClasses.h"
#include "editor/model/texts/TextClasses.h"

namespace tevra::model {

EntityFactory& StandardEntityFactory()
{
    // The classes of the model are known from the start; tests may replace them.
    static EntityFactory factory = [] {
        EntityFactory built;
        RegisterPolylineClasses(built);
        RegisterTextClasses(built);
        RegisterObjectClasses(built);
        RegisterPipeClass(built);
        RegisterConstructionClasses(built);
        RegisterFragmentClasses(built);
        return built;
    }();
    return factory;
}

} // namespace tevra::model
