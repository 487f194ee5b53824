// Single-field reads and in-place writes of table records.
#include "engine/tables/dbf_field_access.h"

#include "engine/tables/dbf_convert.h"
#include "engine/tables/run_errors.h"

namespace netcalc {
namespace {

constexpr char kClearingLetter = 'N';
constexpr char kLiveFlag = ' ';

int64_t fileOffset(int64_t recordPosition, const FLD_LOC& field)
{
    // Byte position p (1-based) is file offset p - 1.
    return recordPosition + field.OFFSET - 1;
}

std::string readField(ByteFile& channel, int64_t recordPosition, const FLD_LOC& field)
{
    return channel.readAt(fileOffset(recordPosition, field), field.WIDTH);
}

void writeField(ByteFile& channel, int64_t recordPosition, const FLD_LOC& field, const std::string& bytes)
{
    channel.writeAt(fileOffset(recordPosition, field), bytes);
}

[[noreturn]] void notANumber(ByteFile& channel, int64_t recordPosition, const FLD_LOC& field, const std::string& text)
{
    throw FatalFileError("numeric field holds no number in file " + channel.name() + " at byte position " +
                         std::to_string(recordPosition + field.OFFSET) + ": \"" + text + "\"");
}

} // namespace

int32_t DBF_GETI(ByteFile& channel, int64_t recordPosition, const FLD_LOC& field)
{
    const std::string text = readField(channel, recordPosition, field);
    const auto value = parseIntegerField(text);
    if (!value)
        notANumber(channel, recordPosition, field, text);
    return *value;
}

float DBF_GETR(ByteFile& channel, int64_t recordPosition, const FLD_LOC& field)
{
    const std::string text = readField(channel, recordPosition, field);
    const auto value = field.format == FieldFormat::Fixed ? parseFixedField(text, field.decimals)
                                                           : parseFixedField(text, 0);
    if (!value)
        notANumber(channel, recordPosition, field, text);
    return *value;
}

std::string DBF_GETC(ByteFile& channel, int64_t recordPosition, const FLD_LOC& field)
{
    return readField(channel, recordPosition, field);
}

void DBF_PUTI(ByteFile& channel, int32_t value, int64_t recordPosition, const FLD_LOC& field)
{
    // An integer such as an elevator number or a regulator state may go
    // into a field with decimals; it is written with them, so that it reads
    // back as the same number.
    const std::string text = field.format == FieldFormat::Fixed
                                 ? formatIntegerAsFixed(value, field.WIDTH, field.decimals)
                                 : formatIntegerField(value, field.WIDTH);
    writeField(channel, recordPosition, field, text);
}

void DBF_PUTR(ByteFile& channel, float value, int64_t recordPosition, const FLD_LOC& field)
{
    const std::string text = field.LETTER == 'I' ? formatTruncatedField(value, field.WIDTH)
                                                 : formatFixedField(value, field.WIDTH, field.decimals);
    writeField(channel, recordPosition, field, text);
}

void DBF_PUTC(ByteFile& channel, std::string_view text, int64_t recordPosition, const FLD_LOC& field)
{
    writeField(channel, recordPosition, field, textPrefix(text, static_cast<size_t>(field.WIDTH)));
}

void DBF_PUTBUF(ByteFile& channel, int64_t recordPosition, const FLD_LOC& field)
{
    writeField(channel, recordPosition, field, std::string(static_cast<size_t>(field.WIDTH), kClearingLetter));
}

std::string textPrefix(std::string_view text, std::size_t length)
{
    std::string prefix(text.substr(0, length));
    prefix.resize(length, ' ');
    return prefix;
}

bool beginsWith(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

bool isLiveRecord(ByteFile& channel, int64_t recordPosition)
{
    return channel.readAt(recordPosition - 1, 1)[0] == kLiveFlag;
}

} // namespace netcalc
