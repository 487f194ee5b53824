// The creation factories of the drawing tools: given the window's insertion choices, the maker of
// a new entity at a paint-box point that the drawing tool calls when an entity is to begin. Each
// fills the entity's record as the tool's parameter filler does (current colour, grid-snapped
// point, the object's symbol, the pipe's start object and line type) and makes it the document's
// entity under creation.
#pragma once

#include "editor/app/insertion/InsertionMenus.h"
#include "editor/model/document/Shape.h"

namespace tevra::storage {
class SymbolLibrary;
}

namespace tevra::app {

// The tool numbers of the main window's tool stack that create entities.
enum class DrawingTool { Objects = 1, Pipes = 2, Constructions = 3, Primitives = 4 };

// The factory of a drawing tool for the choices as they stand; empty for a primitive choice
// outside 0..2 (the stored factory then stays). `library` may be null (no symbols: objects are
// made without a picture, pipes without line-type objects).
model::DShape::CreationFactory CreationFactoryFor(DrawingTool tool, model::DShape& shape, const InsertionChoices& choices,
                                                  const storage::SymbolLibrary* library);

// Stands in for the document's drawing-tool mouse handlers until they are part of the document: a
// left press without an entity under creation calls the factory; an object is placed at once
// (added to its layer; an object on a pipe is already listed by its pipe); every other event goes
// to the entity under creation.
void DrawingToolMouseDown(model::DShape& shape, int button, int shift, int x, int y);
void DrawingToolMouseMove(model::DShape& shape, int shift, int x, int y);
void DrawingToolMouseUp(model::DShape& shape, int button, int shift, int x, int y);

} // namespace tevra::app
