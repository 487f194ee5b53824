// The text classes by kind code.
#include "editor/model/texts/TextClasses.h"

#include "editor/model/core/EntityFactory.h"
#include "editor/model/texts/InLineResText.h"

namespace tevra::model {

void RegisterTextClasses(EntityFactory& factory)
{
    // Each lambda makes a fresh default-constructed object of one text class for its kind code.
    factory.registerKind(kKindText, [] { return std::make_unique<DText>(); });
    factory.registerKind(kKindResText, [] { return std::make_unique<DResText>(); });
    factory.registerKind(kKindInLineResText, [] { return std::make_unique<DInLineResText>(); });
}

} // namespace tevra::model
