// The name of the field a card's data-aware control shows, as the data set names its fields (upper
// case); "" when the control is bound to none. Tests find a card's edit or list by it.
#pragma once

#include "editor/cards/dataaware/Field.h"
#include "editor/cards/dataaware/FieldLink.h"

#include <string>

namespace tevra::cards::testing {

inline std::string BoundFieldName(const DataAwareControl& control)
{
    const Field* field = control.boundField();
    return field != nullptr ? field->fieldName() : std::string();
}

} // namespace tevra::cards::testing
