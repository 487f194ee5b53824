// What the report header and the report texts need of a drawing surface:
// text metrics, clipped text and straight lines. The screen and the printer
// each provide one; tests use a fixed-pitch one.
#pragma once

#include <string_view>

namespace viewer {

struct ReportRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ReportRect&) const = default;
};

enum class LineColour { Black, ButtonHighlight };

class ReportCanvas {
public:
    virtual ~ReportCanvas() = default;
    virtual int TextWidth(std::string_view text) = 0;
    virtual int TextHeight(std::string_view text) = 0;
    // Paints text with a transparent background, its top-left at (x, y),
    // clipped to the rectangle.
    virtual void TextOut(int x, int y, std::string_view text, const ReportRect& clip) = 0;
    virtual void Line(int x1, int y1, int x2, int y2, LineColour colour) = 0;
    // Headers and title labels are drawn bold, data texts not; a canvas
    // without font styles ignores the switch.
    virtual void SetBold(bool) {}
    // A length the report gives in screen pixels (a gap beside a text, a
    // margin, a line's width) on this canvas: the same on the screen, grown
    // with the text on paper (PaperPixels.h).
    virtual int Pixels(int screenPixels) { return screenPixels; }
};

// Border bits of a cell.
enum : unsigned {
    kBorderLeft = 1,
    kBorderTop = 2,
    kBorderBottom = 4,
    kBorderRight = 8,
    kBorderRaised = 16, // a highlight line inside the left and top borders
    kBorderAll = 15,
};

// Alignment codes: 0 unset, then top/left 1, middle/centre 2, bottom/right 3.
enum : unsigned char { kAlignUnset = 0, kAlignStart = 1, kAlignMiddle = 2, kAlignEnd = 3 };

} // namespace viewer
