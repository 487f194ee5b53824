// The registry of entity classes by kind code.
#include "editor/model/core/EntityFactory.h"

#include "editor/model/core/Entity.h"
#include "editor/model/fragments/InsertedFragment.h"
#include "editor/model/objects/Construction.h"
#include "editor/model/objects/Object.h"
#include "editor/model/objects/Pipe.h"
#include "editor/model/polylines/PolylineClasses.h"
#include "editor/model/texts/TextClasses.h"

namespace tevra::model {

EntityFactory& EntityFactory::standard()
{
    // The classes of the model core are known from the start; tests may replace them.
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

void EntityFactory::registerKind(int kind, Maker maker)
{
    if (kind >= 0 && kind < kEntityKindCount)
        makers_[static_cast<size_t>(kind)] = std::move(maker);
}

bool EntityFactory::knowsKind(int kind) const
{
    return kind >= 0 && kind < kEntityKindCount && makers_[static_cast<size_t>(kind)];
}

std::unique_ptr<DEntity> EntityFactory::make(int kind) const
{
    if (!knowsKind(kind))
        return nullptr;
    return makers_[static_cast<size_t>(kind)]();
}

} // namespace tevra::model
