// Building a window's caption descriptions and checking their expressions, with the window-free
// part of editor/exchange/restext.
#include "editor/cards/restext/ResTextWindow.h"

#include "editor/exchange/restext/CaptionValidation.h"
#include "editor/model/document/Shape.h"

#include <filesystem>

namespace tevra::cards {

namespace {

// Drops the last extension only: "HEAT.CML" gives "HEAT", and a name without a dot stays as it is.
std::string withoutExtension(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

// Checks the window's description expressions, opening tables through the window's cache under the
// scheme's directory and name.
std::vector<std::string> ValidateCaptionExpressions(ResTextWindow& window)
{
    model::DShape& shape = window.schemeDocument();
    return exchange::ValidateCaptionExpressions(
        window.textDescriptions(), [&window](const std::string& fullName) { return window.openTable(fullName); },
        shape.GetSchemeDir(), shape.GetSchemeName());
}

std::vector<std::string> InitResTextDescriptions(ResTextWindow& window, std::vector<std::string> objectSymbolNames,
                                                 std::vector<std::string> constructionSymbolNames)
{
    ResTextDescriptions& descriptions = window.textDescriptions();
    // All four are emptied first, so for another library the window keeps no descriptions and
    // ForEntity gives null for every kind.
    descriptions.ObjectTextDescriptions.clear();
    descriptions.ConstructionTextDescriptions.clear();
    descriptions.SectionTextDescription.reset();
    descriptions.BuildingTextDescription.reset();
    const std::string library = window.symbolLibraryName();
    if (library != kHeatLibrary)
        return {};
    BuildHeatDescriptions(descriptions, std::move(objectSymbolNames), std::move(constructionSymbolNames));

    model::DShape& shape = window.schemeDocument();
    const std::string schemeFile = shape.GetSchemeDir() + shape.GetSchemeName() + ".rst";
    const std::string libraryFile = window.programDir() + withoutExtension(library) + ".rst";
    // The scheme's file wins. The library's is tried only when the scheme's is missing or
    // ReadResTextFile returns false, and a damaged file that still reads as true ends the search.
    const bool read = (std::filesystem::exists(schemeFile) && ReadResTextFile(descriptions, library, schemeFile)) ||
                      (std::filesystem::exists(libraryFile) && ReadResTextFile(descriptions, library, libraryFile));
    // Built-in expressions only when neither file was read.
    if (!read)
        SetDefaultExpressions(descriptions);
    return ValidateCaptionExpressions(window);
}

} // namespace tevra::cards
