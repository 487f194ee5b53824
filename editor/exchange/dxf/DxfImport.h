// A DXF drawing read into a new scheme: its two-dimensional line work (LINE, POLYLINE,
// LWPOLYLINE, CIRCLE, ARC, SOLID, TRACE of the ENTITIES section) as polylines, polygons,
// constructions and filled polygons; everything else is left out.
#pragma once

#include "editor/exchange/dxf/DxfReader.h"

#include "editor/model/core/Colors.h"
#include "editor/model/view/ScreenMetrics.h"

#include <memory>
#include <string>

namespace tevra::model {
class DShape;
class DocumentHost;
} // namespace tevra::model

namespace tevra::dxf {

// The entities of the parsed file added to the shape, every coordinate and radius multiplied by
// the factor and rounded (halves to even). Throws DxfLineError (line 0) when a coordinate leaves
// the 32-bit world.
void AddDxfEntities(model::DShape& shape, const DxfEntry& root, double scaleFactor);

// `TfrmEdMain.CreateFromDXF` and `InsertDXFFragment`: asks for the scale factor ("Масштабный
// множитель"), reads the file and answers the new scheme, or null after the messages (caption
// "Импорт DXF"): a damaged file gives "Ошибка.\r\nВставка невозможна.\r\n<file>, строка <n>."
// and then "Вставка невозможна.\r\nНет доступа к файлу <file>"; a file without recognised
// entities "Вставка невозможна.\r\nОбъекты не распознаны.". The new scheme's extents are what it
// draws widened by a tenth of its width on every side (`DShape::CalcExtent`).
std::unique_ptr<model::DShape> ReadDxfFile(model::DocumentHost& host, const model::ScreenMetrics& screen,
                                           const model::DShapeColors& colors, const std::string& path);

} // namespace tevra::dxf
