// The object search over the entity table's tags `SearchNaim` (the name) and `ObjByNaim` (kind,
// symbol and name).
#include "editor/app/search/ObjectSearch.h"

#include "editor/data/library/SymbolLibrary.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/Shape.h"
#include "platform/bytes/AsciiCase.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/UiServices.h"
#include "tevra/dbf/table.h"

#include <QAction>
#include <QMenu>

#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace tevra::app {

namespace {

// The names of the index tags that seek selects for the two searches.
constexpr const char* kNameTag = "SearchNaim";
constexpr const char* kKindTag = "ObjByNaim";

void inform(const std::string& text)
{
    currentUiServices().showMessage(MessageKind::Information, kSearchCaption, text, MessageButtons::Ok);
}

// "%2d" right-aligns in width 2. Wider values grow instead of being cut: 5 gives " 5", 123 gives
// "123".
std::string twoCharacters(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%2d", value);
    return text;
}

// The trimmed field as a 64-bit number; 0 when it is not one.
int64_t fieldNumber(dbf::Table& table, const char* field)
{
    const std::string text = storage::TrimmedField(table, field);
    int64_t value = 0;
    // The whole trimmed text must parse. Empty text, trailing characters and values out of 64-bit
    // range all give 0, so a missing identifier reads as 0 and counts as stale.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return 0;
    return value;
}

bool sameTag(const std::string& a, const std::string& b)
{
    // Tags are compared case-insensitively in ASCII, so a differently cased selection of the same
    // tag still continues.
    return asciiToUpper(a) == asciiToUpper(b);
}

} // namespace

std::string ObjectSearch::KindKey(int kind, int tag, const std::string& oemName)
{
    // The building item's tag of -1 becomes 0, e.g. (6, -1, "") gives " 6 0". The name is appended
    // as given, already in OEM 866.
    return twoCharacters(kind) + twoCharacters(tag < 0 ? 0 : tag) + oemName;
}

bool ObjectSearch::continueEnabled() const
{
    return host_.ContinueItem()->isEnabled();
}

void ObjectSearch::setContinueEnabled(bool enabled)
{
    host_.ContinueItem()->setEnabled(enabled);
}

void ObjectSearch::SearchAll(const std::string& itemCaption)
{
    // The key is cleared first because it is also the prompt's default text. A new search
    // therefore never offers the previous name.
    searchKey_.clear();
    const std::optional<std::string> typed =
        currentUiServices().askText("Поиск - " + itemCaption, "Наименование", searchKey_);
    // Cancel and blank-only input return before the key, the table or the continue item are
    // touched. SearchKind, by contrast, accepts an empty name.
    if (!typed || storage::TrimBlanks(*typed).empty())
        return;
    searchKey_ = fromUtf8(CodePage::Oem866, *typed);
    dbf::Table* table = host_.EntityTable();
    if (table == nullptr)
        return;
    // The caption is followed by ": " and then " <", which gives the double space the tests
    // expect.
    seek(*table, kNameTag, searchKey_, itemCaption + ": " + " <" + *typed + "> не найден");
}

void ObjectSearch::SearchKind(int kind, int tag, const std::string& itemCaption)
{
    searchKey_.clear();
    const std::optional<std::string> typed =
        currentUiServices().askText("Поиск - " + itemCaption, "Наименование", searchKey_);
    if (!typed)
        return;
    // An empty typed name leaves only the kind-and-tag prefix as the key. The tests show this
    // finds a record of that kind and tag.
    searchKey_ = KindKey(kind, tag, fromUtf8(CodePage::Oem866, *typed));
    dbf::Table* table = host_.EntityTable();
    if (table == nullptr)
        return;
    seek(*table, kKindTag, searchKey_, itemCaption + " <" + *typed + "> не найден");
}

void ObjectSearch::seek(dbf::Table& table, const char* tag, const std::string& key, const std::string& notFoundText)
{
    // The table is remembered before the tag is tried, so Continue works against this table even
    // after a failed seek.
    searchTable_ = &table;
    // Without the tag (an index made before it) nothing can be found by it.
    const bool tagged = table.select_tag(tag) == dbf::ErrorCode::Ok;
    // The tag the table reports as selected is stored; seekNext later compares the table's
    // selection against it.
    searchTag_ = table.selected_tag();
    const bool found = tagged && table.seek(key) == dbf::SeekResult::Found;
    // The continue item holds the search state: it is enabled only while the table stands on a
    // match. LocateSearch reads it back.
    setContinueEnabled(found);
    if (found)
        LocateSearch();
    else
        inform(notFoundText);
}

