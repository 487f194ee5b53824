// Reading and writing one field of one record in place (`DBF_GETI`,
// `DBF_GETR`, `DBF_GETC`, `DBF_PUTI`, `DBF_PUTR`, `DBF_PUTC`, `DBF_PUTBUF`).
// Every access reads or writes the field's width at record position +
// `OFFSET` through the table file (which keeps the file's bytes in memory
// and writes changed records back at the end of the step); nothing else in
// the file changes. Numeric text
// that is not a number is a fatal file error.
#pragma once

#include "engine/tables/byte_file.h"
#include "engine/tables/few_bytes_copy.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace netcalc {

// How a located field's bytes convert (the conversion text of the locator).
enum class FieldFormat { Text, Integer, Fixed };

// A located field.
struct FLD_LOC {
    int32_t OFFSET = 0;
    int32_t WIDTH = 0;
    FieldFormat format = FieldFormat::Text;
    int32_t decimals = 0;
    // How `DBF_PUTR` writes a real: 'F' fixed-point, 'I' truncated integer;
    // '?' for an input field.
    char LETTER = '?';
};

int32_t DBF_GETI(ByteFile& channel, int64_t recordPosition, const FLD_LOC& field);
float DBF_GETR(ByteFile& channel, int64_t recordPosition, const FLD_LOC& field);
// The value of the field whose text, as it stands in the file, is given
// (what `DBF_GETI` and `DBF_GETR` read once they have the text); the channel
// and position name the field when the text is no number.
int32_t integerFieldValue(ByteFile& channel, int64_t recordPosition, const FLD_LOC& field, std::string_view text);
float realFieldValue(ByteFile& channel, int64_t recordPosition, const FLD_LOC& field, std::string_view text);
// The field's text as it stands, all `WIDTH` bytes, where the file keeps
// it, not copied: valid while the channel's file is open, and showing the
// field's later writes.
std::string_view DBF_GETC(ByteFile& channel, int64_t recordPosition, const FLD_LOC& field);

void DBF_PUTI(ByteFile& channel, int32_t value, int64_t recordPosition, const FLD_LOC& field);
// The bytes `DBF_PUTI` writes for this value into this field, made once for
// a value written into many records; `putFieldBytes` writes them.
std::string integerFieldBytes(int32_t value, const FLD_LOC& field);
void putFieldBytes(ByteFile& channel, std::string_view bytes, int64_t recordPosition, const FLD_LOC& field);
void DBF_PUTR(ByteFile& channel, float value, int64_t recordPosition, const FLD_LOC& field);
// Stores the first `WIDTH` bytes of the text, blank-filled.
void DBF_PUTC(ByteFile& channel, std::string_view text, int64_t recordPosition, const FLD_LOC& field);
// Writes `WIDTH` copies of the clearing letter N into the field.
void DBF_PUTBUF(ByteFile& channel, int64_t recordPosition, const FLD_LOC& field);

// The first `length` characters of a text, blank-filled to `length`. Inline,
// so that at the readers, where `length` is a constant, the blank fill and
// the copy are a few stores and no library call.
inline std::string textPrefix(std::string_view text, std::size_t length)
{
    // Made at its final length at once: a shorter text would otherwise be
    // copied, then the string grown (a second block) to be blank-filled.
    std::string prefix(length, ' ');
    copyFewBytes(prefix.data(), text.data(), std::min(length, text.size()));
    return prefix;
}
// Whether a text begins with the given code page 866 bytes.
bool beginsWith(std::string_view text, std::string_view start);

// Reads the deletion flag of the record at the given position; true when live.
bool isLiveRecord(ByteFile& channel, int64_t recordPosition);

} // namespace netcalc
