// Makes an empty entity object of a kind code. Each entity class registers its kind once, so
// the stream readers can create entities of classes they do not know.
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

    // The factory the documents use unless they are given another.
    static EntityFactory& standard();

    void registerKind(int kind, Maker maker);
    bool knowsKind(int kind) const;
    // An empty entity of the kind, or none when the kind is not registered.
    std::unique_ptr<DEntity> make(int kind) const;

private:
    std::array<Maker, kEntityKindCount> makers_;
};

} // namespace tevra::model