bool ObjectSearch::seekNext(dbf::Table& table)
{
    // Another tag selected on the table since the seek makes the position meaningless, so the
    // search stops with a message.
    if (!sameTag(table.selected_tag(), searchTag_)) {
        setContinueEnabled(false);
        inform("Поиск не может быть продолжен. Начните заново");
        return false;
    }
    // Reaching the end of the key is not a failure here. The disabled item makes LocateSearch
    // report the end on its next check.
    setContinueEnabled(table.seek_next() == dbf::SeekResult::Found);
    return true;
}

void ObjectSearch::Continue()
{
    // A closed or different entity table silently disables continuing, with no message.
    if (searchTable_ == nullptr || searchTable_ != host_.EntityTable()) {
        setContinueEnabled(false);
        return;
    }
    if (seekNext(*searchTable_))
        LocateSearch();
}

void ObjectSearch::LocateSearch()
{
    // Stale records are skipped one after another until a match is shown or the key runs out.
    while (true) {
        // Reached once seekNext has found no further record. A shown match returns earlier, and a
        // changed tag returns after its own message.
        if (!continueEnabled() || searchTable_ == nullptr) {
            inform("Поиск завершен");
            return;
        }
        if (showCurrentRecord(*searchTable_))
            return;
        // Each stale record costs one loop pass, not one call level, so long runs of stale records
        // keep the stack flat.
        if (!seekNext(*searchTable_))
            return;
    }
}

bool ObjectSearch::showCurrentRecord(dbf::Table& table)
{
    const int64_t memory = fieldNumber(table, "Memory");
    const int64_t layerNumber = fieldNumber(table, "LNumber");
    const int64_t entityId = fieldNumber(table, "EntityID");
    // Fields that are missing or not numbers read as 0, so a zero identifier, a negative list
    // index, a layer outside [0, kLayerCount) and an index beyond int32 all reject the record
    // before the model is touched.
    if (entityId == 0 || layerNumber < 0 || layerNumber >= model::kLayerCount || memory < 0 || memory > INT32_MAX)
        return false;
    model::DShape& shape = host_.Document();
    model::DEntity* entity = nullptr;
    try {
        // A list index beyond the layer's list throws out_of_range, which is treated as stale.
        entity = shape.layer(static_cast<int>(layerNumber)).GetEntity(static_cast<int32_t>(memory));
    } catch (const std::out_of_range&) {
        return false;
    }
    // The identifier check catches a list slot now holding another entity.
    if (entity == nullptr || entity->entityId() != entityId)
        return false;
    try {
        // A failed or throwing centring also counts as not shown, so the loop moves on to the next
        // record.
        return host_.CentreEntity(*entity);
    } catch (const std::exception&) {
        return false;
    }
}

void AddSearchItems(QMenu* search, const storage::SymbolLibrary& library,
                    const std::function<void(int kind, QAction* item)>& chosen)
{
    // Menu texts come from the library in code page 1251. Each item's tag goes into its data, and
    // the handler is connected with the menu as context, so the connection ends with the menu.
    auto add = [&](const std::string& ansiName, int tag, int kind) {
        QAction* item = search->addAction(QString::fromStdString(toUtf8(CodePage::Ansi1251, ansiName)));
        item->setData(tag);
        // `chosen` is captured by copy, so the handler stays valid after AddSearchItems returns.
        QObject::connect(item, &QAction::triggered, search, [chosen, kind, item] { chosen(kind, item); });
    };
    const auto& symbols = library.objectSymbols();
    // The loop is bounded by both the network count and the symbol list's length. With 3 symbols
    // and a count of 2, only the first two get items.
    for (int i = 0; i < library.networkObjectCount() && i < static_cast<int>(symbols.size()); ++i)
        add(symbols[static_cast<size_t>(i)].name, i, 3);
    search->addSeparator();
    // The literal is converted to 1251 here only because `add` converts every name back from 1251.
    add(fromUtf8(CodePage::Ansi1251, "Здание"), -1, 6);
    if (library.constructionSymbolCount() > 0) {
        search->addSeparator();
        for (int i = 0; i < library.constructionSymbolCount(); ++i)
            add(library.constructionSymbols()[static_cast<size_t>(i)].name, i, 7);
    }
}

} // namespace tevra::app
