// Reads a symbol library file field by field. Every count is checked against the bytes that are
// left before anything is allocated for it, so a damaged file never makes the reader overrun or
// reserve absurd amounts.
#include "product/symbols/SymbolLibraryDecoder.h"

#include "product/symbols/SymbolLibraryLayout.h"
#include "platform/bytes/ByteReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace tevra::storage {

namespace {

using namespace layout;

// The fewest bytes one item can take in the file: its record size word, its record, and the
// counts and texts that follow it when they are empty.
constexpr uint64_t kMinObjectSymbolBytes = 4 + kObjectRecordLength + 4 + 4;
// Each minimum counts the item with every count and text empty: an element is 4 + 32 + 4 = 40
// bytes (size word, record, point count); a construction is 4 + 24 + 4 + 4 = 36; a line type is 4
// + 8 + 4 + 4 + 4 = 24 (size word, record, name length, element count, element size).
constexpr uint64_t kMinElementBytes = 4 + kElementRecordLength + 4;
constexpr uint64_t kMinConstructionBytes = 4 + kConstructionRecordLength + 4 + 4;
constexpr uint64_t kMinLineTypeBytes = 4 + kLineTypeRecordLength + 4 + 4 + 4;

// A value the file cannot hold; like a short read, it makes the file unreadable.
class LibraryFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads an int32 count of items of at least `itemBytes` each and checks that the rest of the file
// can hold them.
size_t readCount(ByteReader& in, uint64_t itemBytes)
{
    const int32_t count = in.readInt32();
    if (count < 0) {
        throw LibraryFormatError("negative count " + std::to_string(count));
    }
    // The product is taken in uint64, so even a count of 2^31 - 1 times a 40-byte minimum cannot
    // wrap. It is checked before any vector is sized or reserved: a point count of 1 << 29 needs 4
    // GiB and is refused at once.
    if (static_cast<uint64_t>(count) * itemBytes > in.remaining()) {
        throw LibraryFormatError("count " + std::to_string(count) + " exceeds the rest of the file");
    }
    return static_cast<size_t>(count);
}

// Reads an int32 record size and the record's first `length` bytes; the rest of a larger record
// is skipped.
std::string readRecord(ByteReader& in, size_t length)
{
    const int32_t size = in.readInt32();
    // The negative case is tested first so the cast to size_t cannot turn -28 into a huge size. A
    // size of 27 for a 28-byte object record is refused.
    if (size < 0 || static_cast<size_t>(size) < length) {
        throw LibraryFormatError("record size " + std::to_string(size) + " below " + std::to_string(length));
    }
    std::string record = in.readBytes(length);
    // Only the surplus of a larger record is skipped: size 40 for an object record reads 28 bytes
    // and skips 12.
    in.skip(static_cast<size_t>(size) - length);
    return record;
}

// A short text: one length byte and 11 character bytes. A length above 11 takes all 11.
std::string readShortText(ByteReader& record)
{
    // The length byte is capped at 11: a stored 200 keeps all 11 characters.
    const size_t length = std::min<size_t>(record.readUInt8(), kMaxNamePrefixLength);
    // All 11 character bytes are read whatever the length, so the reader ends just past the field.
    const std::string characters = record.readBytes(kShortTextLength - 1);
    return characters.substr(0, length);
}

std::vector<SymbolPoint> readPoints(ByteReader& in)
{
    const size_t count = readCount(in, kPointLength);
    std::vector<SymbolPoint> points(count);
    for (SymbolPoint& point : points) {
        point.x = in.readInt32();
        point.y = in.readInt32();
    }
    return points;
}

SymbolElement readElement(ByteReader& in)
{
    // The fixed record gets its own reader so its seeks stay inside the record. The points follow
    // the record in the outer stream, so they are read from `in`.
    const std::string bytes = readRecord(in, kElementRecordLength);
    ByteReader record(bytes);
    SymbolElement element;
    record.seek(kElementKindOffset);
    // Any byte value is kept, including values outside the named kinds.
    element.kind = static_cast<SymbolElementKind>(record.readUInt8());
    record.seek(kElementColourOffset);
    element.colour = record.readInt32();
    record.seek(kElementFillOffset);
    element.filledWithPen = record.readUInt8() != 0;
    element.points = readPoints(in);
    return element;
}

// `index` is the symbol's position in the file, given by the caller, since the file does not store
// it.
ObjectSymbol readObjectSymbol(ByteReader& in, int32_t index)
{
    const std::string bytes = readRecord(in, kObjectRecordLength);
    ByteReader record(bytes);
    ObjectSymbol symbol;
    symbol.index = index;
    record.seek(kObjectOrientedOffset);
    symbol.oriented = record.readUInt8() != 0;
    record.seek(kObjectPrefixOffset);
    symbol.namePrefix = readShortText(record);
    // The name and the elements come after the record in the outer stream, not inside it.
    symbol.name = in.readLengthPrefixedString();
    const size_t elementCount = readCount(in, kMinElementBytes);
    symbol.elements.reserve(elementCount);
    for (size_t i = 0; i < elementCount; ++i) {
        symbol.elements.push_back(readElement(in));
    }
    return symbol;
}

ConstructionSymbol readConstructionSymbol(ByteReader& in)
{
    const std::string bytes = readRecord(in, kConstructionRecordLength);
    ByteReader record(bytes);
    ConstructionSymbol symbol;
    record.seek(kConstructionScaleOffset);
    symbol.menuScale = record.readInt32();
    record.seek(kConstructionPrefixOffset);
    symbol.namePrefix = readShortText(record);
    symbol.name = in.readLengthPrefixedString();
    symbol.points = readPoints(in);
    return symbol;
}

// The caller guarantees `elementSize` is at least 24, so the subtraction cannot wrap.
LineTypeElement readLineElement(ByteReader& in, size_t elementSize)
{
    const std::string bytes = in.readBytes(kLineElementLength);
    in.skip(elementSize - kLineElementLength);
    ByteReader record(bytes);
    LineTypeElement element;
    record.seek(kLineElementSymbolOffset);
    element.symbolIndex = record.readInt32();
    record.seek(kLineElementPositionOffset);
    element.position = record.readFloat64();
    // NaN and infinities are refused; any finite value passes, even one outside 0..1.
    if (!std::isfinite(element.position)) {
        throw LibraryFormatError("line element position is not a number");
    }
    record.seek(kLineElementPlacementOffset);
    element.placement = static_cast<LinePlacement>(record.readUInt8());
    return element;
}

LineType readLineType(ByteReader& in)
{
    // The record is read only to move past it; none of its bytes are used.
    readRecord(in, kLineTypeRecordLength);
    LineType lineType;
    lineType.name = in.readLengthPrefixedString();
    // Count and element size are read directly because the size of each item comes from the file
    // itself.
    const int32_t count = in.readInt32();
    const int32_t elementSize = in.readInt32();
    if (count < 0 || elementSize < static_cast<int32_t>(kLineElementLength)) {
        throw LibraryFormatError("line type with " + std::to_string(count) + " elements of " +
                                 std::to_string(elementSize) + " bytes");
    }
    // Both factors are at most 2^31 - 1, so the uint64 product stays below 2^62 and cannot wrap.
    if (static_cast<uint64_t>(count) * static_cast<uint64_t>(elementSize) > in.remaining()) {
        throw LibraryFormatError("line elements exceed the rest of the file");
    }
    lineType.elements.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        lineType.elements.push_back(readLineElement(in, static_cast<size_t>(elementSize)));
    }
    return lineType;
}

