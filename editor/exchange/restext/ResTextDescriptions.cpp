// The heat-network caption descriptions and their built-in expressions.
#include "editor/exchange/restext/ResTextDescriptions.h"

#include "editor/common/HeatNetworkTableNames.h"
#include "editor/data/tableset/SchemeTableSet.h"
#include "editor/model/core/EntityKinds.h"
#include "platform/codepage/CodePage.h"

namespace tevra::exchange {

namespace {

// Symbols at or past these counts always get a null description, whatever names or tables are
// given. With 12 object names, descriptions 8 to 11 stay null.
constexpr std::size_t kObjectSymbolsWithTexts = 8;
constexpr std::size_t kConstructionSymbolsWithTexts = 2;
// These are the indexes of the two object symbols that SetDefaultExpressions gives several caption
// lines instead of the name alone.
constexpr std::size_t kZdvSymbol = 5;
constexpr std::size_t kPotSymbol = 7;

// Caption kinds and layers of the captions.
constexpr uint8_t kCaptionText = 8;
constexpr uint8_t kCaptionResText = 9;
constexpr uint8_t kCaptionOnPipe = 10;
constexpr int32_t kSectionCaptionLayer = 8;
constexpr int32_t kObjectCaptionLayer = 10;
constexpr int32_t kBuildingCaptionLayer = 11;

// Builds a description used when there is no table set. The table is given only as a prefixed
// suffix, and the expressions start empty.
std::unique_ptr<model::DResTextDescription> description(uint8_t captionKind, int32_t layer, std::string_view suffix)
{
    auto made = std::make_unique<model::DResTextDescription>();
    made->captionKind = captionKind;
    made->layer = layer;
    made->table.prefixed = true;
    made->table.suffix = std::string(suffix);
    return made;
}

// The description reading the first table of a table-set list; none for an empty list.
std::unique_ptr<model::DResTextDescription> describe(const storage::DEntityDbDescription* list, uint8_t captionKind,
                                                     int32_t layer)
{
    // An absent list and an empty one both give no description. ForEntity and the loops over the
    // lists then treat that slot as none.
    if (list == nullptr || list->empty())
        return nullptr;
    auto made = std::make_unique<model::DResTextDescription>();
    made->captionKind = captionKind;
    made->layer = layer;
    // Copies the whole first table entry of the list, including its prefix flag and suffix. Later
    // entries of the list are never read here.
    made->table = list->front();
    return made;
}

const storage::DEntityDbDescription* listAt(const std::vector<const storage::DEntityDbDescription*>& lists,
                                            std::size_t index)
{
    // When a table set's symbol list is shorter than the symbol names, the extra symbols get no
    // description instead of reading past the end.
    return index < lists.size() ? lists[index] : nullptr;
}

std::unique_ptr<model::DResTextDescription> copyOf(const std::unique_ptr<model::DResTextDescription>& description)
{
    // A null pointer stays null, so a copied list keeps the same gaps at the same indexes as its
    // source.
    return description ? std::make_unique<model::DResTextDescription>(*description) : nullptr;
}

std::vector<std::unique_ptr<model::DResTextDescription>>
copyOf(const std::vector<std::unique_ptr<model::DResTextDescription>>& list)
{
    std::vector<std::unique_ptr<model::DResTextDescription>> copy;
    for (const auto& description : list)
        copy.push_back(copyOf(description));
    return copy;
}

// Converts each given line from UTF-8 to code page 866 when the defaults are set, so the stored
// expressions are OEM bytes.
std::vector<std::string> oemLines(std::initializer_list<const char*> utf8Lines)
{
    // The Cyrillic letters of the expressions are OEM text, as the tables hold them.
    std::vector<std::string> lines;
    for (const char* line : utf8Lines)
        lines.push_back(fromUtf8(CodePage::Oem866, line));
    return lines;
}

} // namespace

// Each description is copied into a new object, so editing a copy's expressions leaves the source
// unchanged. The name lists are copied as plain strings.
ResTextDescriptions::ResTextDescriptions(const ResTextDescriptions& other)
    : ObjectTextDescriptions(copyOf(other.ObjectTextDescriptions)),
      SectionTextDescription(copyOf(other.SectionTextDescription)),
      BuildingTextDescription(copyOf(other.BuildingTextDescription)),
      ConstructionTextDescriptions(copyOf(other.ConstructionTextDescriptions)),
      ObjectSymbolNames(other.ObjectSymbolNames),
      ConstructionSymbolNames(other.ConstructionSymbolNames)
{}

ResTextDescriptions& ResTextDescriptions::operator=(const ResTextDescriptions& other)
{
    // First builds a full copy, then move-assigns it. Self-assignment is skipped, and the old
    // descriptions are released only after the new ones exist.
    if (this != &other)
        *this = ResTextDescriptions(other);
    return *this;
}

const model::DResTextDescription* ResTextDescriptions::ForEntity(uint8_t kind, int symbol) const
{
    switch (kind) {
    case model::kKindObject:
        // The symbol is range-checked at both ends, so a negative or too large symbol gives null
        // instead of indexing out of range.
        return symbol >= 0 && symbol < static_cast<int>(ObjectTextDescriptions.size())
                   ? ObjectTextDescriptions[static_cast<std::size_t>(symbol)].get()
                   : nullptr;
    case model::kKindPipe:
        // Sections and buildings each have a single description, so the symbol is ignored for
        // them.
        return SectionTextDescription.get();
    case model::kKindConstruction:
        return BuildingTextDescription.get();
    case model::kKindProportionalConstruction:
        return symbol >= 0 && symbol < static_cast<int>(ConstructionTextDescriptions.size())
                   ? ConstructionTextDescriptions[static_cast<std::size_t>(symbol)].get()
                   : nullptr;
    default:
        return nullptr;
    }
}

void BuildHeatDescriptions(ResTextDescriptions& descriptions, std::vector<std::string> objectSymbolNames,
                           std::vector<std::string> constructionSymbolNames, const storage::SchemeTableSet* tables)
{
    // Only the two lists are cleared here. The section and building descriptions are replaced
    // further down, in both branches.
    descriptions.ObjectTextDescriptions.clear();
    descriptions.ConstructionTextDescriptions.clear();
    descriptions.ObjectSymbolNames = std::move(objectSymbolNames);
    descriptions.ConstructionSymbolNames = std::move(constructionSymbolNames);
    // The list grows by one entry per name, so ForEntity's valid range always equals the number of
    // names given.
    for (std::size_t symbol = 0; symbol < descriptions.ObjectSymbolNames.size(); ++symbol) {
        // Symbols 8 and up take a null entry before the table set is consulted, so a table listed
        // for them is never used.
        if (symbol >= kObjectSymbolsWithTexts)
            descriptions.ObjectTextDescriptions.push_back(nullptr);
        else if (tables)
            descriptions.ObjectTextDescriptions.push_back(
                describe(listAt(tables->SymbolTableLists, symbol), kCaptionResText, kObjectCaptionLayer));
        else
            descriptions.ObjectTextDescriptions.push_back(
                description(kCaptionResText, kObjectCaptionLayer, kObjectSymbolTableSuffixes[symbol]));
    }
    for (std::size_t symbol = 0; symbol < descriptions.ConstructionSymbolNames.size(); ++symbol) {
        if (symbol >= kConstructionSymbolsWithTexts)
            descriptions.ConstructionTextDescriptions.push_back(nullptr);
        else if (tables)
            descriptions.ConstructionTextDescriptions.push_back(
                describe(listAt(tables->ConstructionTableLists, symbol), kCaptionText, kBuildingCaptionLayer));
        else
            descriptions.ConstructionTextDescriptions.push_back(
                description(kCaptionText, kBuildingCaptionLayer, kConstructionTableSuffix));
    }
    // With a table set, the section and building descriptions come from the lists of their entity
    // kinds. An empty or absent list leaves the description null.
    if (tables) {
        descriptions.SectionTextDescription =
            describe(tables->KindTableLists[model::kKindPipe], kCaptionOnPipe, kSectionCaptionLayer);
        descriptions.BuildingTextDescription =
            describe(tables->KindTableLists[model::kKindConstruction], kCaptionText, kBuildingCaptionLayer);
    } else {
        descriptions.SectionTextDescription =
            description(kCaptionOnPipe, kSectionCaptionLayer, kPipeSectionTableSuffix);
        descriptions.BuildingTextDescription = description(kCaptionText, kBuildingCaptionLayer, kBuildingTableSuffix);
    }
}

// Only fills the expressions of descriptions that exist. Tables, caption kinds and layers stay as
// BuildHeatDescriptions set them, and null slots stay null.
void SetDefaultExpressions(ResTextDescriptions& descriptions)
{
    // The letters H, N, D, c and q are Latin; the rest of the words are Russian.
    if (descriptions.SectionTextDescription)
        descriptions.SectionTextDescription->expressions =
            oemLines({"STR(F_DLINA,4,0)+\"/\"+STR(F_DIAM,4,0)", "STR(B_DLINA,4,0)+\"/\"+STR(B_DIAM,4,0)"});
    if (descriptions.BuildingTextDescription)
        descriptions.BuildingTextDescription->expressions = oemLines({"NAIM"});
    for (auto& construction : descriptions.ConstructionTextDescriptions)
        if (construction)
            construction->expressions = oemLines({"NAIM"});
    // Walks by index rather than by element, because the symbol index decides which set of lines a
    // description gets.
    for (std::size_t symbol = 0; symbol < descriptions.ObjectTextDescriptions.size(); ++symbol) {
        auto& object = descriptions.ObjectTextDescriptions[symbol];
        if (!object)
            continue;
        // Symbol 5 gets four lines and symbol 7 gets five. Every other existing object description
        // gets the single name line.
        if (symbol == kZdvSymbol)
            object->expressions =
                oemLines({"NAIM", "IIF(PRIZN_F<=0,\"Hп=\"+STR(PRESS_F-GEO_OTM,6,1),\"  \")",
                          "IIF(PRIZN_B<=0,\"Hо=\"+STR(PRESS_B-GEO_OTM,6,1),\"  \")", "\"q=\"+str(rash_water/3.6,5,3)"});
        else if (symbol == kPotSymbol)
            object->expressions =
                oemLines({"NAIM", "\"H= \"+STR(PRESS_F-PRESS_B,4,1)",
                          "IIF(SHEMA_OTOP # \"Непосред.\",\"N=\"+STR(NOM_ELEV,3,0),\"Dот=\"+STR(DIAM_D_OT,4,1))",
                          "IIF(SHEMA_OTOP # \"Непосред.\",\"Dc=\"+STR(DIAM_SOPLO,4,1),\" \")",
                          "IIF(MAX_N_GVS>0.0,\"Dш=\"+STR(DIAM_D_GVS,4,1),\" \")"});
        else
            object->expressions = oemLines({"NAIM"});
    }
}

} // namespace tevra::exchange
