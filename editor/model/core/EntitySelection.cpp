// Selecting and unselecting one entity. Selection marks are drawn in XOR, so drawing them again
// erases them, and a single selected entity has other marks than each of several: the marks
// of the entity that changes from single to multiple (or back) are erased before the change
// and drawn again after it.
#include "editor/model/core/Entity.h"

#include "editor/model/core/EntityDocument.h"

#include <algorithm>
#include <stdexcept>

namespace tevra::model {

namespace {

void select(DEntity& entity, EntityDocument& document, Canvas& canvas)
{
    DShape& shape = document.shape();
    entity.setState(kStateSelected, true);
    entity.calcBounds();
    if (document.selectedEntities().size() == 1)
        document.selectedEntities()[0]->drawSelectionMarks(shape, canvas);
    document.changeSelected(entity, true);
    if (document.selectedEntities().size() == 2)
        document.selectedEntities()[0]->drawSelectionMarks(shape, canvas);
    entity.drawSelectionMarks(shape, canvas);
}

void unselect(DEntity& entity, EntityDocument& document, Canvas& canvas)
{
    DShape& shape = document.shape();
    entity.setState(kStateSelected, false);
    const std::vector<DEntity*>& before = document.selectedEntities();
    if (before.size() == 2) {
        DEntity* other = before[0] == &entity ? before[1] : before[0];
        other->drawSelectionMarks(shape, canvas);
    }
    entity.drawSelectionMarks(shape, canvas);
    document.changeSelected(entity, false);
    if (document.selectedEntities().size() == 1)
        document.selectedEntities()[0]->drawSelectionMarks(shape, canvas);
}

bool isSelectedIn(const EntityDocument& document, const DEntity& entity)
{
    const std::vector<DEntity*>& selected = document.selectedEntities();
    return std::find(selected.begin(), selected.end(), &entity) != selected.end();
}

} // namespace

void DEntity::SetSelected(EntityDocument& document, bool on)
{
    if (testState(kStateSelected) == on)
        return;
    Canvas* canvas = document.selectionCanvas();
    if (!canvas) {
        setState(kStateSelected, on);
        return;
    }
    if (on && !boundRecord())
        throw std::logic_error("an entity is selected before its layer is indexed");
    if (on)
        select(*this, document, *canvas);
    else if (isSelectedIn(document, *this))
        unselect(*this, document, *canvas);
    else
        setState(kStateSelected, false); // the bit alone was set; there are no marks to erase
    document.rebuildSelectionIndexes();
}

} // namespace tevra::model
