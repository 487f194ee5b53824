// The caption descriptions of a heat-network scheme: which caption each section, building,
// network object and construction carries and the dBASE expressions of its lines; where the
// expressions come from (a result-text file ".rst" or the built-in defaults) and the check of
// every expression against its table.
#pragma once

#include "editor/data/tables/TableCache.h"
#include "editor/data/tableset/SchemeTableSet.h"
#include "editor/model/records/CaptionDescription.h"

#include <optional>
#include <string>
#include <vector>

namespace tevra::storage {
class SymbolLibrary;
}

namespace tevra::exchange {

struct CaptionDescriptions {
    std::optional<model::DResTextDescription> SectionCaption;
    std::optional<model::DResTextDescription> BuildingCaption;
    // One per object symbol and per construction symbol of the library; none where a symbol has
    // no caption.
    std::vector<std::optional<model::DResTextDescription>> ObjectCaptions;
    std::vector<std::optional<model::DResTextDescription>> ConstructionCaptions;
};

// The descriptions of the table set, each without expressions: for a heat-network set the
// sections, buildings, object symbols 0-7 and construction symbols 0-1; nothing for a set
// without tables.
CaptionDescriptions MakeCaptionDescriptions(const storage::SchemeTableSet& set, int objectSymbols,
                                            int constructionSymbols);

// The built-in expressions (OEM code page) of every description that exists.
void SetDefaultCaptionExpressions(CaptionDescriptions& captions);

// Fills the descriptions from a result-text file. False when the file does not open (after
// "Нет доступа к файлу %S"); a file that cannot be read to its end shows "Ошибка чтения
// информации из файла %S", keeps what was read and gives true.
bool ReadResTextFile(CaptionDescriptions& captions, const std::string& path);
// The bytes of a result-text file holding the descriptions (the dialog that edits the
// expressions writes these; the tests use it to make files).
std::string ResTextFileBytes(const CaptionDescriptions& captions);

// Parses every expression against its open table (tables not open are passed over) and gives
// one line "Ошибка в выражении для надписи над <label>: <expression>" (UTF-8) per expression that
// does not parse, in the order sections, buildings, object symbols, construction symbols.
std::vector<std::string> ValidateCaptionExpressions(const CaptionDescriptions& captions,
                                                    storage::TableCache& cache, const std::string& schemeDir,
                                                    const std::string& schemeName,
                                                    const storage::SymbolLibrary* library);

} // namespace tevra::exchange
