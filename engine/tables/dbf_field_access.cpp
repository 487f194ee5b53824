// Single-field reads and in-place writes of table records.
#include "engine/tables/dbf_field_access.h"

#include "engine/tables/dbf_convert.h"
#include "engine/tables/few_bytes_copy.h"
#include "engine/tables/run_errors.h"
#include "tevra/dbf/field_codec.h"
#include "tevra/dbf/not_calculated.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace netcalc {
namespace {

// DBF_PUTBUF fills every byte of the field with this letter to clear it.
constexpr char kClearingLetter = tevra::dbf::kNotCalculatedLetter;
// Byte 0 of a record, its deletion flag, holds this blank while the record is live; isLiveRecord
// compares against it.
constexpr char kLiveFlag = ' ';

// The record position is the 1-based position of the deletion flag and OFFSET counts from that
// flag. For example, with header length 65, record 1 has position 66, and a field at OFFSET 1
// starts at file offset 66 + 1 - 1 = 66, right after the flag at offset 65.
int64_t fileOffset(int64_t recordPosition, const FLD_LOC& field)
{
    // Byte position p (1-based) is file offset p - 1.
    return recordPosition + field.OFFSET - 1;
}

std::string_view readField(ByteFile& channel, int64_t recordPosition, const FLD_LOC& field)
{
    return channel.viewAt(fileOffset(recordPosition, field), field.WIDTH);
}

[[noreturn]] void notANumber(ByteFile& channel, int64_t recordPosition, const FLD_LOC& field, std::string_view text)
{
    // The message gives the field's 1-based byte position, which is one more than the file offset
    // the bytes were read from.
    throw FatalFileError("numeric field holds no number in file " + channel.name() + " at byte position " +
                         std::to_string(recordPosition + field.OFFSET) + ": \"" + std::string(text) + "\"");
}

// A field's new bytes, made on the stack (a table's field width is one
// header byte; a wider locator made by hand gets a heap buffer, a negative
// width counts as none) and written with one call.
class FieldBytes {
public:
    // Widths up to 255 use the array on the stack. make_unique_for_overwrite leaves the heap bytes
    // unset, so each formatter must write all width bytes.
    explicit FieldBytes(const FLD_LOC& field) : width_(field.WIDTH > 0 ? static_cast<size_t>(field.WIDTH) : 0)
    {
        if (width_ > local_.size()) {
            wide_ = std::make_unique_for_overwrite<char[]>(width_);
            data_ = wide_.get();
        }
    }
    // data_ points into this object's own local_, so a copy would write through the original's
    // array.
    FieldBytes(const FieldBytes&) = delete;
    FieldBytes& operator=(const FieldBytes&) = delete;
    char* data() { return data_; }
    int width() const { return static_cast<int>(width_); }
    void writeTo(ByteFile& channel, int64_t recordPosition, const FLD_LOC& field) const
    {
        channel.writeAt(fileOffset(recordPosition, field), std::string_view(data_, width_));
    }

private:
    std::array<char, 255> local_;
    std::unique_ptr<char[]> wide_;
    char* data_ = local_.data();
    size_t width_;
};

// An integer such as an elevator number or a regulator state may go into a
// field with decimals; it is written with them, so that it reads back as
// the same number.
void formatIntegerInto(char* out, int32_t value, int width, const FLD_LOC& field)
{
    // Integer and Text locators both get a plain integer with no decimal point.
    if (field.format == FieldFormat::Fixed)
        formatIntegerAsFixedInto(out, value, width, field.decimals);
    else
        formatIntegerFieldInto(out, value, width);
}

} // namespace

int32_t integerFieldValue(ByteFile& channel, int64_t recordPosition, const FLD_LOC& field, std::string_view text)
{
    const auto value = parseIntegerField(text);
    if (!value)
        notANumber(channel, recordPosition, field, text);
    return *value;
}

float realFieldValue(ByteFile& channel, int64_t recordPosition, const FLD_LOC& field, std::string_view text)
{
    // A locator that is not Fixed reads with no implied decimals. For example, "  15" reads as 15
    // there but as 1.5 in a Fixed field with one decimal.
    const auto value =
        field.format == FieldFormat::Fixed ? parseFixedField(text, field.decimals) : parseFixedField(text, 0);
    if (!value)
        notANumber(channel, recordPosition, field, text);
    return *value;
}

int32_t DBF_GETI(ByteFile& channel, int64_t recordPosition, const FLD_LOC& field)
{
    return integerFieldValue(channel, recordPosition, field, readField(channel, recordPosition, field));
}

float DBF_GETR(ByteFile& channel, int64_t recordPosition, const FLD_LOC& field)
{
    return realFieldValue(channel, recordPosition, field, readField(channel, recordPosition, field));
}

std::string_view DBF_GETC(ByteFile& channel, int64_t recordPosition, const FLD_LOC& field)
{
    return readField(channel, recordPosition, field);
}

void DBF_PUTI(ByteFile& channel, int32_t value, int64_t recordPosition, const FLD_LOC& field)
{
    FieldBytes bytes(field);
    // The whole width is formatted on the stack first, so the field is written in a single writeAt
    // call.
    formatIntegerInto(bytes.data(), value, bytes.width(), field);
    bytes.writeTo(channel, recordPosition, field);
}

std::string integerFieldBytes(int32_t value, const FLD_LOC& field)
{
    FieldBytes bytes(field);
    formatIntegerInto(bytes.data(), value, bytes.width(), field);
    return std::string(bytes.data(), static_cast<size_t>(bytes.width()));
}

void putFieldBytes(ByteFile& channel, std::string_view bytes, int64_t recordPosition, const FLD_LOC& field)
{
    // The bytes go in as given; when they come from integerFieldBytes for the same locator, they
    // span exactly the field's width.
    channel.writeAt(fileOffset(recordPosition, field), bytes);
}

void DBF_PUTR(ByteFile& channel, float value, int64_t recordPosition, const FLD_LOC& field)
{
    FieldBytes bytes(field);
    // Only 'I' truncates. 'F', '?' and any other letter write fixed-point with the field's
    // decimals.
    if (field.LETTER == 'I')
        formatTruncatedFieldInto(bytes.data(), value, bytes.width());
    else
        formatFixedFieldInto(bytes.data(), value, bytes.width(), field.decimals);
    bytes.writeTo(channel, recordPosition, field);
}

void DBF_PUTC(ByteFile& channel, std::string_view text, int64_t recordPosition, const FLD_LOC& field)
{
    FieldBytes bytes(field);
    tevra::dbf::write_character_field(bytes.data(), static_cast<size_t>(bytes.width()), text);
    bytes.writeTo(channel, recordPosition, field);
}

void DBF_PUTBUF(ByteFile& channel, int64_t recordPosition, const FLD_LOC& field)
{
    // A negative width becomes zero, so nothing is filled.
    channel.fillAt(fileOffset(recordPosition, field), field.WIDTH > 0 ? field.WIDTH : 0, kClearingLetter);
}

bool beginsWith(std::string_view text, std::string_view start)
{
    // substr stops at the text's end, so a text shorter than start compares unequal. An empty
    // start matches any text.
    return text.substr(0, start.size()) == start;
}

bool isLiveRecord(ByteFile& channel, int64_t recordPosition)
{
    // The flag lies at file offset recordPosition - 1, the first byte of the record.
    return channel.viewAt(recordPosition - 1, 1)[0] == kLiveFlag;
}

} // namespace netcalc
