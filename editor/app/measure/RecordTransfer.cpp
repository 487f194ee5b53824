// The measured value written into the entity's own record.
#include "editor/app/measure/RecordTransfer.h"

#include "editor/model/core/Entity.h"
#include "editor/model/document/Shape.h"
#include "platform/ui/UiServices.h"
#include "tevra/dbf/table.h"

namespace tevra::app {

bool TransferToRecord(model::DShape& shape, model::DEntity& entity, dbf::Table* table, const std::string& field,
                      const std::string& value, const std::string& caption)
{
    // A null table short-circuits the test, so SeekRecord is only called with an open table. The
    // write then goes to the record just sought.
    if (table == nullptr || !entity.SeekRecord(shape, table)) {
        currentUiServices().showError(caption, kRecordMissingText);
        return false;
    }
    const storage::FieldWriteResult written = entity.WriteField(shape, false, table, field, value);
    // The unlock runs before the result is checked, so both the success and the failure path
    // release the table.
    table->unlock();
    if (!written.ok()) {
        storage::ReportFieldWriteFailure(caption, written);
        return false;
    }
    return true;
}

} // namespace tevra::app
