// Reading and writing size-prefixed records.
#include "platform/bytes/SizedRecord.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace tevra {

namespace {

int32_t checkedInt32(size_t value)
{
    if (value > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        throw std::length_error("record too long for an int32 size");
    }
    return static_cast<int32_t>(value);
}

} // namespace

size_t ReadSizedRecord(ByteReader& stream, std::span<uint8_t> buffer)
{
    std::fill(buffer.begin(), buffer.end(), uint8_t{0});
    const size_t start = stream.position();
    if (stream.remaining() < 8) {
        throw ShortReadError("record head at " + std::to_string(start) + " passes the end of the stream");
    }
    const int32_t blockLength = stream.readInt32();
    const int32_t dataSize = stream.readInt32();
    const size_t dataStart = stream.position();
    if (blockLength < 0 || dataSize < 0 || blockLength < dataSize ||
        static_cast<size_t>(blockLength) > stream.remaining()) {
        stream.seek(start);
        throw ShortReadError("damaged record at " + std::to_string(start) + ": block length " +
                             std::to_string(blockLength) + ", data size " + std::to_string(dataSize) + ", " +
                             std::to_string(stream.size() - dataStart) + " bytes left");
    }
    const size_t copied = std::min(static_cast<size_t>(dataSize), buffer.size());
    const std::string data = stream.readBytes(copied);
    std::copy(data.begin(), data.end(), buffer.begin());
    stream.seek(dataStart + static_cast<size_t>(dataSize));
    return dataStart + static_cast<size_t>(blockLength);
}

SizedRecordData ReadSizedRecord(ByteReader& stream, size_t wanted)
{
    SizedRecordData record;
    record.data.assign(wanted, '\0');
    record.end =
        ReadSizedRecord(stream, std::span<uint8_t>(reinterpret_cast<uint8_t*>(record.data.data()), record.data.size()));
    return record;
}

void writeSizedRecord(ByteWriter& writer, std::string_view data)
{
    const int32_t size = checkedInt32(data.size());
    writer.writeInt32(size);
    writer.writeInt32(size);
    writer.writeBytes(data);
}

SizedRecordBuilder::SizedRecordBuilder(ByteWriter& writer)
    : writer_(writer), wordsAt_(writer.position()), dataStart_(writer.position() + 8)
{
    writer_.writeInt32(0);
    writer_.writeInt32(0);
}

void SizedRecordBuilder::endData()
{
    dataEnd_ = writer_.position();
    dataEnded_ = true;
}

void SizedRecordBuilder::finish()
{
    const size_t end = writer_.position();
    const size_t dataEnd = dataEnded_ ? dataEnd_ : end;
    writer_.patchInt32(wordsAt_, checkedInt32(end - dataStart_));
    writer_.patchInt32(wordsAt_ + 4, checkedInt32(dataEnd - dataStart_));
}

size_t SizedStringLength(std::string_view text)
{
    return text.size() + 4;
}

} // namespace tevra
