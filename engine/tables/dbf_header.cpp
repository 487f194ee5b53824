// Reading and validating a dBASE III header and its field descriptors.
#include "engine/tables/dbf_header.h"

#include "engine/tables/few_bytes_copy.h"
#include "engine/tables/run_errors.h"
#include "tevra/dbf/header_layout.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace netcalc {
namespace {

static_assert(kHeaderPrefixLength == tevra::dbf::kHeaderFixedLength &&
                  kDescriptorLength == tevra::dbf::kDescriptorLength,
              "the engine reads the header the platform's layout describes");

void damaged(const ByteFile& file, const std::string& what)
{
    throw FatalFileError("damaged table " + file.name() + ": " + what);
}

FLD_DESCR descriptorFrom(const tevra::dbf::RawDescriptor& raw, int32_t offset)
{
    // The stored bytes up to the first NUL, at most ten, blank-filled: the
    // name as `FieldName` takes any text, with no copy in between.
    FLD_DESCR field{FieldName(raw.name)};
    field.TYPE = raw.type;
    field.OFFSET = offset;
    field.WIDTH = raw.width;
    field.DEC = raw.decimals;
    return field;
}

// The records start where the header says only when the descriptors end
// with the terminator and nothing but NUL filler follows it up to the header
// length, and the fields fill the record exactly. A header length or a field
// width that lies about the layout would make every in-place write land in
// a neighbouring field or on a deletion flag, so such a table is refused.
void checkLayout(const ByteFile& file, const TableHeader& header, std::string_view bytes, int32_t recordEnd)
{
    const size_t terminator = tevra::dbf::descriptor_offset(static_cast<size_t>(header.fieldCount));
    if (terminator >= bytes.size() || !tevra::dbf::ends_descriptors(bytes.data() + terminator))
        damaged(file, "header length " + std::to_string(header.headerLength) +
                          " does not end after the terminator of " + std::to_string(header.fieldCount) +
                          " field descriptors");
    if (bytes.find_first_not_of('\0', terminator + 1) != std::string_view::npos)
        damaged(file, "header length " + std::to_string(header.headerLength) + " reaches past the terminator of " +
                          std::to_string(header.fieldCount) + " field descriptors into data");
    if (recordEnd > header.recordLength)
        damaged(file, "the fields are wider than the record");
    if (recordEnd < header.recordLength)
        damaged(file, "the fields are narrower than the record (" + std::to_string(recordEnd - 1) +
                          " bytes of fields, record length " + std::to_string(header.recordLength) + ")");
}

// A field name as two numbers holding its ten bytes: names compare as two
// integers, not as strings.
struct NameKey {
    uint64_t first8 = 0;
    uint16_t last2 = 0;
};

// The key of a ten-byte name: two loads of fixed length.
NameKey nameKey(const char* tenBytes)
{
    NameKey key;
    std::memcpy(&key.first8, tenBytes, sizeof key.first8);
    std::memcpy(&key.last2, tenBytes + sizeof key.first8, sizeof key.last2);
    return key;
}

NameKey nameKey(const FieldName& name)
{
    return nameKey(name.view().data());
}

// The key of a name of any length as `blankFilledName` makes it: the name
// (cut to ten bytes) copied over blanks on the stack, without a text on the
// heap or a library call.
NameKey nameKeyOf(std::string_view name)
{
    std::array<char, 16> filled;
    std::memset(filled.data(), ' ', filled.size());
    copyFewBytes(filled.data(), name.data(), std::min(name.size(), static_cast<size_t>(kFieldNameLength)));
    return nameKey(filled.data());
}

bool sameName(const NameKey& a, const NameKey& b)
{
    return a.first8 == b.first8 && a.last2 == b.last2;
}

size_t slotOf(const NameKey& key, int slotShift)
{
    // Fibonacci hashing of both parts: the slot is the product's top bits
    // (the best mixed ones); the slot count is a power of two.
    const uint64_t mixed = (key.first8 ^ (uint64_t{key.last2} << 48) ^ key.last2) * 0x9E3779B97F4A7C15u;
    return static_cast<size_t>((mixed >> 32) >> slotShift);
}

// Every locator call looks a field up by name; a table has up to 220 of
// them. They are found through a hash table of twice as many slots as
// fields, whose entries are compared with the names where the fields keep
// them.
void indexFieldNames(const TableHeader& header)
{
    const size_t fieldCount = header.fields.size();
    size_t slotCount = 1;
    while (slotCount < 2 * fieldCount)
        slotCount *= 2;
    header.slotShift = 32 - std::countr_zero(slotCount);
    header.nameSlots.assign(slotCount, -1);
    header.indexedFields = fieldCount;
    const size_t mask = slotCount - 1;
    for (size_t k = 0; k < fieldCount; ++k) {
        const NameKey key = nameKey(header.fields[k].NAME);
        size_t slot = slotOf(key, header.slotShift);
        // Of equal names the first in file order stays in the table.
        while (header.nameSlots[slot] >= 0 &&
               !sameName(nameKey(header.fields[static_cast<size_t>(header.nameSlots[slot])].NAME), key))
            slot = (slot + 1) & mask;
        if (header.nameSlots[slot] < 0)
            header.nameSlots[slot] = static_cast<int32_t>(k);
    }
}

const FLD_DESCR* findIndexed(const TableHeader& header, const NameKey& wanted)
{
    if (header.nameSlots.empty() || header.indexedFields != header.fields.size())
        indexFieldNames(header);
    const size_t mask = header.nameSlots.size() - 1;
    for (size_t slot = slotOf(wanted, header.slotShift); header.nameSlots[slot] >= 0; slot = (slot + 1) & mask) {
        const FLD_DESCR& field = header.fields[static_cast<size_t>(header.nameSlots[slot])];
        if (sameName(nameKey(field.NAME), wanted))
            return &field;
    }
    return nullptr;
}

const FLD_DESCR* findInFileOrder(const TableHeader& header, std::string_view blankFilledName)
{
    for (const FLD_DESCR& field : header.fields)
        if (field.NAME == blankFilledName)
            return &field;
    return nullptr;
}

} // namespace