void readObjectSymbols(ByteReader& in, SymbolLibraryFile& file)
{
    const int32_t networkCount = in.readInt32();
    const int32_t inLineCount = in.readInt32();
    // The sum is taken in int64 because N1 + N2 can exceed an int32.
    const int64_t total = static_cast<int64_t>(networkCount) + inLineCount;
    if (networkCount < 0 || inLineCount < 0) {
        throw LibraryFormatError("negative object symbol count");
    }
    // Checked before the counts are stored. A file that fails here therefore keeps counts of zero.
    if (static_cast<uint64_t>(total) * kMinObjectSymbolBytes > in.remaining()) {
        throw LibraryFormatError("object symbol counts exceed the rest of the file");
    }
    file.networkObjectCount = networkCount;
    file.inLineObjectCount = inLineCount;
    file.objectSymbols.reserve(static_cast<size_t>(total));
    for (int64_t i = 0; i < total; ++i) {
        // Indexes run across both groups: network symbols get 0 .. N1-1 and symbols on pipes
        // continue from N1.
        file.objectSymbols.push_back(readObjectSymbol(in, static_cast<int32_t>(i)));
    }
}

void readConstructionSymbols(ByteReader& in, SymbolLibraryFile& file)
{
    const size_t count = readCount(in, kMinConstructionBytes);
    file.constructionSymbols.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        file.constructionSymbols.push_back(readConstructionSymbol(in));
    }
}

void readLineTypes(ByteReader& in, SymbolLibraryFile& file)
{
    const size_t count = readCount(in, kMinLineTypeBytes);
    file.lineTypes.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        file.lineTypes.push_back(readLineType(in));
    }
}

} // namespace

bool DecodeSymbolLibrary(std::string_view bytes, SymbolLibraryFile& file)
{
    // The file is emptied first so nothing from an earlier call survives a failed read.
    file = SymbolLibraryFile{};
    ByteReader in(bytes);
    // Each item is pushed only after it has been read whole. When a read fails, `file` holds the
    // counts and the complete items before the fault. Only short reads and format errors are
    // turned into false; any other exception propagates.
    try {
        readObjectSymbols(in, file);
        readConstructionSymbols(in, file);
        readLineTypes(in, file);
    } catch (const ShortReadError&) {
        return false;
    } catch (const LibraryFormatError&) {
        return false;
    }
    // Bytes left after the last line type are not examined.
    return true;
}

} // namespace tevra::storage
