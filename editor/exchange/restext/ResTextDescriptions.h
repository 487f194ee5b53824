// The caption descriptions of an editor window: per object symbol, per construction symbol, for
// sections and for buildings, the dBASE expressions (one per caption line, OEM code page) and
// the table whose record they read. For a heat-network scheme ("HEAT.CML") the window holds
// descriptions for the object symbols 0 to 7, the construction symbols 0 and 1, sections and
// buildings; every other library has none. The scheme session and the result-text dialog share
// these, so nothing here needs a window.
#pragma once

#include "editor/model/core/CaptionDescription.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tevra::storage {
struct SchemeTableSet;
}

namespace tevra::exchange {

inline constexpr const char* kHeatLibrary = "HEAT.CML";

struct ResTextDescriptions {
    ResTextDescriptions() = default;
    // Copies hold their own descriptions (a dialog or a test edits a copy, the window keeps its own).
    ResTextDescriptions(const ResTextDescriptions& other);
    ResTextDescriptions& operator=(const ResTextDescriptions& other);
    ResTextDescriptions(ResTextDescriptions&&) = default;
    ResTextDescriptions& operator=(ResTextDescriptions&&) = default;

    // One per symbol of the library; none where the symbol has no texts.
    std::vector<std::unique_ptr<model::DResTextDescription>> ObjectTextDescriptions;
    std::unique_ptr<model::DResTextDescription> SectionTextDescription;
    std::unique_ptr<model::DResTextDescription> BuildingTextDescription;
    std::vector<std::unique_ptr<model::DResTextDescription>> ConstructionTextDescriptions;
    // The symbols' names (UTF-8), which label the descriptions.
    std::vector<std::string> ObjectSymbolNames;
    std::vector<std::string> ConstructionSymbolNames;

    // The description of an entity kind and symbol (what the model asks for): objects (kind 3)
    // by their absolute subtype, sections, buildings, proportional constructions by symbol.
    const model::DResTextDescription* ForEntity(uint8_t kind, int symbol) const;
};

// The descriptions of a heat-network window, each without expressions: object symbols 0 to 7
// (pos, nas, ctp, krd, tk, zdv, obp, pot) and construction symbols 0 and 1 (k-k); the lists are
// as long as the symbol names given. With a table set, each description reads the first table
// of its kind's or symbol's list, and a description whose list is empty is left out; without
// one, the heat-network tables by their suffixes.
void BuildHeatDescriptions(ResTextDescriptions& descriptions, std::vector<std::string> objectSymbolNames,
                           std::vector<std::string> constructionSymbolNames,
                           const storage::SchemeTableSet* tables = nullptr);

// The built-in expressions of every description that exists: names everywhere, a section's
// lengths and diameters, a jumper node's heads and flow, a consumer's pressure difference and
// orifices.
void SetDefaultExpressions(ResTextDescriptions& descriptions);

} // namespace tevra::exchange
