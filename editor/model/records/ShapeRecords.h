// The whole-document passes over the scheme's tables that need the tables' own knowledge
// (DShape::SetRecordsStatus and DShape::ValidateObjectNames hand their work to these through the
// document's tool set).
#pragma once

#include <vector>

namespace tevra::model {

class DShape;

// Writes the status into the records of the entities of the listed layers ({-1}: all), every
// table read once.
void MarkRecordsStatus(DShape& shape, const std::vector<int>& layerNumbers, int status);
// Asks for a new name of every object, building and construction whose name is blank or used by
// another entity of its kind. Nothing when the entity table is not open.
void ValidateNamesOf(DShape& shape);

} // namespace tevra::model
