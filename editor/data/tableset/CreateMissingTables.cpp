// Making a scheme's missing tables from their templates or the built-in structures.
#include "editor/data/tableset/CreateMissingTables.h"

#include "editor/data/tableset/RequiredLists.h"
#include "editor/data/tables/RecordOperations.h"

#include <filesystem>
#include <system_error>

namespace tevra::storage {

namespace {

// Copies `from` over `to`; false when the copy failed.
bool copyOver(const std::string& from, const std::string& to)
{
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    return !error;
}

// The template's files copied in; false when the template's table is not there or not copied.
bool copyTemplate(dbf::Storage& storage, const std::string& templateBase, const std::string& tableBase)
{
    const std::string templateData = storage.find(templateBase + ".dbf");
    if (templateData.empty() || !copyOver(templateData, tableBase + ".dbf"))
        return false;
    const std::string templateIndex = storage.find(templateBase + ".cdx");
    if (!templateIndex.empty())
        copyOver(templateIndex, tableBase + ".cdx");
    return true;
}

} // namespace

bool CreateTableOfDescription(dbf::Storage& storage, const std::string& fullName,
                              const DDatabaseDescription& description)
{
    dbf::ErrorCode error = dbf::ErrorCode::Ok;
    auto table =
        dbf::Table::create(fullName, RequiredFieldsFor(description), RequiredTagsFor(description), &error, storage);
    return table != nullptr;
}

void CreateMissingTables(SchemeTableSet& set, TableCache& cache, const SchemeTablePaths& paths)
{
    set.CreatedTableFlags.assign(set.SchemeTableNames.size(), false);
    const bool templatesThere = std::filesystem::is_directory(paths.templateDir);
    // The lists are parallel: every description is prefixed, so each suffix gives one name.
    for (size_t i = 0; i < set.SchemeTableNames.size() && i < set.TableDescriptions.size(); ++i) {
        const std::string& name = set.SchemeTableNames[i];
        const std::string base = paths.schemeDir + name;
        if (cache.FindOpenTable(base) != nullptr || !cache.storage().find(base + ".dbf").empty())
            continue;
        const DDatabaseDescription& description = *set.TableDescriptions[i];
        bool made = templatesThere && copyTemplate(cache.storage(), paths.templateDir + set.TemplateNames[i], base);
        if (!made) {
            // The entity table has its own structure; every other table the defaults.
            const bool entityTable = TrimBlanks(name) == TrimBlanks(set.schemeName);
            made = CreateTableOfDescription(cache.storage(), base,
                                            entityTable ? description : DDatabaseDescription{true, description.suffix});
        }
        set.CreatedTableFlags[i] = made;
    }
}

} // namespace tevra::storage
