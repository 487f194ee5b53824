// Little-endian field writer into an owned byte buffer.
#include "platform/bytes/ByteWriter.h"

#include "platform/bytes/Extended80.h"

#include <bit>
#include <limits>
#include <stdexcept>

namespace tevra {

void ByteWriter::writeLittleEndian(uint64_t value, size_t count)
{
    // One append per value, not one per byte: a scheme body is written value by value.
    char bytes[sizeof value];
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    buffer_.append(bytes, count);
}

void ByteWriter::writeInt8(int8_t value)
{
    writeLittleEndian(static_cast<uint8_t>(value), 1);
}
void ByteWriter::writeUInt8(uint8_t value)
{
    writeLittleEndian(value, 1);
}
void ByteWriter::writeInt16(int16_t value)
{
    writeLittleEndian(static_cast<uint16_t>(value), 2);
}
void ByteWriter::writeUInt16(uint16_t value)
{
    writeLittleEndian(value, 2);
}
void ByteWriter::writeInt32(int32_t value)
{
    writeLittleEndian(static_cast<uint32_t>(value), 4);
}
void ByteWriter::writeUInt32(uint32_t value)
{
    writeLittleEndian(value, 4);
}
void ByteWriter::writeInt64(int64_t value)
{
    writeLittleEndian(static_cast<uint64_t>(value), 8);
}
void ByteWriter::writeUInt64(uint64_t value)
{
    writeLittleEndian(value, 8);
}

void ByteWriter::writeFloat32(float value)
{
    writeUInt32(std::bit_cast<uint32_t>(value));
}

void ByteWriter::writeFloat64(double value)
{
    writeUInt64(std::bit_cast<uint64_t>(value));
}

void ByteWriter::writeExtended80(double value)
{
    const auto bytes = encodeExtended80(value);
    buffer_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void ByteWriter::writeBytes(std::string_view bytes)
{
    buffer_.append(bytes);
}

void ByteWriter::writeZeros(size_t count)
{
    buffer_.append(count, '\0');
}

void ByteWriter::writeLengthPrefixedString(std::string_view text)
{
    if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        throw std::length_error("text too long for an int32 length prefix");
    }
    writeInt32(static_cast<int32_t>(text.size()));
    writeBytes(text);
}

void ByteWriter::patchInt32(size_t at, int32_t value)
{
    if (at > buffer_.size() || buffer_.size() - at < 4) {
        throw std::out_of_range("patch at " + std::to_string(at) + " outside the " + std::to_string(buffer_.size()) +
                                " written bytes");
    }
    const auto bits = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i) {
        buffer_[at + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
}

} // namespace tevra
