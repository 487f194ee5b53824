// Reads little-endian values field by field from a byte buffer it does not
// own. A read that would pass the end throws ShortReadError and consumes
// nothing, so the position stays where it was.
#pragma once

#include "platform/bytes/ShortReadError.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tevra {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> data);
    explicit ByteReader(std::string_view data);

    size_t position() const { return position_; }
    size_t size() const { return size_; }
    size_t remaining() const { return size_ - position_; }
    // Moves to an absolute position; beyond the end is a ShortReadError.
    void seek(size_t pos);
    // Moves forward by count bytes; beyond the end is a ShortReadError.
    void skip(size_t count);

    int8_t readInt8();
    uint8_t readUInt8();
    int16_t readInt16();
    uint16_t readUInt16();
    int32_t readInt32();
    uint32_t readUInt32();
    int64_t readInt64();
    uint64_t readUInt64();
    float readFloat32();
    double readFloat64();
    // The 10-byte x87 extended real, as the nearest double.
    double readExtended80();

    std::string readBytes(size_t count);
    // An int32 length, then that many bytes. A negative length or one longer
    // than what is left is a ShortReadError (and nothing is consumed).
    std::string readLengthPrefixedString();

private:
    // Checks that count bytes are left; returns a pointer to them and advances.
    const uint8_t* take(size_t count);
    uint64_t readLittleEndian(size_t count);

    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

} // namespace tevra
