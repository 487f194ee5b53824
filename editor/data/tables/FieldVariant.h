// The value of one record field held apart from its table: a small variant of text, a reference
// to text owned by the caller (read when the value is used), integer, real, Boolean or empty.
// Text is bytes in the table's code page.
#pragma once

#include "tevra/dbf/table.h"

#include <cstdint>
#include <string>
#include <variant>

namespace tevra::storage {

// Text owned by the caller, taken at the time the value is read; the text must outlive the value.
struct TextReference {
    const std::string* text = nullptr;
    bool operator==(const TextReference&) const = default; // the same variable
};

using FieldVariant = std::variant<std::monostate, std::string, TextReference, int64_t, double, bool>;

// The current value of field `field` by its type letter: B, F and N as a real; I as an integer;
// L as the integer 1 or 0; D as its 8-character date text; every other type as the field's text
// with its blanks.
FieldVariant FieldToVariant(dbf::Table& table, int field);

// The text to write into a field: a text unchanged, a reference read through (empty when it
// refers to nothing), a Boolean as "T" or "F", an integer in decimal, a real with up to 15
// significant digits, nothing as an empty text.
std::string VariantToFieldText(const FieldVariant& value);

} // namespace tevra::storage
