// What the network readers share: reading the fields of one record, the
// live counts that fix the element numbers, and refusing an input value that
// the network cannot be built from (logged with the table and the object's
// name, error code `kInvalidInput`, reader result 1).
#pragma once

#include "engine/calc/elements/element_characteristics.h"
#include "engine/table_io/read/network_description.h"
#include "engine/tables/dbf_field_access.h"
#include "engine/tables/table_context.h"

#include <string>
#include <string_view>

namespace netcalc {

inline constexpr std::size_t kNameKept = 10;

// The fields of one record through an open table channel.
class RecordFields {
public:
    RecordFields(ByteFile& channel, int64_t position) : channel_(channel), position_(position) {}
    float real(const FLD_LOC& field) const { return DBF_GETR(channel_, position_, field); }
    int32_t integer(const FLD_LOC& field) const { return DBF_GETI(channel_, position_, field); }
    // The first `kept` characters of the field's text, blank-filled.
    std::string text(const FLD_LOC& field, std::size_t kept) const
    {
        return textPrefix(fieldText(channel_, position_, field), kept);
    }

private:
    ByteFile& channel_;
    int64_t position_;
};

// The record position of object k (1-based) of a table's live list.
int64_t livePosition(const Table& table, int64_t k);

// The live counts of the tables whose records own element numbers.
ElementCounts elementCountsOf(const TableContext& context);

// Logs " Ошибка в данных : " + table + " " + name + reason, sets `IERR` to
// `kInvalidInput` and returns 1.
int refuseInput(TableContext& context, TableId table, std::string_view name, std::string_view reason);

// The log reason of an element fault.
std::string_view faultReason(ElementFault fault);

// Appends a regular branch at the next branch number and advances it.
// Returns the branch number.
int16_t addBranch(NetworkDescription& network, int16_t begin, int16_t end, float C1, float C2, float C3, int element);

} // namespace netcalc
