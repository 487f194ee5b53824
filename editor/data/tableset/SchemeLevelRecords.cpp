// Ensuring the scheme's record in each scheme-level table.
#include "editor/data/tableset/SchemeLevelRecords.h"

#include "editor/data/tables/RecordAppend.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/TableMessages.h"

#include <string>

namespace tevra::storage {

namespace {

// The table holds a record whose ShapeID is the scheme's. A found record whose ShapeID is not a
// number is not the scheme's.
bool holdsSchemeRecord(dbf::Table& table, int64_t shapeId)
{
    if (table.select_tag("shapeID") != dbf::ErrorCode::Ok)
        return false;
    try {
        return SeekEntityID(table, "ShapeID", shapeId);
    } catch (const FieldValueError&) {
        return false;
    }
}

// Appends the scheme's record; false when the table refuses the append. A field the new record
// refuses is reported; the record stays.
bool appendSchemeRecord(dbf::Table& table, dbf::Table* templateTable, int64_t shapeId)
{
    if (!AppendBlankRecord(table).ok())
        return false;
    FieldWrites writes;
    if (templateTable != nullptr && templateTable->top() == dbf::ErrorCode::Ok && !templateTable->eof())
        writes += CopyRecordFields(*templateTable, table);
    writes += SetFieldText(table, "ShapeID", std::to_string(shapeId));
    table.unlock();
    ReportFieldWriteFailure(kTableErrorCaption, writes.failure());
    return true;
}

} // namespace

void EnsureSchemeLevelRecords(const SchemeTableSet& set, TableCache& cache, const SchemeTablePaths& paths,
                              int64_t shapeId)
{
    for (const DEntityDbDescription* tables : set.SchemeLevelTableLists) {
        if (tables == nullptr)
            continue;
        for (const DDatabaseDescription& description : *tables) {
            dbf::Table* table = cache.FindOpenTable(paths.schemeDir + TableNameIn(description, set.schemeName));
            if (table == nullptr || holdsSchemeRecord(*table, shapeId))
                continue;
            dbf::Table* templateTable = cache.FindOpenTable(paths.templateDir + description.suffix);
            if (!appendSchemeRecord(*table, templateTable, shapeId))
                return;
        }
    }
}

} // namespace tevra::storage
