// DCardChoiceParams: what a card hands to a reference picker or a graph form, and what the
// picker hands back.
#pragma once

#include "editor/data/record/DRecord.h"

#include <memory>
#include <string>

namespace tevra::cards {

// Why a picker does not open on an empty catalogue; %S is the catalogue data set's name.
inline constexpr const char* kCatalogueEmptyText = "%S: база данных не содержит записей";

struct DCardChoiceParams {
    // The file alias of the card's table: scheme prefix + table suffix.
    std::string TableAlias;
    // The card field the picker's lookup list writes; for the two heater pickers the heater stage
    // digit ("0", "1" or "2") the picker appends to its own field names.
    std::string DataField;
    // Out: a copy of the catalogue record shown last, made by the picker; the caller keeps it.
    std::unique_ptr<storage::DRecord> ChosenRecord;
    // Out: true once the picker has shown a complete catalogue record.
    bool Chosen = false;
};

} // namespace tevra::cards
