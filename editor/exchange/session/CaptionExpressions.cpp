// Caption descriptions: made for the table set, filled from a result-text file or the built-in
// defaults, and checked against their tables.
#include "editor/exchange/session/CaptionExpressions.h"

#include "editor/data/library/SymbolLibrary.h"
#include "platform/bytes/ByteReader.h"
#include "platform/bytes/ByteWriter.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/UiServices.h"
#include "tevra/dbf/expression.h"
#include "tevra/dbf/table.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tevra::exchange {

namespace {

// These are the caption kind codes stored in captionKind: pipe sections take kCaptionOnPipe,
// buildings and constructions take kCaptionText, and object symbols take kCaptionResText.
constexpr uint8_t kCaptionText = 8;
constexpr uint8_t kCaptionResText = 9;
constexpr uint8_t kCaptionOnPipe = 10;
// These are the layers the captions are placed on; buildings and constructions share layer 11.
constexpr int kSectionCaptionLayer = 8;
constexpr int kObjectCaptionLayer = 10;
constexpr int kBuildingCaptionLayer = 11;
// Indices into KindTableLists for the pipe and construction kinds.
constexpr int kKindPipe = 5;
constexpr int kKindConstruction = 6;
// Object symbols 0..7 (pos ... pot) and construction symbols 0..1 carry captions.
constexpr int kObjectSymbolsWithCaption = 8;
constexpr int kConstructionSymbolsWithCaption = 2;
// Object symbol indices whose defaults have several lines instead of the single NAIM.
constexpr int kZdvSymbol = 5;
constexpr int kPotSymbol = 7;
// A count or length beyond this in a result-text file is damage, not a caption.
constexpr int32_t kMostStoredItems = 100000;

// Title of every error dialog shown while reading a result-text file.
constexpr const char* kResTextCaption = "Надписи";

// Yields nothing when the list is null or empty; otherwise the description uses only the list's
// first table.
std::optional<model::DResTextDescription> describe(const storage::DEntityDbDescription* list, uint8_t kind, int layer)
{
    if (list == nullptr || list->empty())
        return std::nullopt;
    model::DResTextDescription description;
    description.captionKind = kind;
    description.layer = layer;
    description.table = list->front();
    return description;
}

// Expressions are kept in OEM 866, the form they are parsed and stored in, so the UTF-8 literals
// are converted here; validateOne converts them back for its messages.
std::vector<std::string> oemLines(std::initializer_list<const char*> utf8Lines)
{
    std::vector<std::string> lines;
    for (const char* line : utf8Lines)
        lines.push_back(fromUtf8(CodePage::Oem866, line));
    return lines;
}

// Only the first %S is replaced; every pattern passed here holds one.
std::string withPath(const char* pattern, const std::string& path)
{
    std::string text(pattern);
    const size_t at = text.find("%S");
    text.replace(at, 2, path);
    return text;
}

// Returns false if the file cannot be opened or a read fails; an empty file yields true with empty
// bytes.
bool readWholeFile(const std::string& path, std::string& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

int32_t readCount(ByteReader& in)
{
    const int32_t count = in.readInt32();
    if (count < 0 || count > kMostStoredItems)
        throw std::runtime_error("count out of range");
    return count;
}

// The expressions are read before the target is checked, so the stream always advances past the
// entry; only then does a missing description throw, whatever the stored count.
void readDescription(ByteReader& in, std::optional<model::DResTextDescription>* description)
{
    const int32_t count = readCount(in);
    std::vector<std::string> expressions;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t length = readCount(in);
        expressions.push_back(std::string(in.readBytes(static_cast<size_t>(length))));
    }
    if (description == nullptr || !description->has_value())
        throw std::runtime_error("no description for a stored index");
    (*description)->expressions = std::move(expressions);
}

// An out-of-range index yields null, which readDescription turns into a read error.
std::optional<model::DResTextDescription>* entryAt(std::vector<std::optional<model::DResTextDescription>>& list,
                                                   int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
}

void writeDescription(ByteWriter& out, const model::DResTextDescription& description)
{
    out.writeInt32(static_cast<int32_t>(description.expressions.size()));
    for (const std::string& expression : description.expressions) {
        out.writeInt32(static_cast<int32_t>(expression.size()));
        out.writeBytes(expression);
    }
}

// Only present entries are written, each after its index, so the indices can be sparse: [desc,
// none, desc] becomes count 2, then 0 with its description and 2 with its description.
void writeIndexed(ByteWriter& out, const std::vector<std::optional<model::DResTextDescription>>& list)
{
    int32_t count = 0;
    for (const auto& description : list)
        count += description.has_value() ? 1 : 0;
    out.writeInt32(count);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].has_value()) {
            out.writeInt32(static_cast<int32_t>(i));
            writeDescription(out, *list[i]);
        }
}

