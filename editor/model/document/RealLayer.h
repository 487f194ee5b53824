// The layer class of the stored figure layers (0, 1, 2, 4, 7 and 12): a plain layer, kept as a
// class of its own so that those layers can be told apart from the others.
#pragma once

#include "editor/model/document/Layer.h"

namespace tevra::model {

class DRealLayer : public DLayer {
public:
    explicit DRealLayer(std::string name) : DLayer(std::move(name), true) {}
};

} // namespace tevra::model
