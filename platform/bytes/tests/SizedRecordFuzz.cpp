// Fuzz target: any byte sequence read as a chain of size-prefixed records
// (each with a length-prefixed text in its tail) must end in a clean
// ShortReadError or success, never an overrun.
#include "platform/bytes/SizedRecord.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tevra::ByteReader reader(std::span<const uint8_t>(data, size));
    try {
        while (reader.remaining() > 0) {
            auto record = tevra::ReadSizedRecord(reader, 16);
            if (reader.position() < record.end) {
                reader.readLengthPrefixedString();
            }
            reader.seek(record.end);
            reader.readExtended80();
        }
    } catch (const tevra::ShortReadError&) {}
    return 0;
}