// Skips an absent description and a table not open in the cache; each expression the table cannot
// parse adds one message.
void validateOne(const std::optional<model::DResTextDescription>& description, const std::string& label,
                 storage::TableCache& cache, const std::string& schemeDir, const std::string& schemeName,
                 std::vector<std::string>& errors)
{
    if (!description.has_value())
        return;
    dbf::Table* table = cache.FindOpenTable(schemeDir + storage::TableNameIn(description->table, schemeName));
    if (table == nullptr)
        return;
    for (const std::string& expression : description->expressions)
        if (table->parse(expression) == nullptr)
            errors.push_back("Ошибка в выражении для надписи над " + label + ": " +
                             toUtf8(CodePage::Oem866, expression));
}

} // namespace

// Without tables, every caption stays empty; the vectors are otherwise sized to the symbol counts.
CaptionDescriptions MakeCaptionDescriptions(const storage::SchemeTableSet& set, int objectSymbols,
                                            int constructionSymbols)
{
    CaptionDescriptions captions;
    if (!set.HasTables())
        return captions;
    captions.SectionCaption = describe(set.KindTableLists[kKindPipe], kCaptionOnPipe, kSectionCaptionLayer);
    captions.BuildingCaption = describe(set.KindTableLists[kKindConstruction], kCaptionText, kBuildingCaptionLayer);
    // max(0, ...) keeps a negative count from turning into a huge size_t.
    captions.ObjectCaptions.resize(static_cast<size_t>(std::max(0, objectSymbols)));
    // Only the first 8 object symbols that also have a table list get a description; with 12
    // symbols, entries 8 through 11 stay empty.
    for (int i = 0; i < objectSymbols && i < kObjectSymbolsWithCaption; ++i)
        if (static_cast<size_t>(i) < set.SymbolTableLists.size())
            captions.ObjectCaptions[static_cast<size_t>(i)] =
                describe(set.SymbolTableLists[static_cast<size_t>(i)], kCaptionResText, kObjectCaptionLayer);
    captions.ConstructionCaptions.resize(static_cast<size_t>(std::max(0, constructionSymbols)));
    for (int i = 0; i < constructionSymbols && i < kConstructionSymbolsWithCaption; ++i)
        if (static_cast<size_t>(i) < set.ConstructionTableLists.size())
            captions.ConstructionCaptions[static_cast<size_t>(i)] =
                describe(set.ConstructionTableLists[static_cast<size_t>(i)], kCaptionText, kBuildingCaptionLayer);
    return captions;
}

void SetDefaultCaptionExpressions(CaptionDescriptions& captions)
{
    // The letters H, N, D, c and q are Latin; the rest of the words are Russian.
    if (captions.SectionCaption)
        captions.SectionCaption->expressions =
            oemLines({"STR(F_DLINA,4,0)+\"/\"+STR(F_DIAM,4,0)", "STR(B_DLINA,4,0)+\"/\"+STR(B_DIAM,4,0)"});
    if (captions.BuildingCaption)
        captions.BuildingCaption->expressions = oemLines({"NAIM"});
    for (auto& construction : captions.ConstructionCaptions)
        if (construction)
            construction->expressions = oemLines({"NAIM"});
    for (size_t i = 0; i < captions.ObjectCaptions.size(); ++i) {
        auto& object = captions.ObjectCaptions[i];
        if (!object)
            continue;
        // Index 5 gets four lines and index 7 gets five; every other present object gets NAIM.
        if (i == kZdvSymbol)
            object->expressions = oemLines({"NAIM",
                                            "IIF(PRIZN_F<=0,\"Hп=\"+STR(PRESS_F-GEO_OTM,6,1),\"  \")",
                                            "IIF(PRIZN_B<=0,\"Hо=\"+STR(PRESS_B-GEO_OTM,6,1),\"  \")",
                                            "\"q=\"+str(rash_water/3.6,5,3)"});
        else if (i == kPotSymbol)
            object->expressions =
                oemLines({"NAIM", "\"H= \"+STR(PRESS_F-PRESS_B,4,1)",
                          "IIF(SHEMA_OTOP # \"Непосред.\",\"N=\"+STR(NOM_ELEV,3,0),\"Dот=\"+STR(DIAM_D_OT,4,1))",
                          "IIF(SHEMA_OTOP # \"Непосред.\",\"Dc=\"+STR(DIAM_SOPLO,4,1),\" \")",
                          "IIF(MAX_N_GVS>0.0,\"Dш=\"+STR(DIAM_D_GVS,4,1),\" \")"});
        else
            object->expressions = oemLines({"NAIM"});
    }
}

