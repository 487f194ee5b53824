// Registration of the text classes (kinds 8, 9 and 10) in an entity factory.
#pragma once

namespace tevra::model {

class EntityFactory;

void RegisterTextClasses(EntityFactory& factory);

} // namespace tevra::model
