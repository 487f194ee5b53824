// Copying a pipe section's data from one of its two pipes to the other (supply "F_", return
// "B_"). Fittings whose sense reverses between the pipes change places; the rest is copied as
// it is, empty values included. The section's data set is left editing.
#pragma once

#include "editor/cards/dataaware/DataSet.h"

#include <string>

namespace tevra::cards {

void CopyPipeSideFields(DataSet& section, const std::string& sourcePrefix, const std::string& targetPrefix);

} // namespace tevra::cards