FieldName::FieldName(std::string_view name)
{
    bytes_.fill(' ');
    copyFewBytes(bytes_.data(), name.data(), std::min(name.size(), bytes_.size()));
}

const FLD_DESCR* TableHeader::findField(std::string_view blankFilledName) const
{
    // A header put together by hand is not indexed: search in file order.
    if (!namesBlankFilled)
        return findInFileOrder(*this, blankFilledName);
    // Indexed names are ten characters long.
    if (blankFilledName.size() != static_cast<size_t>(kFieldNameLength))
        return nullptr;
    return findIndexed(*this, nameKey(blankFilledName.data()));
}

const FLD_DESCR* TableHeader::findFieldNamed(std::string_view name) const
{
    if (!namesBlankFilled)
        return findInFileOrder(*this, netcalc::blankFilledName(name));
    return findIndexed(*this, nameKeyOf(name));
}

std::string blankFilledName(std::string_view name)
{
    std::string filled(name.substr(0, kFieldNameLength));
    filled.resize(kFieldNameLength, ' ');
    return filled;
}

TableHeader readTableHeader(ByteFile& file)
{
    const tevra::dbf::HeaderPrefix stored = tevra::dbf::read_header_prefix(file.viewAt(0, kHeaderPrefixLength).data());
    const uint32_t storedCount = stored.record_count;
    TableHeader header;
    header.headerLength = stored.header_length;
    header.recordLength = stored.record_length;
    // Integer division truncating toward zero, as dBASE readers of old did.
    header.fieldCount = (header.headerLength - 33) / kDescriptorLength;
    if (header.fieldCount < 0)
        damaged(file, "header length " + std::to_string(header.headerLength));
    if (header.recordLength < 1)
        damaged(file, "record length 0");
    if (header.headerLength > file.size())
        damaged(file, "header length " + std::to_string(header.headerLength) + " beyond the end of the file");
    const int64_t recordsRoom = (file.size() - header.headerLength) / header.recordLength;
    if (storedCount > static_cast<uint64_t>(recordsRoom))
        damaged(file, std::to_string(storedCount) + " records announced, the file holds fewer");
    header.recordCount = static_cast<int32_t>(storedCount);

    const std::string_view bytes = file.viewAt(0, header.headerLength);
    int32_t offset = 1; // byte 0 of a record is its deletion flag
    header.fields.reserve(static_cast<size_t>(header.fieldCount));
    for (int32_t k = 0; k < header.fieldCount; ++k) {
        const char* descriptor = bytes.data() + tevra::dbf::descriptor_offset(static_cast<size_t>(k));
        // Bytes after the header's terminator describe no field, however many there are.
        if (tevra::dbf::ends_descriptors(descriptor))
            break;
        header.fields.push_back(descriptorFrom(tevra::dbf::read_descriptor(descriptor), offset));
        offset += header.fields.back().WIDTH;
    }
    header.fieldCount = static_cast<int32_t>(header.fields.size());
    checkLayout(file, header, bytes, offset);
    header.namesBlankFilled = true;
    return header;
}

} // namespace netcalc
