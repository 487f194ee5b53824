// The entity writers of the DXF export, shared by the blocks (symbol primitives) and the entities.
#pragma once

#include "editor/exchange/dxf/DxfWriter.h"

#include <cstdint>

namespace tevra::dxf {

// A POLYLINE with its VERTEX entities and SEQEND; widths above 0 give groups 40 and 41.
template <class Points>
void WriteDxfPolyline(DxfWriter& out, bool closed, int layerIndex, uint32_t colour, const Points& points, double width)
{
    out.text(0, "POLYLINE");
    out.layerAndColour(layerIndex, colour);
    out.integer(66, 1);
    out.integer(70, closed ? 1 : 0);
    if (width > 0) {
        out.real(40, width);
        out.real(41, width);
    }
    for (const auto& point : points) {
        out.text(0, "VERTEX");
        out.layerAndColour(layerIndex, colour);
        out.real(10, point.x);
        out.real(20, point.y);
        out.integer(30, 0);
    }
    out.text(0, "SEQEND");
}

// A CIRCLE round the first point through the second point's x.
template <class Points>
void WriteDxfCircle(DxfWriter& out, int layerIndex, uint32_t colour, const Points& points)
{
    if (points.size() < 2)
        return;
    out.text(0, "CIRCLE");
    out.layerAndColour(layerIndex, colour);
    out.real(10, points[0].x);
    out.real(20, points[0].y);
    out.integer(30, 0);
    const double dx = static_cast<double>(points[1].x) - points[0].x;
    out.real(40, dx < 0 ? -dx : dx);
}

} // namespace tevra::dxf
