// The contents of a symbol library file (".cml") as stored: object symbols, construction symbols
// and line types with their points unscaled. Texts are bytes in the ANSI code page (1251).
//
// File layout (little-endian; a "record" is an int32 size followed by that many bytes, of which
// the reader takes the fixed length below and skips the rest; a counted text is an int32 byte
// count followed by the bytes; a short text is a length byte and 11 character bytes):
//   int32 N1 (network-object symbols), int32 N2 (symbols of objects on pipes)
//   N1 + N2 object symbols: record of 28 bytes (offset 4 oriented flag, offset 16 short text name
//     prefix), counted text name, int32 k, k elements: record of 32 bytes (offset 0 kind, offset 4
//     colour, offset 24 fill flag), int32 m, m points of int32 x, int32 y
//   int32 C, C construction symbols: record of 24 bytes (offset 4 menu scale, offset 12 short text
//     name prefix), counted text name, int32 m, m points
//   int32 L, L line types: record of 8 bytes (nothing used), counted text name, int32 m, int32 r,
//     m elements of r bytes, of which the first 24 are used (offset 0 int32 object symbol index,
//     offset 8 float64 position along the segment, offset 16 uint8 placement)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tevra::storage {

// A point in symbol units: y points up, the symbol's insertion point is the origin.
struct SymbolPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const SymbolPoint&, const SymbolPoint&) = default;
};

// How an element of an object symbol is drawn. Other stored values are kept as they are and
// draw nothing.
enum class SymbolElementKind : uint8_t {
    OpenPolyline = 0,
    FilledPolygon = 1,
    Ellipse = 2, // two points: the centre and a corner of the bounding box
};

// One graphic element of an object symbol (`DObjectEntityParams`).
struct SymbolElement {
    SymbolElementKind kind = SymbolElementKind::OpenPolyline;
    int32_t colour = 0;         // stored, not used in drawing
    bool filledWithPen = false; // fill with the pen colour; otherwise with the object's fill colour
    std::vector<SymbolPoint> points;
    friend bool operator==(const SymbolElement&, const SymbolElement&) = default;
};

// The longest name prefix a short text holds.
inline constexpr size_t kMaxNamePrefixLength = 11;

// An object symbol (`DCustomObject`): symbol i draws the objects of subtype i.
struct ObjectSymbol {
    bool oriented = false;  // an object on a pipe follows the pipe's drawing direction
    int32_t index = 0;      // the symbol's own index (set by the reader, not stored)
    std::string namePrefix; // given to new objects of the symbol, at most 11 bytes
    std::string name;       // menu caption, search menu, error texts
    std::vector<SymbolElement> elements;
    friend bool operator==(const ObjectSymbol&, const ObjectSymbol&) = default;
};

// A symbol of proportional constructions (`DPropPoints`): a closed outline.
struct ConstructionSymbol {
    int32_t menuScale = 1;  // the menu picture draws each point multiplied by it
    std::string namePrefix; // given to new constructions of the symbol, at most 11 bytes
    std::string name;
    std::vector<SymbolPoint> points;
    friend bool operator==(const ConstructionSymbol&, const ConstructionSymbol&) = default;
};

// Where on a pipe a line-type element is placed.
enum class LinePlacement : uint8_t {
    FirstSegment = 0,
    MiddleSegment = 1,
    LastSegment = 2,
};

// An object placed on every pipe drawn with a line type.
struct LineTypeElement {
    int32_t symbolIndex = 0; // into the object symbols
    double position = 0.0;   // along its segment, as a fraction 0..1
    LinePlacement placement = LinePlacement::FirstSegment;
    friend bool operator==(const LineTypeElement&, const LineTypeElement&) = default;
};

// A line type of pipes (`DLines`).
struct LineType {
    std::string name;
    std::vector<LineTypeElement> elements;
    friend bool operator==(const LineType&, const LineType&) = default;
};

// The whole file. A file read in part keeps the counts it declared and the symbols read whole.
struct SymbolLibraryFile {
    int32_t networkObjectCount = 0; // N1: symbols 0 .. N1-1
    int32_t inLineObjectCount = 0;  // N2: symbols N1 .. N1+N2-1
    std::vector<ObjectSymbol> objectSymbols;
    std::vector<ConstructionSymbol> constructionSymbols;
    std::vector<LineType> lineTypes;
    friend bool operator==(const SymbolLibraryFile&, const SymbolLibraryFile&) = default;
};

} // namespace tevra::storage
