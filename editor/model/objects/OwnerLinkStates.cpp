// The owner links (Tip2, Nomer2; the objects a construction binds) a deletion or another change
// of an object or a construction alters, kept in the recorded change.
#include "editor/model/core/EntityTables.h"
#include "editor/model/core/RecordedChange.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Construction.h"
#include "editor/model/objects/Object.h"

#include "tevra/dbf/table.h"

namespace tevra::model {

// Nothing is recorded for a shape without scheme tables, for a subtype without an owner link, or
// for an object with no vertices, because the container lookup below uses the first vertex.
void DObject::SaveOwnerLinkState(EntityDocument& document, RecordedChange& record)
{
    DShape& shape = ShapeOf(document);
    if (!HasSchemeTables(shape) || !HasOwnerLink(AbsoluteSubtype()) || vertices().empty())
        return;
    dbf::Table* table = shape.FindOpenTable(SchemeTableName(shape, ObjectTableSuffix(AbsoluteSubtype())));
    if (table == nullptr || !SeekRecord(shape, table))
        return;
    // A removed object gets blank Tip2 and Nomer2 in its recorded state. Otherwise the
    // construction containing its first vertex supplies its TipCode and entity id; when no
    // construction contains it, both values are blank too.
    const DEntity* container = record.presenceChange() == EntityPresenceChange::Removed
                                   ? nullptr
                                   : ContainingConstruction(shape, vertices().front());
    AddRecordState(record, *table,
                   {container ? std::to_string(container->TipCode()) : std::string(),
                    container ? std::to_string(container->entityId()) : std::string()},
                   {}, {"Tip2", "Nomer2"});
    // The table is unlocked only here, after a successful seek and once the state has been added.
    table->unlock();
}

void DConstruction::SaveOwnerLinkState(EntityDocument& document, RecordedChange& record)
{
    const EntityPresenceChange change = record.presenceChange();
    const bool removing = change == EntityPresenceChange::Removed;
    const bool adding = change == EntityPresenceChange::Restored;
    // Removed unbinds the construction's objects and Restored binds them again. Any other change
    // passes false for both flags.
    BindObjectsInside(ShapeOf(document), removing, adding, &record);
}

} // namespace tevra::model
