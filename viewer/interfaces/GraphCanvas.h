// What the graph painters need of a drawing surface: pens, lines, a white
// fill, a hatched quadrilateral and texts with their metrics. The screen
// bitmap, the printer page and the preview page each provide one through a
// QPainter (QtGraphCanvas); tests record what is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace viewer {

struct GraphColour {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const GraphColour&) const = default;
};

inline constexpr GraphColour kBlack{0, 0, 0};
inline constexpr GraphColour kWhite{255, 255, 255};
inline constexpr GraphColour kSilver{192, 192, 192};

// Five colours used by index: supply curves, return curves, limit lines,
// buildings, ground hatching.
enum PaletteIndex { kSupplyColour = 0, kReturnColour = 1, kLimitColour = 2, kBuildingColour = 3, kGroundColour = 4 };
using GraphPalette = std::array<GraphColour, 5>;

inline constexpr GraphPalette kScreenPalette{{{255, 255, 0}, {0, 0, 255}, {255, 0, 0}, {0, 255, 0}, {0, 128, 0}}};
inline constexpr GraphPalette kColourPrintPalette{
    {{128, 0, 0}, {0, 0, 255}, {255, 0, 0}, {0, 255, 0}, {128, 128, 128}}};
inline constexpr GraphPalette kBlinkPalette{{kWhite, kWhite, kWhite, kWhite, kWhite}};
inline constexpr GraphPalette kBlackWhitePalette{{kBlack, kBlack, kBlack, kBlack, kBlack}};

enum class PenStyle { Solid, Dash };

struct GraphPoint {
    int x = 0, y = 0;
    bool operator==(const GraphPoint&) const = default;
};

class GraphCanvas {
public:
    virtual ~GraphCanvas() = default;

    virtual void SetPen(GraphColour colour, int width, PenStyle style = PenStyle::Solid) = 0;
    virtual void Line(int x1, int y1, int x2, int y2) = 0;
    // Fills the rectangle [left, right) x [top, bottom) with white, no outline.
    virtual void FillWhite(int left, int top, int right, int bottom) = 0;
    // A black frame (pen width 1) around the rectangle, not filled.
    virtual void Frame(int left, int top, int right, int bottom) = 0;
    // The polygon filled with a diagonal cross hatch in the colour and
    // outlined in it; with an opaque background the gaps are white.
    virtual void HatchedPolygon(const std::array<GraphPoint, 4>& points, GraphColour colour, bool opaqueBackground) = 0;

    // Fonts: the normal or the bold face of the canvas's font; a point size
    // of 0 keeps the size.
    virtual void SetFont(bool bold, int pointSize = 0) = 0;
    // Text in UTF-8, black, transparent background, top-left at (x, y).
    virtual void Text(int x, int y, std::string_view text) = 0;
    // The same text turned a quarter turn to read upwards, as a narrow
    // column of a table holds it: its box, as wide as the text is high and
    // as high as the text is wide, has its top-left at (x, y).
    virtual void UprightText(int x, int y, std::string_view text) = 0;
    virtual int TextWidth(std::string_view text) = 0;
    virtual int TextHeight(std::string_view text) = 0;
};

} // namespace viewer
