// The library construction's creation factory.
#include "editor/app/insertion/ConstructionFactory.h"

#include "editor/model/core/EntityKinds.h"
#include "editor/model/objects/Construction.h"

#include <memory>

namespace tevra::app {

using namespace tevra::model;

namespace {

// The fill colour of new constructions, RGB(138, 138, 255).
constexpr Colour kConstructionFill = 0xFF8A8A;

} // namespace

// The factory holds the document by pointer, so the shape must outlive every call of it; the
// symbol index is copied in when the factory is made.
DShape::CreationFactory ProportionalConstructionFactory(DShape& shape, int symbolIndex)
{
    DShape* document = &shape;
    return [document, symbolIndex](int x, int y) {
        DEntityParams params;
        params.kind = kKindProportionalConstruction;
        params.layer = static_cast<uint8_t>(defaultLayerOfKind(kKindProportionalConstruction));
        params.penColour = document->GetCurrentColor();
        params.fillColour = kConstructionFill;
        // The screen point is snapped first and then passed to SnapWorldX/SnapWorldY, so the
        // construction's single vertex lands on a grid point in world units.
        params.vertices = {{document->SnapWorldX(document->SnapScreenX(x)), document->SnapWorldY(document->SnapScreenY(y))}};
        auto construction = std::make_unique<DProportionalConstruction>();
        construction->setSymbolIndex(symbolIndex);
        construction->create(*document, std::move(params));
        // The construction becomes the document's entity under creation, and the mouse handlers
        // then pass their later events to it.
        document->BeginCreation(std::move(construction));
    };
}

} // namespace tevra::app
