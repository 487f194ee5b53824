// The head of a scheme file (".wgrf"; fragment files are the same): the signature, the version and
// the editor-parameter block, which is one size-prefixed record of 16 fixed bytes (the two trackbar
// positions and 8 zero bytes) with the library name and the second name as its tail. The scheme
// body follows it. Texts are bytes in the ANSI code page.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tevra {
class ByteReader;
class ByteWriter;
} // namespace tevra

namespace tevra::exchange {

inline constexpr std::string_view SchemeFileSignature = "GEByPavlent";
// The version every scheme file is written in.
inline constexpr std::string_view SchemeFileVersion = "00003";
inline constexpr std::array<std::string_view, 3> KnownSchemeVersions = {"00001", "00002", "00003"};

// The text every failed head check and every stream that ends early is reported with.
inline constexpr std::string_view kUnsupportedFormatText = "Данный формат не поддеживается программой";

// A scheme file the program cannot read: a wrong signature or version, or a stream that ends early.
class SchemeFormatError : public std::runtime_error {
public:
    SchemeFormatError() : std::runtime_error(std::string(kUnsupportedFormatText)) {}
};

// The head's parameter block in memory.
struct DEdMainSvParams {
    int32_t verticalPosition = 0;
    int32_t horizontalPosition = 0;
    std::string libraryName; // upper case when written by the editor, e.g. "HEAT.CML"
    std::string secondName;  // never filled by the editor; kept from the file
};

// True when the text equals one of the known versions exactly (no trimming, case as is).
bool IsKnownSchemeVersion(std::string_view version);

// Writes signature, version "00003" and the parameter block.
void WriteSchemeFileHeader(tevra::ByteWriter& out, const DEdMainSvParams& params);

// Reads the parameter block; a block that cannot be read is a SchemeFormatError. Each name is read
// only while the stream is still before the block's end; a longer fixed part is skipped; the
// stream is left at the block's end.
DEdMainSvParams ReadEditorParams(tevra::ByteReader& in);

// The head check of opening a scheme file and of checking a fragment: the signature (compared
// with blanks and control characters trimmed at both ends, case-sensitive), a known version,
// which becomes the process's SchemeStreamVersion, and the parameter block. Throws
// SchemeFormatError; leaves the stream at the start of the body.
DEdMainSvParams CheckSchemeFileHead(tevra::ByteReader& in);

} // namespace tevra::exchange
