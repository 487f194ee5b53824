// Appends little-endian values field by field to a byte buffer it owns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace tevra {

class ByteWriter {
public:
    size_t position() const { return buffer_.size(); }
    const std::string& bytes() const { return buffer_; }
    std::string takeBytes() { return std::move(buffer_); }

    void writeInt8(int8_t value);
    void writeUInt8(uint8_t value);
    void writeInt16(int16_t value);
    void writeUInt16(uint16_t value);
    void writeInt32(int32_t value);
    void writeUInt32(uint32_t value);
    void writeInt64(int64_t value);
    void writeUInt64(uint64_t value);
    void writeFloat32(float value);
    void writeFloat64(double value);
    void writeExtended80(double value);

    void writeBytes(std::string_view bytes);
    void writeZeros(size_t count);
    // An int32 length, then the bytes. Texts longer than an int32 can count
    // are refused with std::length_error.
    void writeLengthPrefixedString(std::string_view text);

    // Overwrites four already written bytes at `at` (to fill in a size prefix
    // once the size is known). Outside the written bytes: std::out_of_range.
    void patchInt32(size_t at, int32_t value);

private:
    void writeLittleEndian(uint64_t value, size_t count);

    std::string buffer_;
};

} // namespace tevra
