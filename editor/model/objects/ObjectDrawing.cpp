// How an object looks: its library symbol in pixels (scaled by the document's symbol scale,
// turned by the object's angle about its vertex), the screen rectangle kept as offsets from the
// vertex, the hit test on that rectangle and the selection marks.
#include "editor/model/objects/Object.h"

#include "editor/model/core/Canvas.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Shape.h"

#include "editor/data/library/SymbolLibrary.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tevra::model {

namespace {

using storage::ObjectSymbol;
using storage::SymbolElement;
using storage::SymbolElementKind;

// Pixels added on every side of the symbol's rectangle for the hit test, the index bounds and the
// selection frame.
constexpr int32_t kHitMargin = 3;

// One symbol element with its points already moved to screen pixels.
struct PlacedElement {
    const SymbolElement* element;
    std::vector<PixelPoint> points;
};

// The symbol's elements in screen pixels about the origin: scaled, y turned upwards and, for
// all but ellipses, turned by the angle.
std::vector<PlacedElement> placeSymbol(const ObjectSymbol& symbol, double scale, float angle, PixelPoint origin)
{
    std::vector<PlacedElement> placed;
    for (const SymbolElement& element : symbol.elements) {
        PlacedElement out{&element, {}};
        for (const storage::SymbolPoint& p : element.points) {
            // Symbol y grows upwards and screen y downwards, hence the minus: scale 2, point (3,
            // 4) and origin (100, 100) give (106, 92).
            PixelPoint s{origin.x + roundEven(scale * p.x), origin.y - roundEven(scale * p.y)};
            // Ellipses keep their scaled points as they are; every other element is turned about
            // the origin when the angle is not zero.
            if (angle != 0.0f && element.kind != SymbolElementKind::Ellipse) {
                const double dx = s.x - origin.x;
                const double dy = s.y - origin.y;
                // The point is turned in polar form: its distance r and screen angle d about the
                // origin, then the object's angle added to d and the point rebuilt, rounded to
                // whole pixels.
                const double r = std::sqrt(dx * dx + dy * dy);
                const double d = VectorAngleScreen(s.x, s.y, origin.x, origin.y);
                s = {origin.x + roundEven(r * std::cos(angle + d)), origin.y - roundEven(r * std::sin(angle + d))};
            }
            out.points.push_back(s);
        }
        placed.push_back(std::move(out));
    }
    return placed;
}

// Draws one placed element by its kind; an element with too few points is skipped, not drawn.
void drawElement(Canvas& canvas, const PlacedElement& placed)
{
    const std::vector<PixelPoint>& p = placed.points;
    switch (placed.element->kind) {
    case SymbolElementKind::OpenPolyline:
        if (!p.empty())
            canvas.polyline(p);
        break;
    case SymbolElementKind::FilledPolygon:
        if (!p.empty())
            canvas.polygon(p);
        break;
    case SymbolElementKind::Ellipse:
        if (p.size() >= 2)
            canvas.ellipse(2 * p[0].x - p[1].x, 2 * p[0].y - p[1].y, p[1].x, p[1].y);
        break;
    }
}

} // namespace

const storage::ObjectSymbol* DObject::Symbol(const DShape& shape) const
{
    const storage::SymbolLibrary* library = shape.host().symbolLibrary();
    // The symbol is looked up by the absolute subtype; with no library or no symbol for it the
    // result is null and callers draw nothing of the symbol.
    return library ? library->objectSymbol(AbsoluteSubtype()) : nullptr;
}

void DObject::calcBounds()
{
    // World bounds shrink to the single vertex; the symbol's extent is kept in pixels in offsets_,
    // since it does not grow with the world scale.
    if (!vertices().empty())
        setWorldBounds(vertices().front(), vertices().front());
}

void DObject::calcScreenBounds(const DShape& shape)
{
    // Reset first, so an object without a symbol gets an empty rectangle at its vertex.
    offsets_ = {};
    if (const ObjectSymbol* symbol = Symbol(shape)) {
        // The extremes start reversed, so the first point taken sets all four sides.
        int32_t left = std::numeric_limits<int32_t>::max(), top = left;
        int32_t right = std::numeric_limits<int32_t>::min(), bottom = right;
        auto take = [&](int32_t x, int32_t y) {
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        };
        // Placing about (0, 0) makes every extreme an offset from the vertex, so the rectangle
        // follows the object wherever it is drawn.
        for (const PlacedElement& placed : placeSymbol(*symbol, shape.view().symbolScale(), angle_, {0, 0})) {
            if (placed.element->kind == SymbolElementKind::Ellipse) {
                if (placed.points.size() < 2)
                    continue;
                // The second point acts as the radii of an ellipse centred on the first.
                const PixelPoint c = placed.points[0];
                const PixelPoint q = placed.points[1];
                // Centre (0, 0) and second point (5, 3) take the corners (-5, -3) and (5, 3).
                take(c.x - q.x, c.y - q.y);
                take(c.x + q.x, c.y + q.y);
            } else {
                for (const PixelPoint& p : placed.points)
                    take(p.x, p.y);
            }
        }
        // left stays above right only when no point was taken, and then the offsets stay zero.
        if (left <= right)
            offsets_ = {left, top, right, bottom};
    }
    setScreenRect(ScreenRectAt(shape));
    setState(kStateDrawable, true);
}

