// Building a window's caption descriptions and checking their expressions.
#include "editor/cards/restext/ResTextFile.h"
#include "editor/cards/restext/ResTextWindow.h"

#include "editor/data/tableset/DatabaseDescription.h"
#include "editor/model/document/Shape.h"
#include "platform/codepage/CodePage.h"
#include "tevra/dbf/expression.h"
#include "tevra/dbf/table.h"

#include <filesystem>

namespace tevra::cards {

namespace {

std::string withoutExtension(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void check(ResTextWindow& window, const model::DResTextDescription* description, const std::string& label,
           std::vector<std::string>& errors)
{
    if (!description) return;
    model::DShape& shape = window.schemeDocument();
    dbf::Table* table =
        window.openTable(shape.GetSchemeDir() + storage::TableNameIn(description->table, shape.GetSchemeName()));
    if (!table) return;
    for (const std::string& expression : description->expressions)
        if (!table->parse(expression))
            errors.push_back("Ошибка в выражении для надписи над " + label + ": " + toUtf8(CodePage::Oem866, expression));
}

} // namespace

std::vector<std::string> ValidateCaptionExpressions(ResTextWindow& window)
{
    ResTextDescriptions& descriptions = window.textDescriptions();
    std::vector<std::string> errors;
    check(window, descriptions.SectionTextDescription.get(), "участком", errors);
    check(window, descriptions.BuildingTextDescription.get(), "зданием", errors);
    for (std::size_t i = 0; i < descriptions.ObjectTextDescriptions.size(); ++i)
        check(window, descriptions.ObjectTextDescriptions[i].get(), "объектом " + descriptions.ObjectSymbolNames[i], errors);
    for (std::size_t i = 0; i < descriptions.ConstructionTextDescriptions.size(); ++i)
        check(window, descriptions.ConstructionTextDescriptions[i].get(),
              "сооружением " + descriptions.ConstructionSymbolNames[i], errors);
    return errors;
}

std::vector<std::string> InitResTextDescriptions(ResTextWindow& window, std::vector<std::string> objectSymbolNames,
                                                 std::vector<std::string> constructionSymbolNames)
{
    ResTextDescriptions& descriptions = window.textDescriptions();
    descriptions.ObjectTextDescriptions.clear();
    descriptions.ConstructionTextDescriptions.clear();
    descriptions.SectionTextDescription.reset();
    descriptions.BuildingTextDescription.reset();
    const std::string library = window.symbolLibraryName();
    if (library != kHeatLibrary) return {};
    BuildHeatDescriptions(descriptions, std::move(objectSymbolNames), std::move(constructionSymbolNames));

    model::DShape& shape = window.schemeDocument();
    const std::string schemeFile = shape.GetSchemeDir() + shape.GetSchemeName() + ".rst";
    const std::string libraryFile = window.programDir() + withoutExtension(library) + ".rst";
    const bool read = (std::filesystem::exists(schemeFile) && ReadResTextFile(descriptions, library, schemeFile)) ||
                      (std::filesystem::exists(libraryFile) && ReadResTextFile(descriptions, library, libraryFile));
    if (!read) SetDefaultExpressions(descriptions);
    return ValidateCaptionExpressions(window);
}

} // namespace tevra::cards
