// A record copy: field access and assignment on its bytes.
#include "tevra/dbf/record.h"

#include "tevra/dbf/field_value.h"

#include <cstring>

namespace tevra::dbf {

Record::Record(std::shared_ptr<const Structure> structure, std::int64_t record_number)
    : structure_(std::move(structure)), record_number_(record_number)
{
    // Every byte starts as a space, including the deletion flag at byte 0, so a new record is not
    // deleted.
    bytes_.assign(static_cast<std::size_t>(structure_->record_length), ' ');
}

Record::Record(std::shared_ptr<const Structure> structure, std::string bytes, std::int64_t record_number)
    : structure_(std::move(structure)), bytes_(std::move(bytes)), record_number_(record_number)
{
    // Bytes shorter than record_length are padded with spaces, and longer ones are cut.
    bytes_.resize(static_cast<std::size_t>(structure_->record_length), ' ');
}

std::string_view Record::field(int i) const
{
    // at throws std::out_of_range for a field index outside the structure.
    const FieldInfo& f = structure_->fields.at(static_cast<std::size_t>(i));
    return std::string_view(bytes_).substr(static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.length));
}

double Record::number(int i) const
{
    // Text that does not parse as a number reads as 0.0.
    return parse_number(field(i)).value_or(0.0);
}

bool Record::is_true(int i) const
{
    std::string_view f = field(i);
    return !f.empty() && logical_true(f[0]);
}

void Record::set_deleted(bool deleted)
{
    // Byte 0 is the deletion flag: '*' marks the record deleted and a space marks it live.
    bytes_[0] = deleted ? '*' : ' ';
}

ErrorCode Record::set_text(int i, std::string_view text)
{
    const FieldInfo& f = structure_->fields.at(static_cast<std::size_t>(i));
    return assign_text(f, bytes_.data() + f.offset, text);
}

ErrorCode Record::set_number(int i, double value)
{
    const FieldInfo& f = structure_->fields.at(static_cast<std::size_t>(i));
    return assign_number(f, bytes_.data() + f.offset, value);
}

void Record::set_raw(int i, std::string_view raw)
{
    const FieldInfo& f = structure_->fields.at(static_cast<std::size_t>(i));
    // Longer raw bytes are cut and shorter ones are blank-padded. For a width of 5, "ab" is stored
    // as "ab   ".
    std::size_t n = std::min(raw.size(), static_cast<std::size_t>(f.length));
    std::memcpy(bytes_.data() + f.offset, raw.data(), n);
    std::memset(bytes_.data() + f.offset + n, ' ', static_cast<std::size_t>(f.length) - n);
}

} // namespace tevra::dbf
