// The creation factories of the drawing tools: each starts the entity of its tool at a paint-box
// point and makes it the document's entity under creation (or starts nothing: a pipe only on an
// object, an object on a pipe only on a visible pipe). The editor window makes the factory of the
// current tool from its insertion choices and stores it in the document, whose draw tool calls it.
#pragma once

#include "editor/model/document/Shape.h"

#include <cstdint>
#include <functional>

namespace tevra::storage {
struct LineType;
}

namespace tevra::app {

// The fill colour of new primitives and buildings, RGB(138, 138, 255).
inline constexpr model::Colour kPrimitiveFillColour = 0xFF8A8A;

// Polylines, polygons, filled polygons and hand-drawn buildings (kinds 0, 1, 2, 6): two vertices
// at the grid point, the second following the mouse.
model::CreationState::Factory PrimitiveFactory(model::DShape& shape, uint8_t kind);
// A network object of the symbol at the grid point; an object-on-pipe symbol (at or above
// `networkObjectCount`) goes onto the first visible pipe hit, at the place the hit found.
model::CreationState::Factory ObjectFactory(model::DShape& shape, int symbolIndex, int networkObjectCount);
// A pipe section starting on the object under the point, of the line type (none: plain).
model::CreationState::Factory PipeFactory(model::DShape& shape, const storage::LineType* lineType);
// A library construction (index into the library's constructions) at the grid point, dragged out
// to its size by its own create handlers.
model::CreationState::Factory ProportionalConstructionFactory(model::DShape& shape, int constructionIndex);
// A free text at the grid point: `askForText` runs the text dialog for a new text; only when it
// is accepted is the text made, with the parameters the window gives new texts (the dialog's, at
// the document's present scale) and the current drawing colour.
model::CreationState::Factory TextFactory(model::DShape& shape, std::function<bool()> askForText);

} // namespace tevra::app
