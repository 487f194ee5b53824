// DText: creation, the stored record, world and screen bounds and the index refresh.
#include "editor/model/texts/Text.h"

#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/NullCanvas.h"
#include "editor/model/document/Shape.h"
#include "editor/model/texts/TextFont.h"

#include "platform/bytes/ByteReader.h"
#include "platform/bytes/ByteWriter.h"

#include <algorithm>

namespace tevra::model {

void DText::init(DShape& shape)
{
    DEntity::init(shape);
    // No line is the widest until the text is measured, and writeLines takes a width of 0 while
    // widestLine is -1.
    layout_.widestLine = -1;
    // A new text counts as drawable until calcScreenBounds checks its height at the view's scale.
    setState(kStateDrawable, true);
}

void DText::createText(DShape& shape, DEntityParams params, DTextParams text)
{
    // The entity part is created first and the text parameters second, then the key points are
    // built with both in place.
    DEntity::create(shape, std::move(params));
    text_ = std::move(text);
    buildKeyPoints();
}

void DText::createTextFromParams(DShape& shape, const DEntityParams& params, DTextParams text)
{
    text_ = std::move(text);
    DEntity::createFromParams(shape, params);
    buildKeyPoints();
    // The world bounds come from the vertex, then the frame is laid out on the host's paint canvas
    // or the fixed-pitch one, so layout_ holds a frame before the first draw.
    calcBounds();
    MeasureText(shape, measuringCanvas(shape));
}

void DText::createFromStream(EntityDocument& document, const DEntityParams& params, tevra::ByteReader& in)
{
    DShape& shape = ShapeOf(document);
    DEntity::createFromStream(shape, params, in);
    // The text parameters come after the entity's own fields in the stream, which is the order
    // saveToStream writes them.
    text_ = ReadTextParamsFor(shape, in);
    buildKeyPoints();
    calcBounds();
    MeasureText(shape, measuringCanvas(shape));
}

void DText::saveToStream(tevra::ByteWriter& out) const
{
    DEntity::saveToStream(out);
    WriteTextParams(out, text_);
}

Canvas& DText::measuringCanvas(const DShape& shape)
{
    if (Canvas* canvas = shape.host().paintCanvas())
        return *canvas;
    // A single static canvas serves every text whose host has no paint canvas.
    static NullCanvas fixedPitch;
    return fixedPitch;
}

void DText::calcBounds()
{
    // The world bounds shrink to the one vertex point, and with no vertex they stay as they were.
    if (!vertices().empty())
        setWorldBounds(vertices().front(), vertices().front());
}

bool DText::visibleAt(const DShape& shape) const
{
    // For example, a height of 16 stored at reference scale 2 and shown at 0.25 pixels per unit
    // scales to 0.25 x 16 / 2 = 2 pixels, so the text is not visible.
    return ScaledTextHeight(text_, shape.view().scale().PixelsPerUnitX) > 3;
}

PixelPoint DText::screenVertex(const DShape& shape) const
{
    return vertices().empty() ? PixelPoint{} : shape.WorldToScreen(vertices().front());
}

std::array<PixelPoint, 4> DText::screenFrame(const DShape& shape) const
{
    const PixelPoint origin = screenVertex(shape);
    // The layout corners are relative to the vertex, so a corner (-10, 5) with the vertex on
    // screen at (100, 200) lands at (90, 205).
    std::array<PixelPoint, 4> frame = layout_.corners;
    for (PixelPoint& corner : frame)
        corner = {origin.x + corner.x, origin.y + corner.y};
    return frame;
}

void DText::calcScreenBounds(const DShape& shape)
{
    // The drawable flag is worked out again on every call, and the text is re-measured only when
    // it is large enough to show, so an invisible text ends with an empty screen rect.
    setState(kStateDrawable, visibleAt(shape));
    if (testState(kStateDrawable))
        MeasureText(shape, measuringCanvas(shape));
    if (!testState(kStateDrawable)) {
        setScreenRect({});
        return;
    }
    const std::array<PixelPoint, 4> frame = screenFrame(shape);
    // A turned frame can have its corners in any order, so the rect starts at one corner and
    // widens until it holds all four.
    PixelRect rect{frame[0].x, frame[0].y, frame[0].x, frame[0].y};
    for (const PixelPoint& corner : frame) {
        rect.left = std::min(rect.left, corner.x);
        rect.top = std::min(rect.top, corner.y);
        rect.right = std::max(rect.right, corner.x);
        rect.bottom = std::max(rect.bottom, corner.y);
    }
    setScreenRect(rect);
}

void DText::sizeChanged(DShape& shape)
{
    // The index record gets its new rect before the layer rebuilds its index and its visible list,
    // and the base sizeChanged runs last.
    if (boundRecord() != nullptr)
        boundRecord()->setRect(calcIndexBounds(shape));
    DLayer& layer = shape.layer(layerNumber());
    layer.BuildIndex(false, shape);
    layer.CollectVisibleInView(shape);
    DEntity::sizeChanged(shape);
}

} // namespace tevra::model
