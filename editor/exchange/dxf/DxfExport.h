// Writing a scheme as an AutoCAD DXF text file: a layer table, one block per object symbol of
// the window's library, and the entities of the visible layers (objects as block references,
// every chain of vertices as a POLYLINE, texts as one TEXT per line). Numbers are written
// without the process locale; texts stay in the ANSI code page.
#pragma once

#include <cstdint>
#include <string>

namespace tevra::model {
class DShape;
class DEntity;
} // namespace tevra::model

namespace tevra::dxf {

class DxfWriter;

// World units per screen pixel horizontally at the scheme's current view, as a real: the
// scale of block references (symbols are drawn in pixels). Never 0 for a scheme with a scale.
double WorldUnitsPerPixel(const model::DShape& shape);

// The whole file. Also sets `DShape::UnitsPerPixel` (the integer field kept for the rest of the
// editor).
std::string DxfFileBytes(model::DShape& shape);

// Writes the file at exactly this path, replacing any file there; false on any failure (the
// path not writable, the disk full), with nothing reported.
bool WriteDxfFile(model::DShape& shape, const std::string& path);

// The "Autocad DXF" export command of the editor window: the path's extension becomes ".dxf";
// a failure is reported in an error box naming the path as given. True when written.
bool ExportDxf(model::DShape& shape, const std::string& path);

// One entity's groups (nothing for kinds that have none): objects as INSERT, polylines,
// polygons, pipes and constructions as POLYLINE, texts and captions as TEXT lines.
void ExportDxfEntity(DxfWriter& out, model::DShape& shape, model::DEntity& entity);

} // namespace tevra::dxf
