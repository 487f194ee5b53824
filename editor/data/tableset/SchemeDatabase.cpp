// Opening, preparing and releasing an editor window's scheme tables.
#include "editor/data/tableset/SchemeDatabase.h"

#include "editor/data/tableset/ConfigTable.h"
#include "editor/data/tableset/CreateMissingTables.h"
#include "editor/data/tableset/HeatNetworkTables.h"
#include "editor/data/tableset/RequiredLists.h"
#include "editor/data/tableset/SchemeLevelRecords.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/StatusRules.h"
#include "editor/data/tables/TableMessages.h"
#include "platform/ui/UiServices.h"

#include <filesystem>
#include <memory>

namespace tevra::storage {

namespace {

// What one scheme table must hold: the lists it owns (copies of its template's) or its
// description's.
struct RequiredStructure {
    RequiredFields fields;
    RequiredTags tags;
};

std::vector<SchemeTableRequest> templateRequests(const SchemeTableSet& set)
{
    std::vector<SchemeTableRequest> requests;
    for (size_t i = 0; i < set.TemplateNames.size(); ++i)
        requests.push_back({set.TemplateNames[i], &RequiredFieldsFor(*set.TableDescriptions[i]),
                            &RequiredTagsFor(*set.TableDescriptions[i])});
    return requests;
}

// The whole structure of a cached template; its description's tags when it has no index.
RequiredStructure templateStructure(dbf::Table& templateTable, const DDatabaseDescription& description)
{
    RequiredStructure structure;
    const std::vector<dbf::FieldInfo>& fields = templateTable.structure().fields;
    structure.fields.reserve(fields.size());
    for (const dbf::FieldInfo& field : fields)
        structure.fields.push_back({field.name, field.type, field.length, field.decimals});
    structure.tags = templateTable.has_index() ? templateTable.tags() : RequiredTagsFor(description);
    return structure;
}

// The scheme tables' structures: their templates' where the template is cached, else their own.
std::vector<RequiredStructure> schemeStructures(const SchemeTableSet& set, TableCache& cache,
                                                const SchemeTablePaths& paths, bool templatesOpen)
{
    std::vector<RequiredStructure> structures;
    for (size_t i = 0; i < set.TableDescriptions.size(); ++i) {
        const DDatabaseDescription& description = *set.TableDescriptions[i];
        dbf::Table* templateTable = templatesOpen && !TrimBlanks(set.TemplateNames[i]).empty()
                                        ? cache.FindOpenTable(paths.templateDir + set.TemplateNames[i])
                                        : nullptr;
        if (templateTable != nullptr)
            structures.push_back(templateStructure(*templateTable, description));
        else
            structures.push_back({RequiredFieldsFor(description), RequiredTagsFor(description)});
    }
    return structures;
}

// The entity table (the first description with an empty suffix) made when it is not on disk.
void createEntityTableWhenMissing(const SchemeTableSet& set, TableCache& cache, const SchemeTablePaths& paths)
{
    if (!cache.storage().find(paths.schemeDir + set.schemeName + ".dbf").empty())
        return;
    for (const DDatabaseDescription* description : set.TableDescriptions)
        if (description->suffix.empty()) {
            CreateTableOfDescription(cache.storage(), paths.schemeDir + TableNameIn(*description, set.schemeName),
                                     *description);
            return;
        }
}

bool isHeatNetwork(const SchemeTableSet& set)
{
    return UpperLatin(set.libraryName) == kHeatNetworkLibrary;
}

// The table holds records of this scheme only (a table without ShapeID always does).
bool holdsOnlySchemeRecords(dbf::Table& table, int64_t shapeId)
{
    if (table.field_index("ShapeID") < 0)
        return true;
    const std::string key = std::to_string(shapeId);
    int64_t found = 0;
    // Without the tag the records cannot be told apart: the table is not taken for the scheme's.
    if (table.select_tag("shapeID") != dbf::ErrorCode::Ok)
        return false;
    for (dbf::SeekResult result = table.seek(key); result == dbf::SeekResult::Found; result = table.seek_next(key))
        ++found;
    return found == table.record_count();
}

// Drops a table this window made for a scheme never saved, when only this window holds it and
// it holds no other scheme's records.
void dropCreatedTable(TableCache& cache, const std::string& directory, const std::string& name, int64_t shapeId)
{
    const std::string fullName = directory + name;
    dbf::Table* table = cache.FindOpenTable(fullName);
    if (table == nullptr || cache.OpenTableRefCount(fullName) != 1 || !holdsOnlySchemeRecords(*table, shapeId))
        return;
    cache.CloseSchemeTables(directory, {name});
    for (const char* extension : {".dbf", ".cdx"}) {
        const std::string file = cache.storage().find(fullName + extension);
        if (!file.empty())
            cache.storage().remove(file);
    }
}

} // namespace

std::string MissingTemplateDirText(const std::string& templateDir)
{
    return "Директория для шаблонных файлов " + templateDir + " отсутствует на диске";
}

void OpenSchemeDatabase(SchemeTableSet& set, TableCache& cache, const SchemeTablePaths& paths, int64_t shapeId,
                        bool ask)
{
    set.schemeDatabaseDir = paths.schemeDir;
    set.catalogueDatabaseDir = paths.catalogueDir;
    if (!set.HasTables())
        return;
    createEntityTableWhenMissing(set, cache, paths);

    const bool templatesThere = std::filesystem::is_directory(paths.templateDir);
    if (templatesThere)
        cache.OpenSchemeTables(paths.templateDir, templateRequests(set), true, true);
    else
        currentUiServices().showMessage(MessageKind::Error, kTableErrorCaption,
                                        MissingTemplateDirText(paths.templateDir), MessageButtons::Ok);

    const std::vector<RequiredStructure> structures = schemeStructures(set, cache, paths, templatesThere);
    std::vector<SchemeTableRequest> requests;
    for (size_t i = 0; i < set.SchemeTableNames.size() && i < structures.size(); ++i)
        requests.push_back({set.SchemeTableNames[i], &structures[i].fields, &structures[i].tags});
    cache.OpenSchemeTables(paths.schemeDir, requests, ask, true);

    EnsureSchemeLevelRecords(set, cache, paths, shapeId);
    if (isHeatNetwork(set) && !set.configOpen)
        set.configOpen = OpenConfigTable(cache, paths.catalogueDir);
}

void PrepareNewTables(SchemeTableSet& set, TableCache& cache, const SchemeTablePaths& paths,
                      const std::string& libraryName, const std::string& schemeName, const LibrarySymbolCounts& counts,
                      int64_t shapeId)
{
    BuildTableDescriptions(set, libraryName, schemeName, counts);
    CreateMissingTables(set, cache, paths);
    OpenSchemeDatabase(set, cache, paths, shapeId, true);
    for (size_t i = 0; i < set.SchemeTableNames.size(); ++i) {
        dbf::Table* table =
            set.CreatedTableFlags[i] ? cache.FindOpenTable(paths.schemeDir + set.SchemeTableNames[i]) : nullptr;
        if (table != nullptr)
            ReportFieldWriteFailure(kTableErrorCaption,
                                    EngineWriteResult(table->file_name(), "", table->zap(1, table->record_count())));
    }
    // The emptying took the templates' records and with them the scheme's common data; a new
    // scheme has its common data from the moment it is made (the template's first record), so
    // its cards open before it is ever saved.
    EnsureSchemeLevelRecords(set, cache, paths, shapeId);
}

void ReleaseSchemeDatabase(SchemeTableSet& set, TableCache& cache, const SchemeTablePaths& paths, int64_t shapeId,
                           bool isNew)
{
    if (isNew)
        for (size_t i = 0; i < set.SchemeTableNames.size() && i < set.CreatedTableFlags.size(); ++i)
            if (set.CreatedTableFlags[i])
                dropCreatedTable(cache, paths.schemeDir, set.SchemeTableNames[i], shapeId);
    if (set.HasTables()) {
        ApplyStatusRules(cache, std::to_string(shapeId), paths.schemeDir, set.SchemeTableNames, kCloseStatusRules);
        cache.CloseSchemeTables(paths.schemeDir, set.SchemeTableNames);
        cache.CloseSchemeTables(paths.templateDir, set.TemplateNames);
    }
    if (set.configOpen) {
        CloseConfigTable(cache, paths.catalogueDir);
        set.configOpen = false;
    }
}

} // namespace tevra::storage
