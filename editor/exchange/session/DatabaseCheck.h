// The database check of a heat-network scheme: the records of the kind, symbol, construction and
// entity tables that belong to no entity of the scheme are marked deleted, and the scheme-level
// tables keep one record of the scheme. The command around it lives in SchemeSession.
#pragma once

#include "editor/data/tables/TableCache.h"
#include "editor/data/tableset/SchemeTableSet.h"

#include <stdexcept>
#include <string>

namespace tevra::model {
class DShape;
}

namespace tevra::exchange {

inline constexpr const char* kDatabaseCheckCaption = "Проверка баз данных";
inline constexpr const char* kDatabaseCheckDoneCaption = "Проверка";
inline constexpr const char* kDatabaseCheckDoneText = "Проверка баз данных завершена";
inline constexpr const char* kDatabaseCheckFailedText = "Проверка баз данных не завершена: ";

// A table operation of the check that the engine refused.
class DatabaseCheckError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True when a live (not removed) entity of the layer has the identifier.
bool LayerHasEntityID(const model::DShape& shape, int layer, int64_t id);

// The check proper over the cached tables of the set in `schemeDir`; throws DatabaseCheckError
// when a record cannot be marked or a table cannot be packed.
void CheckSchemeDatabase(const model::DShape& shape, const storage::SchemeTableSet& set, storage::TableCache& cache,
                         const std::string& schemeDir, int networkObjectSymbols);

} // namespace tevra::exchange
