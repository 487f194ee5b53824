// What the result-text dialog and the building of the caption descriptions need of the editor
// window: its descriptions, its scheme document, the program directory and library, the open
// tables of its scheme, and marking and repainting the scheme. The editor window implements
// it; tests use a scheme of their own.
#pragma once

#include "editor/cards/restext/ResTextDescriptions.h"

#include <string>

class QWidget;

namespace tevra::dbf {
class Table;
}
namespace tevra::model {
class DShape;
}

namespace tevra::cards {

class ResTextWindow {
public:
    virtual ~ResTextWindow() = default;
    virtual ResTextDescriptions& textDescriptions() = 0;
    virtual model::DShape& schemeDocument() = 0;
    // The program directory (with its trailing '/') and the upper-case library file name.
    virtual std::string programDir() const = 0;
    virtual std::string symbolLibraryName() const = 0;
    // The open table of a full name (directory + table name) in the open-table cache; none.
    virtual dbf::Table* openTable(const std::string& fullName) = 0;
    virtual void markSchemeChanged() = 0;
    virtual void repaintScheme() = 0;
    virtual QWidget* ownerWidget() { return nullptr; }
};

// The window's caption descriptions built again: for a heat-network scheme the descriptions of
// its symbols, their expressions from the scheme's ".rst" file, else the library's, else the
// built-in ones; then every expression checked against its open table. Gives the lines for the
// error list ("Ошибка в выражении для надписи над %s: %S"), empty when all parse.
std::vector<std::string> InitResTextDescriptions(ResTextWindow& window, std::vector<std::string> objectSymbolNames,
                                                 std::vector<std::string> constructionSymbolNames);
std::vector<std::string> ValidateCaptionExpressions(ResTextWindow& window);

} // namespace tevra::cards
