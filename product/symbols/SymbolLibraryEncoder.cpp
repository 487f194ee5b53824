// Writes a symbol library file field by field, every unused and padding byte zero.
#include "product/symbols/SymbolLibraryEncoder.h"

#include "product/symbols/SymbolLibraryLayout.h"
#include "platform/bytes/ByteWriter.h"

#include <limits>
#include <stdexcept>

namespace tevra::storage {

namespace {

using namespace layout;

// Collects one fixed-length record, its fields written at their offsets.
class RecordBytes {
public:
    // The record starts zero-filled, so every field that is not put stays zero.
    explicit RecordBytes(size_t length) : bytes_(length, '\0') {}

    void putUInt8(size_t offset, uint8_t value) { bytes_[offset] = static_cast<char>(value); }
    // The value is overwritten in place. The record keeps its length only while offset +
    // value.size() does not exceed it.
    void putBytes(size_t offset, const std::string& value) { bytes_.replace(offset, value.size(), value); }
    void putInt32(size_t offset, int32_t value)
    {
        // The value goes through a ByteWriter so it gets the same byte order as the rest of the
        // file before its four bytes are copied in.
        ByteWriter writer;
        writer.writeInt32(value);
        putBytes(offset, writer.bytes());
    }
    void putFloat64(size_t offset, double value)
    {
        ByteWriter writer;
        writer.writeFloat64(value);
        putBytes(offset, writer.bytes());
    }
    // A short text: length byte, then the characters.
    void putShortText(size_t offset, const std::string& text)
    {
        // A prefix of exactly 11 bytes fits. At 12 bytes it would not fit the 11 character bytes,
        // so it is refused.
        if (text.size() > kMaxNamePrefixLength) {
            throw std::invalid_argument("name prefix longer than 11 bytes: " + text);
        }
        putUInt8(offset, static_cast<uint8_t>(text.size()));
        // Character bytes past the prefix's length stay zero.
        putBytes(offset + 1, text);
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

class LibraryWriter {
public:
    explicit LibraryWriter(const SymbolLibraryEncoding& encoding) : extra_(encoding.extraRecordBytes) {}

    void writeRecord(const RecordBytes& record)
    {
        // The size word counts the surplus too: a 28-byte object record with 12 extra bytes is
        // written as 40, the 0x28 the reader finds at offset 8.
        out_.writeInt32(checkedCount(record.bytes().size() + extra_));
        out_.writeBytes(record.bytes());
        out_.writeZeros(extra_);
    }

    void writePoints(const std::vector<SymbolPoint>& points)
    {
        // The point count is bare, with no record around it, matching the reader's readPoints.
        out_.writeInt32(checkedCount(points.size()));
        for (const SymbolPoint& point : points) {
            out_.writeInt32(point.x);
            out_.writeInt32(point.y);
        }
    }

    void writeObjectSymbol(const ObjectSymbol& symbol)
    {
        RecordBytes record(kObjectRecordLength);
        record.putUInt8(kObjectOrientedOffset, symbol.oriented ? 1 : 0);
        record.putShortText(kObjectPrefixOffset, symbol.namePrefix);
        writeRecord(record);
        out_.writeLengthPrefixedString(symbol.name);
        // The element count has no record of its own; each element record is followed by its
        // points.
        out_.writeInt32(checkedCount(symbol.elements.size()));
        for (const SymbolElement& element : symbol.elements) {
            RecordBytes elementRecord(kElementRecordLength);
            elementRecord.putUInt8(kElementKindOffset, static_cast<uint8_t>(element.kind));
            elementRecord.putInt32(kElementColourOffset, element.colour);
            elementRecord.putUInt8(kElementFillOffset, element.filledWithPen ? 1 : 0);
            writeRecord(elementRecord);
            writePoints(element.points);
        }
    }

    void writeConstructionSymbol(const ConstructionSymbol& symbol)
    {
        RecordBytes record(kConstructionRecordLength);
        record.putInt32(kConstructionScaleOffset, symbol.menuScale);
        record.putShortText(kConstructionPrefixOffset, symbol.namePrefix);
        writeRecord(record);
        out_.writeLengthPrefixedString(symbol.name);
        writePoints(symbol.points);
    }

    void writeLineType(const LineType& lineType)
    {
        // The line type record is all zeros: 8 bytes plus the surplus.
        writeRecord(RecordBytes(kLineTypeRecordLength));
        out_.writeLengthPrefixedString(lineType.name);
        out_.writeInt32(checkedCount(lineType.elements.size()));
        // The element size r is written once per line type as 24 + surplus. Every element below is
        // padded to exactly that size.
        out_.writeInt32(checkedCount(kLineElementLength + extra_));
        for (const LineTypeElement& element : lineType.elements) {
            RecordBytes elementBytes(kLineElementLength);
            elementBytes.putInt32(kLineElementSymbolOffset, element.symbolIndex);
            elementBytes.putFloat64(kLineElementPositionOffset, element.position);
            elementBytes.putUInt8(kLineElementPlacementOffset, static_cast<uint8_t>(element.placement));
            out_.writeBytes(elementBytes.bytes());
            out_.writeZeros(extra_);
        }
    }

    void writeCount(size_t count) { out_.writeInt32(checkedCount(count)); }
    std::string takeBytes() { return out_.takeBytes(); }

private:
    // Sizes are size_t, but the file stores int32. Anything above 2^31 - 1 is refused rather than
    // truncated.
    static int32_t checkedCount(size_t count)
    {
        if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
            throw std::invalid_argument("count beyond an int32");
        }
        return static_cast<int32_t>(count);
    }

    ByteWriter out_;
    size_t extra_;
};

} // namespace

std::string EncodeSymbolLibrary(const SymbolLibraryFile& file, const SymbolLibraryEncoding& encoding)
{
    // The sum is taken in int64 so two large counts cannot overflow. For example, 2 + 1 must equal
    // the 3 symbols written.
    if (file.networkObjectCount < 0 || file.inLineObjectCount < 0 ||
        static_cast<int64_t>(file.networkObjectCount) + file.inLineObjectCount !=
            static_cast<int64_t>(file.objectSymbols.size())) {
        throw std::invalid_argument("object symbol counts do not match the symbols");
    }
    LibraryWriter writer(encoding);
    // The order N1, N2, object symbols, C, constructions, L, line types is the order
    // DecodeSymbolLibrary reads. The symbols' `index` is not written; the reader assigns it by
    // position.
    writer.writeCount(static_cast<size_t>(file.networkObjectCount));
    writer.writeCount(static_cast<size_t>(file.inLineObjectCount));
    for (const ObjectSymbol& symbol : file.objectSymbols) {
        writer.writeObjectSymbol(symbol);
    }
    writer.writeCount(file.constructionSymbols.size());
    for (const ConstructionSymbol& symbol : file.constructionSymbols) {
        writer.writeConstructionSymbol(symbol);
    }
    writer.writeCount(file.lineTypes.size());
    for (const LineType& lineType : file.lineTypes) {
        writer.writeLineType(lineType);
    }
    // Writing stops after the last line type; nothing follows it in the file.
    return writer.takeBytes();
}

} // namespace tevra::storage
