// What the sections at a network object hold of it: their end names follow a renamed object and
// their end identifiers a renumbered one.
#include "editor/model/objects/Object.h"

#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Pipe.h"
#include "editor/model/core/EntityTables.h"

#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/TableMessages.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/UiServices.h"
#include "tevra/dbf/table.h"

namespace tevra::model {

void DObject::UpdateNameReferences(EntityDocument& document, const std::string& name)
{
    DShape& shape = ShapeOf(document);
    // Only plain objects are ends of sections; objects on pipes have nothing to update here.
    if (kind() != kKindObject)
        return;
    // The section table must be open; each pipe at the object then updates its own record, and the
    // table is unlocked after them all.
    dbf::Table* sections = OpenSectionTable(shape);
    if (sections == nullptr)
        return;
    for (DPipe* pipe : PipesAtObject(*this))
        pipe->UpdateNameReferences(shape, name);
    sections->unlock();
}

void DObject::UpdateIdReferences(EntityDocument& document, int64_t newId)
{
    DShape& shape = ShapeOf(document);
    if (kind() != kKindObject)
        return;
    dbf::Table* sections = OpenSectionTable(shape);
    if (sections == nullptr)
        return;
    storage::FieldWrites writes;
    for (DPipe* pipe : PipesAtObject(*this)) {
        const char* field = nullptr;
        // The end is found by comparing ids; a section with neither end matching is reported as a
        // topology error and skipped.
        if (pipe->startObject() != nullptr && pipe->startObject()->entityId() == entityId())
            field = "Nomer1";
        else if (pipe->endObject() != nullptr && pipe->endObject()->entityId() == entityId())
            field = "Nomer2";
        if (field == nullptr) {
            currentUiServices().showMessage(MessageKind::Error, "Ошибка топологии",
                                            "Схема <" + toUtf8(CodePage::Ansi1251, shape.GetFileName()) +
                                                ">, объект <" + std::to_string(entityId()) + ">, участок <" +
                                                std::to_string(pipe->entityId()) + ">",
                                            MessageButtons::Ok);
            continue;
        }
        // The new id goes only into sections whose record is found.
        if (pipe->SeekRecord(shape, sections))
            writes += storage::SetFieldText(*sections, field, std::to_string(newId));
    }
    sections->unlock();
    // Refused writes are gathered over all sections and reported once, not thrown.
    storage::ReportFieldWriteFailure(storage::kTableErrorCaption, writes.failure());
}

} // namespace tevra::model
