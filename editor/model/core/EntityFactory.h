// Makes an empty entity object of a kind code. Each entity class registers its kind once, so
// the stream readers can create entities of classes they do not know. A document makes its
// entities through the factory its host gives it (DocumentHost::entityFactory); the full one,
// which knows every kind of the model, is StandardEntityFactory() (fragments/).
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "editor/model/core/EntityKinds.h"

namespace tevra::model {

class DEntity;

class EntityFactory {
public:
    using Maker = std::function<std::unique_ptr<DEntity>()>;

    void registerKind(int kind, Maker maker);
    bool knowsKind(int kind) const;
    // An empty entity of the kind, or none when the kind is not registered.
    std::unique_ptr<DEntity> make(int kind) const;

private:
    std::array<Maker, kEntityKindCount> makers_;
};

} // namespace tevra::model
