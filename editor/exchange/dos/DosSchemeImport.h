// A scheme of the DOS version (".grf") converted into a new scheme: objects, proportional
// constructions, constructions, polylines, pipes with their valves and fittings, captions and
// free texts. A damaged file gives no scheme at all.
#pragma once

#include "editor/exchange/dos/DosSchemeFile.h"

#include "editor/model/core/Colors.h"
#include "editor/model/view/ScreenMetrics.h"

#include <memory>
#include <string>

namespace tevra::model {
class DShape;
class DocumentHost;
} // namespace tevra::model

namespace tevra::dos {

// The colour of a DOS palette index (0..15).
model::Colour DosColour(uint8_t index);

// The symbol subtype of an object's DOS symbol code (33..41 but 35); -1 for codes that make no
// object (31 and 32 are proportional constructions, made apart).
int DosObjectSubtype(int code);

// The scheme the records make, for the window's host. Throws DosFormatError when a coordinate
// does not fit the scheme's 32-bit world or a construction symbol is missing from the library.
std::unique_ptr<model::DShape> BuildDosScheme(model::DocumentHost& host, const model::ScreenMetrics& screen,
                                              const model::DShapeColors& colors, const DDosGrf& grf);

// `TfrmEdMain.CreateFromDosFile`'s conversion: reads the file and builds its scheme. On any
// failure the message "Невозможно конвертировать файл <path>" (caption "Конвертирование
// GRF->WGRF") and no scheme.
std::unique_ptr<model::DShape> ConvertDosScheme(model::DocumentHost& host, const model::ScreenMetrics& screen,
                                                const model::DShapeColors& colors, const std::string& path);

} // namespace tevra::dos
