// Little-endian field reader over a byte buffer.
#include "platform/bytes/ByteReader.h"

#include "platform/bytes/Extended80.h"

#include <bit>

namespace tevra {

ByteReader::ByteReader(std::span<const uint8_t> data) : data_(data.data()), size_(data.size()) {}

ByteReader::ByteReader(std::string_view data) : data_(reinterpret_cast<const uint8_t*>(data.data())), size_(data.size())
{}

void ByteReader::seek(size_t pos)
{
    if (pos > size_) {
        throw ShortReadError("seek to " + std::to_string(pos) + " beyond the end of " + std::to_string(size_) +
                             " bytes");
    }
    position_ = pos;
}

void ByteReader::skip(size_t count)
{
    take(count);
}

const uint8_t* ByteReader::take(size_t count)
{
    if (count > remaining()) {
        throw ShortReadError("read of " + std::to_string(count) + " bytes at " + std::to_string(position_) +
                             " passes the end of " + std::to_string(size_) + " bytes");
    }
    const uint8_t* start = data_ + position_;
    position_ += count;
    return start;
}

uint64_t ByteReader::readLittleEndian(size_t count)
{
    const uint8_t* bytes = take(count);
    uint64_t value = 0;
    for (size_t i = count; i > 0; --i) {
        value = (value << 8) | bytes[i - 1];
    }
    return value;
}

int8_t ByteReader::readInt8()
{
    return static_cast<int8_t>(readLittleEndian(1));
}
uint8_t ByteReader::readUInt8()
{
    return static_cast<uint8_t>(readLittleEndian(1));
}
int16_t ByteReader::readInt16()
{
    return static_cast<int16_t>(readLittleEndian(2));
}
uint16_t ByteReader::readUInt16()
{
    return static_cast<uint16_t>(readLittleEndian(2));
}
int32_t ByteReader::readInt32()
{
    return static_cast<int32_t>(readLittleEndian(4));
}
uint32_t ByteReader::readUInt32()
{
    return static_cast<uint32_t>(readLittleEndian(4));
}
int64_t ByteReader::readInt64()
{
    return static_cast<int64_t>(readLittleEndian(8));
}
uint64_t ByteReader::readUInt64()
{
    return readLittleEndian(8);
}

float ByteReader::readFloat32()
{
    return std::bit_cast<float>(readUInt32());
}

double ByteReader::readFloat64()
{
    return std::bit_cast<double>(readUInt64());
}

double ByteReader::readExtended80()
{
    return decodeExtended80(take(kExtended80Size));
}

std::string ByteReader::readBytes(size_t count)
{
    const uint8_t* bytes = take(count);
    return std::string(reinterpret_cast<const char*>(bytes), count);
}

std::string ByteReader::readLengthPrefixedString()
{
    const size_t start = position_;
    const int32_t length = readInt32();
    if (length < 0 || static_cast<size_t>(length) > remaining()) {
        position_ = start;
        throw ShortReadError("text length " + std::to_string(length) + " at " + std::to_string(start) +
                             " does not fit in the " + std::to_string(size_ - start) + " bytes left");
    }
    return readBytes(static_cast<size_t>(length));
}

} // namespace tevra
