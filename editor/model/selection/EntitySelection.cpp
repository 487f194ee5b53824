// Selecting and unselecting one entity. Selection marks are drawn in XOR, so drawing them again
// erases them, and a single selected entity has other marks than each of several: the marks
// of the entity that changes from single to multiple (or back) are erased before the change
// and drawn again after it.
#include "editor/model/core/Entity.h"

#include "editor/model/document/SelectedShape.h"
#include "editor/model/document/Shape.h"

#include <stdexcept>

namespace tevra::model {

namespace {

void select(DEntity& entity, DShape& shape, DSelectedShape& selection, Canvas& canvas)
{
    entity.setState(kStateSelected, true);
    entity.calcBounds();
    if (selection.count() == 1)
        selection.GetSelected(0)->drawSelectionMarks(shape, canvas);
    selection.Add(entity);
    if (selection.count() == 2)
        selection.GetSelected(0)->drawSelectionMarks(shape, canvas);
    entity.drawSelectionMarks(shape, canvas);
}

void unselect(DEntity& entity, DShape& shape, DSelectedShape& selection, Canvas& canvas)
{
    entity.setState(kStateSelected, false);
    if (selection.count() == 2) {
        DEntity* other = selection.GetSelected(0) == &entity ? selection.GetSelected(1) : selection.GetSelected(0);
        other->drawSelectionMarks(shape, canvas);
    }
    entity.drawSelectionMarks(shape, canvas);
    selection.Remove(entity);
    if (selection.count() == 1)
        selection.GetSelected(0)->drawSelectionMarks(shape, canvas);
}

} // namespace

void DEntity::SetSelected(DShape& shape, bool on)
{
    if (testState(kStateSelected) == on)
        return;
    DSelectedShape* selection = shape.selection();
    if (!selection) {
        setState(kStateSelected, on);
        return;
    }
    if (on && !boundRecord())
        throw std::logic_error("an entity is selected before its layer is indexed");
    Canvas& canvas = selection->ownerCanvas();
    if (on)
        select(*this, shape, *selection, canvas);
    else if (selection->contains(*this))
        unselect(*this, shape, *selection, canvas);
    else
        setState(kStateSelected, false); // the bit alone was set; there are no marks to erase
    selection->RebuildIndexes();
}

} // namespace tevra::model
