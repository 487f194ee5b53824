// Binding an editor window's scheme to its tables: opening the templates and the scheme tables
// through the open-table cache with their structures checked and upgraded, preparing a new
// scheme's tables, and releasing them when the window closes. The window calls these with its
// table set, the program's cache and where its tables lie; messages go through the process's UI
// services.
#pragma once

#include "editor/data/tableset/SchemeTablePaths.h"
#include "editor/data/tableset/SchemeTableSet.h"
#include "editor/data/tables/TableCache.h"

#include <cstdint>

namespace tevra::storage {

// Binds the window's databases to the scheme and catalogue directories; then, when the set has
// tables: creates the entity table when it is missing, opens the templates (upgraded to the
// built-in structures, asking first) and the scheme tables (each required to hold its template's
// whole structure, or its built-in one without a template; `ask` asks before adding fields),
// ensures the scheme-level records and opens the configuration table. A missing template
// directory is reported. Each call takes one reference of every table it opens or finds cached.
void OpenSchemeDatabase(SchemeTableSet& set, TableCache& cache, const SchemeTablePaths& paths, int64_t shapeId,
                        bool ask);

// A new scheme's tables: the descriptions built, the missing tables made, the database opened
// (asking), and every table made here emptied of the template's records. The window then counts
// as new.
void PrepareNewTables(SchemeTableSet& set, TableCache& cache, const SchemeTablePaths& paths,
                      const std::string& libraryName, const std::string& schemeName, const LibrarySymbolCounts& counts,
                      int64_t shapeId);

// Releases what OpenSchemeDatabase took when the window closes. A scheme never saved (`isNew`)
// first drops the tables it made, when no one else holds them and they hold records of no other
// scheme (files deleted). Then the closing status rules go over the scheme tables, and one
// reference of each scheme table, template and the configuration table is released.
void ReleaseSchemeDatabase(SchemeTableSet& set, TableCache& cache, const SchemeTablePaths& paths, int64_t shapeId,
                           bool isNew);

// The text of the message on a missing template directory.
std::string MissingTemplateDirText(const std::string& templateDir);

} // namespace tevra::storage
