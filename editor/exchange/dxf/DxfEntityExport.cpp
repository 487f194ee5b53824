// Each entity kind's groups in the DXF export, chosen by the entity's kind: objects (also those
// on pipes) as block references, every chain of vertices as a polyline, texts (also captions)
// as one TEXT per line.
#include "editor/exchange/dxf/DxfEntityExport.h"
#include "editor/exchange/dxf/DxfExport.h"

#include "editor/model/core/Entity.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/core/NullCanvas.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Object.h"
#include "editor/model/polylines/Polygon.h"
#include "editor/model/polylines/Polyline.h"
#include "editor/model/texts/Text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tevra::dxf {

using namespace tevra::model;

namespace {

void exportObject(DxfWriter& out, DShape& shape, const DObject& object)
{
    if (object.vertices().empty())
        return;
    const double scale = WorldUnitsPerPixel(shape);
    const WorldPoint at = object.vertices().front();
    out.text(0, "INSERT");
    out.layerAndColour(object.layerNumber() + 1, object.params().penColour);
    out.text(2, "obj" + std::to_string(object.AbsoluteSubtype()));
    out.real(10, at.x);
    out.real(20, at.y);
    out.integer(30, 0);
    out.real(41, scale);
    out.real(42, scale);
    out.real(50, static_cast<double>(object.angle()) * 180.0 / std::numbers::pi);
}

void exportPolyline(DxfWriter& out, DShape& shape, const DPolyline& line)
{
    double width = 0;
    if (line.kind() == kKindPipe) {
        width = std::abs(static_cast<double>(shape.ScreenToWorldY(1)) - shape.ScreenToWorldY(line.penWidth()));
    }
    const bool closed = dynamic_cast<const DPolygon*>(&line) != nullptr;
    WriteDxfPolyline(out, closed, line.layerNumber() + 1, line.params().penColour, line.vertices(), width);
}

// The measures of a text's lines in world units: the step between lines and the glyph height.
struct TextMeasures {
    double lineStep = 0;
    int32_t glyphHeight = 0;
};

TextMeasures measureText(DShape& shape, const DText& text)
{
    static NullCanvas fixedPitch;
    Canvas* paint = shape.host().paintCanvas();
    Canvas& canvas = paint != nullptr ? *paint : fixedPitch;
    const FontState replaced = text.SelectFont(shape, canvas);
    const int32_t cell = canvas.textHeight("W");
    // The cell holds the glyphs and the internal leading above them: whatever the cell has
    // above the font's em height.
    const int32_t internalLeading = std::max(0, cell - std::abs(canvas.font.height));
    DText::RestoreFont(canvas, replaced);
    TextMeasures measures;
    measures.lineStep = std::abs(static_cast<double>(shape.ScreenToWorldY(1)) - shape.ScreenToWorldY(cell));
    measures.glyphHeight = roundEven(
        std::abs(static_cast<long double>(shape.ScreenToWorldY(1)) - shape.ScreenToWorldY(cell - 2 * internalLeading)));
    return measures;
}

void exportText(DxfWriter& out, DShape& shape, const DText& text)
{
    const DTextParams& params = text.textParams();
    if (text.vertices().empty() || params.lines.empty())
        return;
    const TextMeasures measures = measureText(shape, text);
    const WorldPoint anchor = text.vertices().front();
    const int row = params.anchor % 3;
    const int column = params.anchor / 3;
    // Texts anchored at their bottom are written upwards from the last line.
    const int direction = row == 2 ? 1 : -1;
    const size_t last = params.lines.size() - 1;
    for (size_t i = 0; i < params.lines.size(); ++i) {
        const double x = anchor.x;
        const double y =
            anchor.y + static_cast<double>(roundEven(static_cast<long double>(i) * measures.lineStep)) * direction;
        out.text(0, "TEXT");
        out.layerAndColour(text.layerNumber() + 1, text.params().penColour);
        out.real(10, x);
        out.real(20, y);
        out.integer(30, 0);
        out.real(40, measures.glyphHeight);
        if (params.angle != 0)
            out.integer(50, roundEven(params.angle / 10.0L));
        out.text(1, direction < 0 ? params.lines[i] : params.lines[last - i]);
        out.integer(73, 3 - row);
        out.integer(72, column);
        out.real(11, x);
        out.real(21, y);
        out.integer(31, 0);
    }
}

} // namespace

void ExportDxfEntity(DxfWriter& out, DShape& shape, DEntity& entity)
{
    switch (entity.kind()) {
    case kKindObject:
    case kKindInLineObject:
        if (auto* object = dynamic_cast<DObject*>(&entity))
            exportObject(out, shape, *object);
        break;
    case kKindText:
    case kKindResText:
    case kKindInLineResText:
        if (auto* text = dynamic_cast<DText*>(&entity))
            exportText(out, shape, *text);
        break;
    default:
        if (auto* line = dynamic_cast<DPolyline*>(&entity))
            exportPolyline(out, shape, *line);
        break;
    }
}

} // namespace tevra::dxf
