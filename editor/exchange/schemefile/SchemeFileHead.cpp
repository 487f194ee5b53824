// The scheme file head: writing it, reading the parameter block and the head check.
#include "editor/exchange/schemefile/SchemeFileHead.h"

#include "editor/exchange/schemefile/SchemeStreamVersion.h"

#include "platform/bytes/ByteReader.h"
#include "platform/bytes/ByteWriter.h"
#include "platform/bytes/ShortReadError.h"
#include "platform/bytes/SizedRecord.h"

#include <algorithm>

namespace tevra::exchange {

namespace {

// Two int32 positions and 8 zero bytes, matching what WriteSchemeFileHeader writes before endData.
constexpr size_t kParameterBlockSize = 16;

// Blanks and control characters (bytes up to 0x20) trimmed at both ends.
std::string_view trimBlanksAndControls(std::string_view text)
{
    // Comparing as unsigned char keeps bytes above 0x7F, such as ANSI letters, from counting as
    // blanks.
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Up to `count` bytes; fewer when the stream ends first.
std::string readUpTo(tevra::ByteReader& in, size_t count)
{
    // Capping at remaining() avoids a short-read error, so a truncated file reaches the caller's
    // size check and becomes SchemeFormatError.
    return in.readBytes(std::min(count, in.remaining()));
}

// A length-prefixed name that must lie inside the block.
std::string readName(tevra::ByteReader& in, size_t blockEnd)
{
    const int32_t length = in.readInt32();
    // Same bound as the record texts: the name must end by blockEnd; std::min guards against a
    // position already past it.
    if (length < 0 || static_cast<size_t>(length) > blockEnd - std::min(blockEnd, in.position()))
        throw SchemeFormatError();
    return in.readBytes(static_cast<size_t>(length));
}

} // namespace

bool IsKnownSchemeVersion(std::string_view version)
{
    return std::find(KnownSchemeVersions.begin(), KnownSchemeVersions.end(), version) != KnownSchemeVersions.end();
}

void WriteSchemeFileHeader(tevra::ByteWriter& out, const DEdMainSvParams& params)
{
    out.writeBytes(SchemeFileSignature);
    out.writeBytes(SchemeFileVersion);
    // endData closes the fixed part and finish closes the record, giving the two sizes a reader
    // uses to find the names' tail and the block's end.
    tevra::SizedRecordBuilder block(out);
    out.writeInt32(params.verticalPosition);
    out.writeInt32(params.horizontalPosition);
    out.writeZeros(8);
    block.endData();
    out.writeLengthPrefixedString(params.libraryName);
    out.writeLengthPrefixedString(params.secondName);
    block.finish();
}

DEdMainSvParams ReadEditorParams(tevra::ByteReader& in)
{
    try {
        // A ShortReadError from any read in this block, whether fixed part or names, is turned
        // into SchemeFormatError by the catch below.
        const tevra::SizedRecordData block = tevra::ReadSizedRecord(in, kParameterBlockSize);
        tevra::ByteReader fields(block.data);
        DEdMainSvParams params;
        params.verticalPosition = fields.readInt32();
        params.horizontalPosition = fields.readInt32();
        if (in.position() < block.end)
            params.libraryName = readName(in, block.end);
        if (in.position() < block.end)
            params.secondName = readName(in, block.end);
        // Skips a longer fixed part or unread tail bytes, so the body always starts at the block's
        // declared end.
        in.seek(block.end);
        return params;
    } catch (const tevra::ShortReadError&) {
        throw SchemeFormatError();
    }
}

DEdMainSvParams CheckSchemeFileHead(tevra::ByteReader& in)
{
    const std::string signature = readUpTo(in, SchemeFileSignature.size());
    // A stream shorter than the signature is refused before trimming, so a truncated file cannot
    // match by accident.
    if (signature.size() < SchemeFileSignature.size())
        throw SchemeFormatError();
    if (trimBlanksAndControls(signature) != trimBlanksAndControls(SchemeFileSignature))
        throw SchemeFormatError();
    const std::string version = readUpTo(in, SchemeFileVersion.size());
    // The version must be five bytes that equal a known version exactly.
    if (version.size() < SchemeFileVersion.size() || !IsKnownSchemeVersion(version))
        throw SchemeFormatError();
    // Set as soon as the version is known; a later body read picks its converter from it, even
    // though the parameter block has not been read yet.
    SetSchemeStreamVersion(version);
    return ReadEditorParams(in);
}

} // namespace tevra::exchange