// Reads in the order ResTextFileBytes writes: indexed objects, then section and building, then
// indexed constructions. It returns false only when the file cannot be read.
bool ReadResTextFile(CaptionDescriptions& captions, const std::string& path)
{
    std::string bytes;
    if (!readWholeFile(path, bytes)) {
        currentUiServices().showError(kResTextCaption, withPath("Нет доступа к файлу %S", path));
        return false;
    }
    ByteReader in(bytes);
    try {
        const int32_t objects = readCount(in);
        for (int32_t i = 0; i < objects; ++i) {
            const int32_t index = in.readInt32();
            readDescription(in, entryAt(captions.ObjectCaptions, index));
        }
        // Section and building are stored without an index, so each is read straight into its own
        // slot.
        readDescription(in, &captions.SectionCaption);
        readDescription(in, &captions.BuildingCaption);
        const int32_t constructions = readCount(in);
        for (int32_t i = 0; i < constructions; ++i) {
            const int32_t index = in.readInt32();
            readDescription(in, entryAt(captions.ConstructionCaptions, index));
        }
    } catch (const std::exception&) {
        currentUiServices().showError(kResTextCaption, withPath("Ошибка чтения информации из файла %S", path));
    }
    return true;
}

std::string ResTextFileBytes(const CaptionDescriptions& captions)
{
    ByteWriter out;
    writeIndexed(out, captions.ObjectCaptions);
    // An absent section or building caption is written as a count of 0, keeping the layout fixed.
    for (const auto* description : {&captions.SectionCaption, &captions.BuildingCaption}) {
        if (description->has_value())
            writeDescription(out, **description);
        else
            out.writeInt32(0);
    }
    writeIndexed(out, captions.ConstructionCaptions);
    return out.takeBytes();
}

std::vector<std::string> ValidateCaptionExpressions(const CaptionDescriptions& captions,
                                                    storage::TableCache& cache, const std::string& schemeDir,
                                                    const std::string& schemeName,
                                                    const storage::SymbolLibrary* library)
{
    std::vector<std::string> errors;
    validateOne(captions.SectionCaption, "участком", cache, schemeDir, schemeName, errors);
    validateOne(captions.BuildingCaption, "зданием", cache, schemeDir, schemeName, errors);
    for (size_t i = 0; i < captions.ObjectCaptions.size(); ++i) {
        // Object names come from the library in ANSI 1251; without a library, the label has an
        // empty name.
        const std::string name =
            library != nullptr ? toUtf8(CodePage::Ansi1251, library->objectSymbolName(static_cast<int>(i))) : "";
        validateOne(captions.ObjectCaptions[i], "объектом " + name, cache, schemeDir, schemeName, errors);
    }
    for (size_t i = 0; i < captions.ConstructionCaptions.size(); ++i) {
        // A construction index the library has no symbol for also gets an empty name.
        const storage::ConstructionSymbol* symbol =
            library != nullptr ? library->constructionSymbol(static_cast<int>(i)) : nullptr;
        const std::string name = symbol != nullptr ? toUtf8(CodePage::Ansi1251, symbol->name) : "";
        validateOne(captions.ConstructionCaptions[i], "сооружением " + name, cache, schemeDir, schemeName, errors);
    }
    return errors;
}

} // namespace tevra::exchange
