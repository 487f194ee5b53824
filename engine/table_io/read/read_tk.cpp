// Plain node input (`READ_TK`): each live tk record is an object with one
// node pair and no branch.
#include "engine/table_io/read/table_readers.h"
#include "engine/tables/field_locators.h"

namespace netcalc {

// Returns 1 when a field is missing, otherwise 0. An empty table returns before any field is
// located. Each record stores its name, truncated to `kObjectNameLength`, and its level.
int READ_TK(TableContext& context, std::span<std::string> romc, int16_t& nextObject, int16_t& nextNode,
            std::span<float> levels)
{
    const Table& table = context.table(TableId::tk);
    if (table.live.count() == 0)
        return 0;
    FLD_LOC name, level;
    if (DBF_LOCIN(context, "NAIM", FieldKind::C, table.header, name) != 0 ||
        DBF_LOCIN(context, "GEO_OTM", FieldKind::R, table.header, level) != 0)
        return 1;
    const auto channel = context.openTable(TableId::tk, FileAccess::ReadOnly);
    for (int64_t k = 1; k <= table.live.count(); ++k) {
        const int64_t position = table.header.recordPosition(table.live.record(k));
        const auto object = static_cast<size_t>(nextObject - 1);
        romc[object] = textPrefix(DBF_GETC(*channel, position, name), kObjectNameLength);
        levels[object] = DBF_GETR(*channel, position, level);
        nextObject = static_cast<int16_t>(nextObject + 1);
        // Each plain node takes one object number and two node numbers, the same spacing the
        // object index uses for one-pair objects.
        nextNode = static_cast<int16_t>(nextNode + 2);
    }
    return 0;
}

} // namespace netcalc
