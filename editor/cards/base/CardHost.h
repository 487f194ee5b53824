// What a card needs of the editor window that opens it: the two databases it binds its data
// sets to (the scheme's directory and the product directory), the prefix of the scheme's table
// names, the configuration table while the window holds it open, the open-table cache, the
// rename dialog, and the window that owns the card. The editor window implements it; tests use
// a small host of their own.
#pragma once

#include <string>

class QWidget;

namespace tevra::dbf {
class Table;
}
namespace tevra::storage {
class TableCache;
}
namespace tevra::model {
class DEntity;
}

namespace tevra::cards {

// The rename dialog of the editor: shows `name` (text of the user interface, UTF-8) and, when
// the user confirms a name no other object of the tables named by `uniquenessPrefix` bears,
// replaces it and gives true. With `onlyIfChanged` it gives true only when the trimmed name
// changed.
class ObjectNameDialog {
public:
    virtual ~ObjectNameDialog() = default;
    virtual bool Execute(model::DEntity* entity, const std::string& uniquenessPrefix, bool onlyIfChanged,
                         std::string& name) = 0;
};

class CardHost {
public:
    virtual ~CardHost() = default;
    // The database on the scheme's directory (with its trailing '/').
    virtual std::string schemeDatabaseDir() const = 0;
    // The database on the product directory (catalogues and configuration).
    virtual std::string productDatabaseDir() const = 0;
    // The scheme file's name without directory and extension: the prefix of its tables' names.
    virtual std::string schemeName() const = 0;
    // The configuration table while the window holds it open; none otherwise.
    virtual dbf::Table* configTable() = 0;
    virtual storage::TableCache* tableCache() { return nullptr; }
    virtual ObjectNameDialog* nameDialog() { return nullptr; }
    // The window that owns the cards (none in tests).
    virtual QWidget* window() { return nullptr; }

    // The address last chosen in the address picker from a card of this window (UTF-8); empty
    // when the window is created.
    std::string LastAddress;
};

} // namespace tevra::cards
