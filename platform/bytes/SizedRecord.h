// The size-prefixed record framing of the scheme and toolbar files:
//   int32 L  block length: the bytes after the two words up to the next item
//   int32 D  data size
//   D bytes  the record's fixed data
//   L - D    the variable tail, which the caller reads itself
// A reader asks for the data size it knows: shorter stored data reads as
// zeros, longer stored data is skipped. So records of older and newer versions
// read alike.
#pragma once

#include "platform/bytes/ByteReader.h"
#include "platform/bytes/ByteWriter.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tevra {

// Fills `buffer` (the wanted size) with zeros, reads L and D, copies
// min(D, wanted) data bytes into it and leaves the stream at the start of the
// variable tail. Returns the end position of the record, where the caller goes
// on once it has read the tail.
// A short stream, a negative L or D, L smaller than D, or L running past the
// stream is a ShortReadError; then the stream stays at the record's start.
size_t ReadSizedRecord(ByteReader& stream, std::span<uint8_t> buffer);

// The same, returning the wanted bytes (zero-filled) with the end position.
struct SizedRecordData {
    std::string data;
    size_t end = 0;
};
SizedRecordData ReadSizedRecord(ByteReader& stream, size_t wanted);

// Writes a record without a variable tail (L = D = data size).
void writeSizedRecord(ByteWriter& writer, std::string_view data);

// Writes a record whose data and tail the caller writes field by field:
//   SizedRecordBuilder record(writer);  // reserves L and D
//   ...write the fixed data...
//   record.endData();                   // D = bytes written so far
//   ...write the variable tail...
//   record.finish();                    // L = bytes written since the words
// Without endData() the record has no tail (D = L).
class SizedRecordBuilder {
public:
    explicit SizedRecordBuilder(ByteWriter& writer);
    void endData();
    void finish();

private:
    ByteWriter& writer_;
    size_t wordsAt_;
    size_t dataStart_;
    size_t dataEnd_ = 0;
    bool dataEnded_ = false;
};

// The bytes a length-prefixed text takes: the int32 length and the characters.
size_t SizedStringLength(std::string_view text);

} // namespace tevra
