// The full entity factory: every entity class of the model registered by its kind. The hosts
// of real documents (the editor window, the windowless host) give it to their documents.
#pragma once

#include "editor/model/core/EntityFactory.h"

namespace tevra::model {

// One factory for the process, full from its first use; tests may replace a kind's class in it.
EntityFactory& StandardEntityFactory();

} // namespace tevra::model
