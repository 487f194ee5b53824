// The parameters of a text on the scheme (anchor, alignment, font, angle, height, reference
// scale, lines), the placement of a caption on its pipe, and their stored records.
#pragma once

#include "editor/model/document/InLinePlacement.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tevra {
class ByteReader;
class ByteWriter;
} // namespace tevra

namespace tevra::model {

class DShape;

// Style bits of a text's font.
enum TextStyleBit : uint8_t {
    kTextBold = 1,
    kTextItalic = 2,
    kTextUnderline = 4,
    kTextStrikeout = 8,
};

// Text alignment of each line within the block.
enum TextAlignment : uint8_t { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

struct DTextParams {
    // = 3 x column + row; columns left, centre, right; rows top, middle, bottom. The vertex is
    // that point of the text block.
    uint8_t anchor = 0;
    uint8_t alignment = kAlignLeft;
    std::string face;               // font face, ANSI code page
    uint8_t style = 0;              // TextStyleBit
    int16_t angle = 0;              // tenths of a degree, counter-clockwise on screen
    int16_t height = 16;            // font height in pixels at the reference scale
    float referenceScale = 0.0f;    // the document's pixels per world unit on x when the height was set
    std::vector<std::string> lines; // ANSI code page

    int anchorColumn() const { return anchor / 3; }
    int anchorRow() const { return anchor % 3; }
};

// The size of the fixed part of the stored text parameters.
inline constexpr size_t kTextParamsRecordSize = 19;

// Writes the text parameters record with the face and the lines as its tail.
void WriteTextParams(tevra::ByteWriter& out, const DTextParams& params);
// Reads what WriteTextParams writes. A record shorter than its fields reads as zeros and empty
// strings; a longer one is skipped past. Face names are shared through the string pool (upper
// case). Counts and lengths that run past the record are a silent abort.
DTextParams ReadTextParams(tevra::ByteReader& in);
// Reads through the document's converter when its body is of an older version.
DTextParams ReadTextParamsFor(const DShape& shape, tevra::ByteReader& in);

// The 4-byte record a caption of an owner writes after its text record (no meaning).
void WriteCaptionRecord(tevra::ByteWriter& out);
void SkipCaptionRecord(tevra::ByteReader& in);

} // namespace tevra::model
