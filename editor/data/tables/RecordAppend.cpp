// Appending a blank record to a scheme table (see RecordAppend.h).
#include "editor/data/tables/RecordAppend.h"

namespace tevra::storage {

FieldWriteResult AppendBlankRecord(dbf::Table& table)
{
    return EngineWriteResult(table.file_name(), "", table.append_blank());
}

} // namespace tevra::storage
