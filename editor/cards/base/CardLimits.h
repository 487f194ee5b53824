// The numeric limits of a card's fields: from the configuration table (fields key + "_Max" and
// key + "_Min") or fixed by the card, read in one protected block.
#pragma once

#include "editor/cards/dataaware/Field.h"

#include <string>
#include <vector>

namespace tevra::dbf {
class Table;
}

namespace tevra::cards {

struct FieldLimit {
    Field* field = nullptr;
    std::string key;    // configuration key; empty for a fixed range
    double minimum = 0; // the fixed range
    double maximum = 0;

    static FieldLimit Configured(Field& field, std::string key) { return {&field, std::move(key), 0, 0}; }
    static FieldLimit Fixed(Field& field, double minimum, double maximum) { return {&field, {}, minimum, maximum}; }
};

// Sets the limits in order while the configuration table is open (none: nothing at all, the
// fixed ranges included). A configured limit takes the maximum from key + "_Max", then the
// minimum from key + "_Min" of the table's first record, each as the number the field holds
// (fractions kept; an empty field is 0). The first failure (a field the table lacks) is shown
// in an error box captioned `caption` and ends the block: the later limits stay unset.
void ReadCardLimits(dbf::Table* configuration, const std::vector<FieldLimit>& limits, const std::string& caption);

// The same inside a protected block of the caller's: the first failure is thrown (a
// std::runtime_error with its message), not shown.
void ApplyCardLimits(dbf::Table& configuration, const std::vector<FieldLimit>& limits);

// The message of a configuration field the table lacks.
std::string MissingConfigFieldText(const std::string& field, const std::string& tableFile);

} // namespace tevra::cards
