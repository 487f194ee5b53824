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

// The fields of one record through an open table channel. The bytes from
// the record on are viewed once, and each field is taken from that view
// (the same bytes a single-field read views through the channel, and the
// same conversions): a reader takes tens of fields of every record. A
// field the view does not hold is read through the channel, which refuses
// it as a single-field read does.
class RecordFields {
public:
    RecordFields(ByteFile& channel, int64_t position)
        : channel_(channel), position_(position), bytes_(restOfFile(channel, position))
    {}
    float real(const FLD_LOC& field) const
    {
        const std::string_view text = fieldBytes(field);
        return text.data() != nullptr ? realFieldValue(channel_, position_, field, text)
                                      : DBF_GETR(channel_, position_, field);
    }
    int32_t integer(const FLD_LOC& field) const
    {
        const std::string_view text = fieldBytes(field);
        return text.data() != nullptr ? integerFieldValue(channel_, position_, field, text)
                                      : DBF_GETI(channel_, position_, field);
    }
    // The first `kept` characters of the field's text, blank-filled.
    std::string text(const FLD_LOC& field, std::size_t kept) const
    {
        const std::string_view text = fieldBytes(field);
        return textPrefix(text.data() != nullptr ? text : DBF_GETC(channel_, position_, field), kept);
    }

private:
    // The file's bytes from the record's deletion flag (position 1-based) to
    // the end; none when the position lies outside the file.
    static std::string_view restOfFile(ByteFile& channel, int64_t position)
    {
        const int64_t offset = position - 1, size = channel.size();
        return offset >= 0 && offset <= size ? channel.viewAt(offset, size - offset) : std::string_view();
    }
    // The field's bytes in the view; a null view when it does not hold them.
    std::string_view fieldBytes(const FLD_LOC& field) const
    {
        if (field.OFFSET < 0 || field.WIDTH < 0 || static_cast<size_t>(field.OFFSET) > bytes_.size() ||
            static_cast<size_t>(field.WIDTH) > bytes_.size() - static_cast<size_t>(field.OFFSET))
            return {};
        return bytes_.substr(static_cast<size_t>(field.OFFSET), static_cast<size_t>(field.WIDTH));
    }

    ByteFile& channel_;
    int64_t position_;
    std::string_view bytes_;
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
