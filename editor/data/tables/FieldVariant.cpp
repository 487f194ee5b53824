// Field values as variants and back to field texts.
#include "editor/data/tables/FieldVariant.h"
#include "platform/bytes/NumberText.h"

#include <cstring>

namespace tevra::storage {

namespace {

// The unsigned little-endian number in the bytes of a binary field (FoxPro types I and B).
uint64_t littleEndian(const std::string& bytes)
{
    uint64_t value = 0;
    // Walks the bytes from last to first, so the first byte ends up in the lowest 8 bits: the
    // bytes 0x01 0x02 give 0x0201, which is 513.
    for (size_t i = bytes.size(); i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

int64_t binaryInteger(const std::string& bytes)
{
    // Only a 4-byte field is read. The unsigned value is cut to 32 bits and taken as signed, so FF
    // FF FF FF gives -1. Any other length gives 0.
    return bytes.size() == 4 ? static_cast<int32_t>(static_cast<uint32_t>(littleEndian(bytes))) : 0;
}

double binaryReal(const std::string& bytes)
{
    if (bytes.size() != 8)
        return 0.0;
    const uint64_t bits = littleEndian(bytes);
    double value = 0.0;
    // The bits are rebuilt as an integer before memcpy, so the double does not depend on the
    // host's byte order.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string realText(double value)
{
    // 15 significant digits is the most a double keeps exactly through decimal text.
    return tevra::formatNumber(value, tevra::NumberFormat::General, 15);
}

} // namespace

FieldVariant FieldToVariant(dbf::Table& table, int field)
{
    switch (table.field(field).type) {
    case 'F':
    case 'N':
        return table.field_number(field);
    case 'B':
        return binaryReal(table.field_text(field));
    case 'I':
        return binaryInteger(table.field_text(field));
    case 'L':
        // L comes back as an integer, not a bool, so VariantToFieldText writes it back as "1" or
        // "0" rather than "T" or "F".
        return int64_t{table.field_true(field) ? 1 : 0};
    default:
        // D, C and every unlisted letter come back as raw text, blanks kept.
        return table.field_text(field);
    }
}

std::string VariantToFieldText(const FieldVariant& value)
{
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(TextReference reference) const
        {
            return reference.text ? *reference.text : std::string();
        }
        std::string operator()(int64_t number) const { return std::to_string(number); }
        std::string operator()(double number) const { return realText(number); }
        std::string operator()(bool flag) const { return flag ? "T" : "F"; }
    };
    return std::visit(Visitor{}, value);
}

} // namespace tevra::storage
