// Creating a proportional construction: the library symbol dragged out from the press point to
// a whole scale, shown as an XOR outline until a double click fixes it.
#include "editor/model/objects/Construction.h"

#include "editor/model/core/Canvas.h"
#include "editor/model/core/CanvasState.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/document/Shape.h"

#include "editor/data/library/SymbolLibrary.h"

#include <algorithm>
#include <cstdlib>

namespace tevra::model {

namespace {

PointArray scaledAt(const PointArray& symbol, int32_t scale, WorldPoint origin)
{
    PointArray points;
    points.reserve(symbol.size());
    for (const WorldPoint& p : symbol)
        points.push_back({p.x * scale + origin.x, p.y * scale + origin.y});
    return points;
}

} // namespace

void DProportionalConstruction::create(EntityDocument& document, DEntityParams params)
{
    DShape& shape = ShapeOf(document);
    params.perKindByte = static_cast<uint8_t>(pendingSymbol_);
    DConstruction::create(shape, std::move(params));
    const WorldPoint press = vertices().empty() ? WorldPoint{} : vertices().front();
    vertices().assign(1, press);
    symbolPoints_.clear();
    const storage::SymbolLibrary* library = shape.host().symbolLibrary();
    if (const storage::ConstructionSymbol* symbol = library ? library->constructionSymbol(pendingSymbol_) : nullptr)
        for (const storage::SymbolPoint& p : symbol->points)
            symbolPoints_.push_back({p.x, p.y});
    SymbolExtent = 0;
    for (const WorldPoint& p : symbolPoints_)
        SymbolExtent = std::max({SymbolExtent, std::abs(p.x), std::abs(p.y)});
    DragStart = press;
    CreationScale = 0;
    // A symbol with every point at its origin has no size to scale: it cannot be drawn.
    refused_ = SymbolExtent == 0 || symbolPoints_.size() < 3;
    if (refused_) {
        CreationOutline.clear();
        return;
    }
    CreationOutline = scaledAt(symbolPoints_, 1, press);
    if (Canvas* canvas = shape.host().paintCanvas())
        drawXorOutline(shape, *canvas);
}

void DProportionalConstruction::drawXorOutline(DShape& shape, Canvas& canvas)
{
    if (CreationOutline.empty())
        return;
    SaveCanvasState(canvas);
    canvas.pen.width = 1;
    canvas.pen.mode = PenMode::NotXor;
    canvas.pen.colour = shape.colors().xorOutline;
    canvas.brush.style = BrushStyle::Clear;
    std::vector<PixelPoint> points;
    for (const WorldPoint& p : CreationOutline)
        points.push_back(shape.WorldToScreen(p));
    canvas.polygon(points);
    canvas.pen.mode = PenMode::Copy;
    RestoreCanvasState(canvas);
}

void DProportionalConstruction::eraseCreationOutline(DShape& shape)
{
    if (Canvas* canvas = shape.host().paintCanvas())
        drawXorOutline(shape, *canvas);
}

void DProportionalConstruction::createMouseMove(DShape& shape, int /*shift*/, int x, int y)
{
    if (refused_)
        return;
    const WorldPoint mouse{shape.SnapWorldX(x), shape.SnapWorldY(y)};
    eraseCreationOutline(shape);
    CreationScale = ScaleFor(DragStart, mouse, SymbolExtent);
    CreationOutline = scaledAt(symbolPoints_, CreationScale, DragStart);
    eraseCreationOutline(shape); // draws the new outline
    ShowLengthAndArea(shape);
}

void DProportionalConstruction::createMouseDown(DShape& shape, int button, int shift, int /*x*/, int /*y*/)
{
    const bool doubleClick = (shift & kShiftDoubleClick) != 0;
    if (button == kButtonLeft && doubleClick && CreationScale != 0 && !refused_) {
        eraseCreationOutline(shape);
        CreationOutline.clear();
        vertices() = scaledAt(symbolPoints_, CreationScale, DragStart);
        buildKeyPoints();
        calcBounds();
        shape.CommitCreatedEntity(true);
        return;
    }
    if (button == kButtonLeft && !doubleClick && CreationScale != 0)
        return;
    // A right press, or any press before the mouse moved a whole symbol size, cancels.
    eraseCreationOutline(shape);
    CreationOutline.clear();
    shape.creation().Cancel(); // frees this construction: nothing may follow
}

void DProportionalConstruction::createMouseUp(DShape& shape, int button, int shift, int /*x*/, int /*y*/)
{
    if (button != kButtonRight && (shift & kShiftRightButton) == 0)
        return;
    eraseCreationOutline(shape);
    CreationOutline.clear();
    shape.creation().Cancel();
}

} // namespace tevra::model
