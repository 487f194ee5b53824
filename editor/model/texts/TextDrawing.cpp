// Drawing a text: its font, the lines placed by anchor and alignment and turned by its angle,
// and the filled frame that marks a selected text.
#include "editor/model/document/Shape.h"
#include "editor/model/texts/Text.h"
#include "editor/model/texts/TextFont.h"

namespace tevra::model {

FontState DText::SelectFont(const DShape& shape, Canvas& canvas) const
{
    // RestoreFont puts back only the font, so the pen colour set here stays on the canvas.
    const FontState replaced = canvas.font;
    canvas.font = TextFont(text_, shape.view().scale().PixelsPerUnitX, shape.view().lineFactorX());
    canvas.pen.colour = params().penColour;
    return replaced;
}

void DText::MeasureText(const DShape& shape, Canvas& canvas)
{
    // The text's own font is used for measuring, and restoring it afterwards leaves the caller's
    // canvas font unchanged.
    const FontState replaced = SelectFont(shape, canvas);
    MeasureWithCurrentFont(canvas);
    RestoreFont(canvas, replaced);
}

void DText::writeLines(const DShape& shape, Canvas& canvas, bool underlineEachLine) const
{
    // Every line steps by the height of "W" in the selected font.
    const int32_t lineHeight = canvas.textHeight("W");
    const PixelPoint centre = screenVertex(shape);
    const auto count = static_cast<int32_t>(text_.lines.size());
    PixelPoint origin = centre;
    // Row 0 starts the block at the vertex, row 1 lifts it by half, and row 2 lifts it by the
    // whole block; for example, 3 lines of 14 pixels in row 1 move up roundEven(21) = 21.
    if (text_.anchorRow() == 1)
        origin.y -= roundEven(static_cast<long double>(count) * lineHeight / 2);
    else if (text_.anchorRow() == 2)
        origin.y -= count * lineHeight;
    // A widestLine outside the lines, such as -1 before any layout, gives a width of 0, and the
    // column and alignment offsets then vanish.
    const int32_t widest = layout_.widestLine >= 0 && layout_.widestLine < count
                               ? canvas.textWidth(text_.lines[static_cast<size_t>(layout_.widestLine)])
                               : 0;
    // Column 1 moves the block left by half the widest line, and column 2 moves it by the widest
    // line plus both margins.
    if (text_.anchorColumn() == 1)
        origin.x -= widest / 2;
    else if (text_.anchorColumn() == 2)
        origin.x -= widest + 2 * kTextMargin;
    const double turn = TextAngleRadians(text_.angle);
    // Points turn about the vertex's screen position, and a zero angle leaves them as they are.
    const auto turned = [&](PixelPoint p) { return text_.angle != 0 ? TurnAboutScreen(p, centre, turn) : p; };

    for (int32_t i = 0; i < count; ++i) {
        const std::string& line = text_.lines[static_cast<size_t>(i)];
        int32_t x = origin.x;
        // For example, a 40-pixel line inside a widest line of 100 moves 30 pixels right when
        // centred and 60 when right-aligned.
        if (text_.alignment == kAlignCentre)
            x += (widest - canvas.textWidth(line)) / 2;
        else if (text_.alignment == kAlignRight)
            x += widest - canvas.textWidth(line);
        // Each line sits one line height below the previous one, indented by the margin.
        const PixelPoint start = turned({x + kTextMargin, origin.y + i * lineHeight});
        canvas.textOut(start.x, start.y, line);
        if (underlineEachLine) {
            // The stroke runs along the bottom of its line across the full frame width, margins
            // included.
            const int32_t y = origin.y + (i + 1) * lineHeight;
            const PixelPoint from = turned({origin.x, y});
            const PixelPoint to = turned({origin.x + widest + 2 * kTextMargin, y});
            canvas.moveTo(from.x, from.y);
            canvas.lineTo(to.x, to.y);
        }
    }
}

void DText::drawBody(DShape& shape, Canvas& canvas)
{
    canvas.pen.mode = PenMode::Copy;
    // The font is selected even when the text is not drawable, so the restore below always has a
    // font to put back.
    const FontState replaced = SelectFont(shape, canvas);
    if (testState(kStateDrawable)) {
        // The text is re-measured on the canvas it is drawn on, so layout_ matches the font
        // actually used.
        MeasureWithCurrentFont(canvas);
        writeLines(shape, canvas, false);
    }
    RestoreFont(canvas, replaced);
}

void DText::fillFrameMarks(DShape& shape, Canvas& canvas) const
{
    const std::array<PixelPoint, 4> frame = screenFrame(shape);
    canvas.pen = {shape.colors().xorOutline, 1, PenStyle::Solid, PenMode::NotXor};
    // One brush colour is used when exactly one entity is selected and another when more are
    // selected.
    canvas.brush = {shape.SelectedCount() == 1 ? Colour{0x000000} : Colour{0xFF0000}, BrushStyle::Solid};
    canvas.polygon({frame.begin(), frame.end()});
}

void DText::drawSelectionMarks(DShape& shape, Canvas& canvas)
{
    if (!testState(kStateDrawable))
        return;
    // The text is measured on the drawing canvas first so that the filled frame matches what was
    // drawn.
    MeasureText(shape, canvas);
    fillFrameMarks(shape, canvas);
}

bool DText::hitTest(const EntityDocument& document, WorldPoint point) const
{
    const DShape& shape = ShapeOf(document);
    // A text that is hidden or too small at the current scale is never hit.
    if (!testState(kStateDrawable) || !visibleAt(shape))
        return false;
    Canvas& canvas = measuringCanvas(shape);
    const FontState replaced = SelectFont(shape, canvas);
    // The layout goes into a local copy because this method is const and must leave layout_
    // untouched.
    const DTextLayout layout = LayOutText(text_, canvas);
    RestoreFont(canvas, replaced);
    const PixelPoint pixel = shape.WorldToScreen(point);
    const PixelPoint origin = screenVertex(shape);
    // A point within 3 pixels of the vertex on both axes hits, for example 2 pixels right and 3
    // pixels up.
    if (std::abs(pixel.x - origin.x) <= 3 && std::abs(pixel.y - origin.y) <= 3)
        return true;
    // The frame is placed as in screenFrame, but from the fresh layout.
    std::array<PixelPoint, 4> frame = layout.corners;
    for (PixelPoint& corner : frame)
        corner = {origin.x + corner.x, origin.y + corner.y};
    return FrameContains(frame, pixel);
}

} // namespace tevra::model
