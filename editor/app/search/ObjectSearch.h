// Finding an object of the scheme by its name in the scheme's entity table: among all objects
// ("Все объекты") or within one kind and symbol, then "Найти далее" for the next record with the
// same key. A match is centred in the view and selected; records that no longer match the drawing
// (an empty list entry, another entity there, identifier 0) are passed over without a message.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QAction;
class QMenu;

namespace tevra::dbf {
class Table;
}
namespace tevra::storage {
class SymbolLibrary;
}
namespace tevra::model {
class DEntity;
class DShape;
} // namespace tevra::model

namespace tevra::app {

// The caption of every search message.
inline constexpr const char* kSearchCaption = "Поиск объекта";

// What the search needs of its editor window.
class SearchHost {
public:
    virtual ~SearchHost() = default;
    // The scheme's open entity table; none when it is not open (the search then does nothing).
    virtual dbf::Table* EntityTable() = 0;
    virtual model::DShape& Document() = 0;
    // Centres the view on the entity and selects it; false when that failed.
    virtual bool CentreEntity(model::DEntity& entity) = 0;
    // "Найти далее", enabled exactly while the table stands on a match.
    virtual QAction* ContinueItem() = 0;
};

class ObjectSearch {
public:
    explicit ObjectSearch(SearchHost& host) : host_(host) {}

    // `mnSearchNaimClick`: asks for a name (UTF-8 caption of the menu item) and seeks it by name.
    void SearchAll(const std::string& itemCaption);
    // `mnSearchObjByNaimClick`: within one kind (3 objects, 6 buildings, 7 constructions) and the
    // item's tag (symbol index; -1 for "Здание"); an empty name seeks the bare kind and tag.
    void SearchKind(int kind, int tag, const std::string& itemCaption);
    // `mnSearchContinueClick`.
    void Continue();
    // `LocateSearch`: shows the record the table stands on; a stale record moves on to the next
    // match, in a loop, until a match is shown or the search ends.
    void LocateSearch();

    // The key of a kind search: kind and tag as two right-aligned characters each, then the name.
    static std::string KindKey(int kind, int tag, const std::string& oemName);

private:
    bool continueEnabled() const;
    void setContinueEnabled(bool enabled);
    // Shows the entity of the current record; false for a stale record or a failed centring.
    bool showCurrentRecord(dbf::Table& table);
    // The next record with the same key; false, after the message, when the tag changed.
    bool seekNext(dbf::Table& table);
    void seek(dbf::Table& table, const char* tag, const std::string& key, const std::string& notFoundText);

    SearchHost& host_;
    dbf::Table* searchTable_ = nullptr;
    std::string searchTag_;
    std::string searchKey_;
};

// Fills the "Поиск" sub-menu after its fixed items: one item per network object symbol (its tag
// the symbol index), a separator and "Здание" (tag -1), then, when the library has construction
// symbols, a separator and one item per construction. `chosen` gets the kind and the item.
void AddSearchItems(QMenu* search, const storage::SymbolLibrary& library,
                    const std::function<void(int kind, QAction* item)>& chosen);

} // namespace tevra::app
