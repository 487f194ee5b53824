// Where the model takes new scheme and entity identifiers from.
#pragma once

#include <cstdint>

namespace tevra::model {

// A new identifier, unique within the run.
int64_t newIdentifier();

} // namespace tevra::model
