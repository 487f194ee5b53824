// The small pictures of the insertion menus, drawn from the symbol library: an object symbol, the
// hand-drawn building, a library construction, the three primitives and a line type with the
// objects it places. Every picture has the button-face colour as background, which is also its
// transparent colour; the pen is black and closed figures are white unless marked filled.
#pragma once

#include "product/symbols/SymbolLibraryFile.h"

#include <QColor>
#include <QImage>

#include <vector>

namespace tevra::app {

// The background and transparent colour of every picture.
QColor PictureBackground();

// An object symbol: its bounds (an ellipse counts its centre ± radii) with the right bound
// raised by 2; x shifted by 2 - left, y mirrored (bottom - y).
QImage ObjectSymbolPicture(const storage::ObjectSymbol& symbol);
// "Здание": an 18 × 18 rectangle outline.
QImage BuildingPicture();
// A library construction: its outline multiplied by its menu scale, one polygon, clear brush.
QImage ConstructionPicture(const storage::ConstructionSymbol& symbol);
// 0 "Ломанная", 1 "Многоугольник", 2 "Заполненный многоугольник" (18 × 18 each).
QImage PrimitivePicture(int index);
// A line type: round(symbolScale × 30) wide, a black line along the middle and each placed
// symbol's polylines and polygons at its relative position (ellipses are not drawn).
QImage LineTypePicture(const storage::LineType& lineType, const std::vector<storage::ObjectSymbol>& symbols,
                       float symbolScale);

} // namespace tevra::app