PixelRect DObject::ScreenRectAt(const DShape& shape) const
{
    // Without a vertex the rectangle sits at the screen origin.
    const PixelPoint s = vertices().empty() ? PixelPoint{} : shape.WorldToScreen(vertices().front());
    return {s.x + offsets_.left, s.y + offsets_.top, s.x + offsets_.right, s.y + offsets_.bottom};
}

bool DObject::hitTest(const EntityDocument& document, WorldPoint point) const
{
    const DShape& shape = ShapeOf(document);
    const PixelRect r = ScreenRectAt(shape);
    const PixelPoint p = shape.WorldToScreen(point);
    // Inclusive bounds widened by the margin, so a click up to three pixels outside the symbol
    // still hits.
    return r.left - kHitMargin <= p.x && p.x <= r.right + kHitMargin && r.top - kHitMargin <= p.y &&
           p.y <= r.bottom + kHitMargin;
}

PixelRect DObject::getIndexBounds() const
{
    // The index bounds are widened by the same margin, so a hit at the rectangle's edge is also
    // found through the index.
    const PixelRect r = DEntity::getIndexBounds();
    return {r.left - kHitMargin, r.top - kHitMargin, r.right + kHitMargin, r.bottom + kHitMargin};
}

Colour DObject::SymbolFillColour(const DShape& shape) const
{
    // Plain objects fill their symbols with the background; DInLineObject fills with the colour in
    // its params.
    return shape.colors().background;
}

void DObject::drawBody(DShape& shape, Canvas& canvas)
{
    const ObjectSymbol* symbol = Symbol(shape);
    if (symbol == nullptr || vertices().empty())
        return;
    const Colour fill = SymbolFillColour(shape);
    canvas.pen.mode = PenMode::Copy;
    canvas.brush.style = BrushStyle::Solid;
    const PixelPoint origin = shape.WorldToScreen(vertices().front());
    for (const PlacedElement& placed : placeSymbol(*symbol, shape.view().symbolScale(), angle_, origin)) {
        // Elements flagged to fill with the pen take the pen colour; the others take the object's
        // fill.
        canvas.brush.colour = placed.element->filledWithPen ? canvas.pen.colour : fill;
        drawElement(canvas, placed);
    }
}

void DObject::drawSelectionMarks(DShape& shape, Canvas& canvas)
{
    const ObjectSymbol* symbol = Symbol(shape);
    // A missing symbol still gets the frame below; only a missing vertex stops all marks.
    if (vertices().empty())
        return;
    canvas.pen = {shape.colors().xorOutline, penWidth(), PenStyle::Solid, PenMode::NotXor};
    canvas.brush = {0xFF0000, BrushStyle::Solid};
    // The frame is drawn only when exactly one entity is selected, with a clear brush so it does
    // not cover the symbol, then the brush is reset for the outline.
    if (shape.SelectedCount() == 1) {
        const PixelRect r = ScreenRectAt(shape);
        canvas.brush.style = BrushStyle::Clear;
        canvas.rectangle(r.left - kHitMargin, r.top - kHitMargin, r.right + kHitMargin, r.bottom + kHitMargin);
        canvas.brush = {0x000000, BrushStyle::Solid};
    }
    if (symbol == nullptr)
        return;
    // The symbol is drawn again over itself with a dotted pen as the selection outline.
    canvas.pen.style = PenStyle::Dot;
    const PixelPoint origin = shape.WorldToScreen(vertices().front());
    for (const PlacedElement& placed : placeSymbol(*symbol, shape.view().symbolScale(), angle_, origin))
        drawElement(canvas, placed);
}

void DObject::drawOutlineAt(const DShape& shape, Canvas& canvas, WorldPoint point, double angle) const
{
    // The given point and angle stand in for the vertex and angle_, so the object itself is left
    // unchanged.
    const ObjectSymbol* symbol = Symbol(shape);
    if (symbol == nullptr)
        return;
    const PixelPoint origin = shape.WorldToScreen(point);
    for (const PlacedElement& placed :
         placeSymbol(*symbol, shape.view().symbolScale(), static_cast<float>(angle), origin))
        drawElement(canvas, placed);
}

} // namespace tevra::model
