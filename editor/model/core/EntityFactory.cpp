// The registry of entity classes by kind code. The full factory, which knows the model's own
// classes, is made above them (fragments/StandardEntityFactory.cpp).
#include "editor/model/core/EntityFactory.h"

#include "editor/model/core/Entity.h"

namespace tevra::model {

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
