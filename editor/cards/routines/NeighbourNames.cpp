// The names of an object's neighbours.
#include "editor/cards/routines/NeighbourNames.h"

#include "editor/cards/dataaware/FieldText.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Object.h"
#include "editor/model/objects/Pipe.h"

namespace tevra::cards {

QStringList NeighbourNames(model::DShape* shape, model::DEntity* entity)
{
    // The leading empty string is in every result, so the list is never empty.
    QStringList names{QString()};
    if (auto* object = dynamic_cast<model::DObject*>(entity)) {
        for (model::DObject* neighbour : model::GetNeighbours(*object)) {
            // Without a shape no name can be looked up and every neighbour is skipped. Names are
            // not deduplicated, so two neighbours with the same name give two entries.
            std::string* name = shape ? neighbour->GetName(*shape) : nullptr;
            if (!name)
                continue;
            QString text = OemToQString(*name).trimmed();
            if (!text.isEmpty())
                names << text;
        }
    }
    return names;
}

} // namespace tevra::cards
