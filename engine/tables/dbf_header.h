// The header and field descriptors of a dBASE III table as the engine reads
// them (`DBF_HEADERS`, `DBF_FIELDS`). The header is validated before any
// record is touched: the header length must end right after the terminator
// of the descriptors (NUL filler after it is allowed), the fields must fill
// the record exactly, and the records must lie inside the file.
#pragma once

#include "engine/tables/byte_file.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace netcalc {

inline constexpr int kFieldNameLength = 10;
inline constexpr int kHeaderPrefixLength = 32;
inline constexpr int kDescriptorLength = 32;

// A field's name: ten bytes, blank-filled. Kept in place rather than as a
// text of its own: a run reads the descriptors of every table at its start,
// close to a thousand of them, and a string per name cost more than the
// rest of reading its descriptor.
class FieldName {
public:
    FieldName() { bytes_.fill(' '); }
    // The name cut to ten characters and blank-filled, as `blankFilledName`
    // makes it.
    FieldName(std::string_view name);
    std::string_view view() const { return {bytes_.data(), bytes_.size()}; }
    operator std::string_view() const { return view(); }
    friend bool operator==(const FieldName& name, std::string_view text) { return name.view() == text; }

private:
    std::array<char, kFieldNameLength> bytes_;
};

// One field of a table.
struct FLD_DESCR {
    FieldName NAME;     // bytes before the first NUL, blank-filled to 10
    char TYPE = ' ';    // dBASE type letter as stored
    int32_t OFFSET = 0; // first byte inside the record (the deletion flag is byte 0)
    int32_t WIDTH = 0;
    int32_t DEC = 0;
};

struct TableHeader {
    int32_t recordCount = 0;  // deleted records included
    int32_t headerLength = 0; // byte offset of the first record
    int32_t recordLength = 0; // deletion flag included
    int32_t fieldCount = 0;   // (header length - 33) / 32, truncated toward zero; fewer when the terminator comes first
    std::vector<FLD_DESCR> fields; // every descriptor the header describes
    // A hash table of the fields' positions by name (-1 for an empty slot;
    // of equal names the first in file order), made by the first
    // `findField` (a run looks up no field of many of its tables) for the
    // `indexedFields` first fields. `slotShift` turns a name's hash into its
    // slot.
    mutable std::vector<int32_t> nameSlots;
    mutable size_t indexedFields = 0;
    mutable int slotShift = 0;
    // Every name is ten bytes long, as `readTableHeader` makes them, so
    // that the names can be indexed.
    bool namesBlankFilled = false;

    // 1-based byte position of record r's deletion flag.
    int64_t recordPosition(int64_t record) const
    {
        return int64_t{headerLength} + (record - 1) * int64_t{recordLength} + 1;
    }

    // The first field in file order with this name (10 characters,
    // blank-filled, compared byte for byte); null when there is none.
    const FLD_DESCR* findField(std::string_view blankFilledName) const;
    // The same for a name of any length, taken as `blankFilledName` makes
    // it (cut to ten characters, blank-filled), without making the text.
    const FLD_DESCR* findFieldNamed(std::string_view name) const;
};

// Reads and validates the header; throws FatalFileError on a damaged file.
TableHeader readTableHeader(ByteFile& file);

// The name as a 10-character blank-filled text (longer names are cut).
std::string blankFilledName(std::string_view name);

} // namespace netcalc
