// Checking the caption expressions against their tables.
#include "editor/exchange/restext/CaptionValidation.h"

#include "editor/data/tableset/DatabaseDescription.h"
#include "platform/codepage/CodePage.h"
#include "tevra/dbf/expression.h"
#include "tevra/dbf/table.h"

namespace tevra::exchange {

namespace {

// Holds references to the caller's lookup, directory and scheme name, so it may only live inside
// ValidateCaptionExpressions. The errors list collects the message lines in the order the
// descriptions are visited.
struct Check {
    const OpenTableLookup& openTable;
    const std::string& schemeDir;
    const std::string& schemeName;
    std::vector<std::string> errors;

    void visit(const model::DResTextDescription* description, const std::string& label)
    {
        if (!description)
            return;
        // The full name is the scheme directory followed by the description's table name as
        // resolved for this scheme. When the lookup finds no open table, that description's
        // expressions are not checked and add no line.
        dbf::Table* table = openTable(schemeDir + storage::TableNameIn(description->table, schemeName));
        if (!table)
            return;
        // The table keeps the parses: the captions drawn next use them again.
        for (const std::string& expression : description->expressions)
            if (!table->parsed(expression))
                errors.push_back("Ошибка в выражении для надписи над " + label + ": " +
                                 toUtf8(CodePage::Oem866, expression));
    }
};

// A symbol's name, blank when the names list is shorter than the descriptions.
std::string nameAt(const std::vector<std::string>& names, std::size_t index)
{
    return index < names.size() ? names[index] : std::string();
}

} // namespace

std::vector<std::string> ValidateCaptionExpressions(const ResTextDescriptions& descriptions,
                                                    const OpenTableLookup& openTable, const std::string& schemeDir,
                                                    const std::string& schemeName)
{
    // The error list starts empty and each visit appends to it, so the order of the calls below is
    // the order of the returned lines.
    Check check{openTable, schemeDir, schemeName, {}};
    check.visit(descriptions.SectionTextDescription.get(), "участком");
    check.visit(descriptions.BuildingTextDescription.get(), "зданием");
    // Description i is labelled with symbol name i. With 8 descriptions but only 6 names,
    // descriptions 6 and 7 get a label with a blank name.
    for (std::size_t i = 0; i < descriptions.ObjectTextDescriptions.size(); ++i)
        check.visit(descriptions.ObjectTextDescriptions[i].get(),
                    "объектом " + nameAt(descriptions.ObjectSymbolNames, i));
    for (std::size_t i = 0; i < descriptions.ConstructionTextDescriptions.size(); ++i)
        check.visit(descriptions.ConstructionTextDescriptions[i].get(),
                    "сооружением " + nameAt(descriptions.ConstructionSymbolNames, i));
    return check.errors;
}

} // namespace tevra::exchange
