// Key bytes of index tags: character keys are the expression's text; numeric
// and date keys are FoxPro's sortable 8-byte form of a double (dates as their
// Julian day number); logical keys are "T" or "F". Bytes compare raw.
#pragma once

#include "tevra/dbf/expression.h"

#include <string>
#include <string_view>

namespace tevra::dbf {

// The key length a key expression takes in a tag.
int key_length_of(const Expression& key);
// The key bytes of a record.
std::string key_bytes(const Expression& key, const Record& record);
// A seek text as key bytes: numbers and dates are encoded, texts are cut to the key length.
std::string seek_bytes(const Expression& key, std::string_view text);

} // namespace tevra::dbf
