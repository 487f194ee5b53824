// Texts and captions for the tests: the real text classes registered over the test stand-ins,
// and texts made from params as the editor makes them.
#pragma once

#include "editor/model/testsupport/SampleScheme.h"

#include "editor/model/texts/InLineResText.h"
#include "editor/model/texts/TextClasses.h"
#include "editor/model/testsupport/TestEntityFactory.h"

namespace tevra::model::testing {

inline void registerTextTestEntities()
{
    registerTestEntities();
    RegisterTextClasses(TestEntityFactory());
}

// Lines at the document's own scale (so the height is drawn as it stands).
inline DTextParams textParams(const DShape& shape, std::vector<std::string> lines, int16_t height = 16,
                              uint8_t anchor = 0, int16_t angle = 0)
{
    DTextParams text;
    text.face = "ARIAL";
    text.height = height;
    text.anchor = anchor;
    text.angle = angle;
    text.referenceScale = static_cast<float>(shape.view().scale().PixelsPerUnitX);
    text.lines = std::move(lines);
    return text;
}

template <class T = DText>
std::unique_ptr<T> makeText(DShape& shape, WorldPoint at, DTextParams text, uint8_t kind = kKindText,
                            Colour pen = 0x000000)
{
    auto entity = std::make_unique<T>();
    entity->createText(shape, makeParams(kind, {at}, pen), std::move(text));
    entity->buildKeyPoints();
    entity->calcBounds();
    entity->calcScreenBounds(shape);
    return entity;
}

} // namespace tevra::model::testing
