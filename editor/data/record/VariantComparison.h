// Comparing two field values the way the change records need: texts byte for byte, numbers by
// value, a text against a number by the number the text holds.
#pragma once

#include "editor/data/tables/FieldVariant.h"

namespace tevra::storage {

// True when the two values are equal:
// - a text reference counts as the text it refers to;
// - two texts (or Booleans as "T"/"F") are equal byte for byte, blanks included;
// - two numbers are equal by value;
// - a text and a number are equal when the text, without its blanks, is a number of that value
//   (read locale-free); an empty or non-numeric text equals no number;
// - nothing equals nothing and the empty text only.
bool VariantsEqual(const FieldVariant& left, const FieldVariant& right);

} // namespace tevra::storage
