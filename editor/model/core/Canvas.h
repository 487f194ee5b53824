// The drawing surface the scheme is painted on. The model draws only through this interface;
// the editor implements it over a persistent back-buffer image, printing over a printer page.
#pragma once

#include "editor/model/core/Colors.h"
#include "editor/model/core/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tevra::model {

// Copy paints the pen colour; NotXor paints NOT(pen XOR destination), so drawing the same
// figure twice restores the pixels under it.
enum class PenMode { Copy, NotXor };
enum class PenStyle { Solid, Dash, Dot, Clear };
enum class BrushStyle { Solid, Clear };

struct PenState {
    Colour colour = 0;
    int32_t width = 1;
    PenStyle style = PenStyle::Solid;
    PenMode mode = PenMode::Copy;
};

struct BrushState {
    Colour colour = 0xFFFFFF;
    BrushStyle style = BrushStyle::Solid;
};

// The font texts are written and measured with. A height of 0 means the surface's own font.
struct FontState {
    std::string face;     // ANSI code page
    int32_t height = 0;   // character cell height in pixels
    int32_t weight = 400; // 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    int32_t escapement = 0; // tenths of a degree, counter-clockwise: the turn of the written line
};

// Coordinates are pixels. Figures follow the desktop drawing conventions the scheme was
// designed with: a rectangle (l, t, r, b) covers the pixels l..r-1 and t..b-1, a line from a
// to b leaves out its end pixel, and figures are outlined with the pen and filled with the brush.
class Canvas {
public:
    virtual ~Canvas() = default;

    PenState pen;
    BrushState brush;
    FontState font;

    virtual int32_t width() const = 0;
    virtual int32_t height() const = 0;

    virtual void moveTo(int32_t x, int32_t y) = 0;
    virtual void lineTo(int32_t x, int32_t y) = 0;
    // An open chain of lines through the points, drawn as one figure.
    virtual void polyline(const std::vector<PixelPoint>& points) = 0;
    // A closed figure, outlined with the pen and filled with the brush.
    virtual void polygon(const std::vector<PixelPoint>& points) = 0;
    virtual void rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    // Fills the pixels left..right-1, top..bottom-1 with the brush; no outline.
    virtual void fillRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    // Text in the ANSI code page (1251) with its top-left corner at (x, y).
    // With a font escapement the text turns about (x, y).
    virtual void textOut(int32_t x, int32_t y, const std::string& ansiText) = 0;
    // The extent of a line of text in the current font (unturned). A surface without real
    // glyphs measures a fixed-pitch font: cells of 3/5 of the height by the height.
    virtual int32_t textWidth(const std::string& ansiText) const;
    virtual int32_t textHeight(const std::string& ansiText) const;
};

// Saves the pen width, pen style, brush colour and brush style of a canvas and sets them back
// when it goes out of scope; pen mode and pen colour stay as they are then.
class CanvasStateGuard {
public:
    explicit CanvasStateGuard(Canvas& canvas)
        : canvas_(canvas), penWidth_(canvas.pen.width), penStyle_(canvas.pen.style), brush_(canvas.brush)
    {}
    ~CanvasStateGuard()
    {
        canvas_.pen.width = penWidth_;
        canvas_.pen.style = penStyle_;
        canvas_.brush = brush_;
    }
    CanvasStateGuard(const CanvasStateGuard&) = delete;
    CanvasStateGuard& operator=(const CanvasStateGuard&) = delete;

private:
    Canvas& canvas_;
    int32_t penWidth_;
    PenStyle penStyle_;
    BrushState brush_;
};

} // namespace tevra::model
