// The select tool's editing of every entity kind as this folder makes it, one set per document
// (its tool set holds it: DocumentTools::editTools).
#pragma once

#include "editor/model/core/EditTools.h"

#include <memory>

namespace tevra::model {

std::unique_ptr<EditTools> MakeStandardEditTools();

} // namespace tevra::model
