// The heat-network caption descriptions and their built-in expressions.
#include "editor/cards/restext/ResTextDescriptions.h"

#include "editor/model/core/EntityKinds.h"
#include "platform/codepage/CodePage.h"

namespace tevra::cards {

namespace {

// Table suffixes of object symbols 0 to 7, indexed by symbol; BuildHeatDescriptions gives no
// description to symbols past the end of this list.
constexpr const char* kObjectTables[] = {"pos", "nas", "ctp", "krd", "tk", "zdv", "obp", "pot"};

// Makes one description with its caption kind and layer as given and a table marked prefixed with
// the suffix. The dialog forms the full table name from it with storage::TableNameIn and the
// scheme name. Its expressions start empty.
std::unique_ptr<model::DResTextDescription> description(uint8_t captionKind, int32_t layer, const char* suffix)
{
    auto made = std::make_unique<model::DResTextDescription>();
    made->captionKind = captionKind;
    made->layer = layer;
    made->table.prefixed = true;
    made->table.suffix = suffix;
    return made;
}

} // namespace

// Finds the description for an entity kind and symbol index. For objects and proportional
// constructions, a negative or too large symbol gives null, as does a slot left null. All pipes
// share one description, as do all constructions, and each is null until built.
const model::DResTextDescription* ResTextDescriptions::ForEntity(uint8_t kind, int symbol) const
{
    switch (kind) {
    case model::kKindObject:
        return symbol >= 0 && symbol < static_cast<int>(ObjectTextDescriptions.size())
                   ? ObjectTextDescriptions[static_cast<std::size_t>(symbol)].get()
                   : nullptr;
    case model::kKindPipe:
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

// Replaces all descriptions with one slot per symbol name, so each vector has the size of its
// names. With ten object names, slots 0 to 7 get descriptions and 8 and 9 stay null; of the
// constructions only slots 0 and 1 get one. Expressions stay empty until SetDefaultExpressions or
// a file fills them.
void BuildHeatDescriptions(ResTextDescriptions& descriptions, std::vector<std::string> objectSymbolNames,
                           std::vector<std::string> constructionSymbolNames)
{
    descriptions.ObjectTextDescriptions.clear();
    descriptions.ConstructionTextDescriptions.clear();
    descriptions.ObjectSymbolNames = std::move(objectSymbolNames);
    descriptions.ConstructionSymbolNames = std::move(constructionSymbolNames);
    for (std::size_t symbol = 0; symbol < descriptions.ObjectSymbolNames.size(); ++symbol)
        descriptions.ObjectTextDescriptions.push_back(symbol < 8 ? description(9, 10, kObjectTables[symbol]) : nullptr);
    for (std::size_t symbol = 0; symbol < descriptions.ConstructionSymbolNames.size(); ++symbol)
        descriptions.ConstructionTextDescriptions.push_back(symbol < 2 ? description(8, 11, "k-k") : nullptr);
    descriptions.SectionTextDescription = description(10, 8, "uch");
    descriptions.BuildingTextDescription = description(8, 11, "bui");
}

// Needs the section and building descriptions built first, as it writes through them unchecked;
// null object and construction slots are skipped.
void SetDefaultExpressions(ResTextDescriptions& descriptions)
{
    const std::vector<std::string> name = {"NAIM"};
    descriptions.SectionTextDescription->expressions = {"STR(F_DLINA,4,0)+\"/\"+STR(F_DIAM,4,0)",
                                                        "STR(B_DLINA,4,0)+\"/\"+STR(B_DIAM,4,0)"};
    descriptions.BuildingTextDescription->expressions = name;
    for (auto& construction : descriptions.ConstructionTextDescriptions)
        if (construction) construction->expressions = name;
    for (std::size_t symbol = 0; symbol < descriptions.ObjectTextDescriptions.size(); ++symbol) {
        auto& object = descriptions.ObjectTextDescriptions[symbol];
        if (!object) continue;
        // Symbol 5 uses table "zdv" and symbol 7 table "pot", per kObjectTables; every other
        // object symbol shows only NAIM.
        if (symbol == 5)
            object->expressions = {"NAIM", "IIF(PRIZN_F<=0,\"Hп=\"+STR(PRESS_F-GEO_OTM,6,1),\"  \")",
                                   "IIF(PRIZN_B<=0,\"Hо=\"+STR(PRESS_B-GEO_OTM,6,1),\"  \")",
                                   "\"q=\"+str(rash_water/3.6,5,3)"};
        else if (symbol == 7)
            object->expressions = {"NAIM", "\"H= \"+STR(PRESS_F-PRESS_B,4,1)",
                                   "IIF(SHEMA_OTOP # \"Непосред.\",\"N=\"+STR(NOM_ELEV,3,0),\"Dот=\"+STR(DIAM_D_OT,4,1))",
                                   "IIF(SHEMA_OTOP # \"Непосред.\",\"Dc=\"+STR(DIAM_SOPLO,4,1),\" \")",
                                   "IIF(MAX_N_GVS>0.0,\"Dш=\"+STR(DIAM_D_GVS,4,1),\" \")"};
        else
            object->expressions = name;
        // The Cyrillic letters of the expressions are OEM text, as the tables hold them.
        for (std::string& line : object->expressions) line = fromUtf8(CodePage::Oem866, line);
    }
}

} // namespace tevra::cards
