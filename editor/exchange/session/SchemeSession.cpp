// The scheme session: names and places, binding the table set, a new or imported scheme's
// tables, releasing them, and the caption descriptions.
#include "editor/exchange/session/SchemeSession.h"

#include "editor/common/Paths.h"
#include "editor/data/library/SymbolLibrary.h"
#include "editor/data/tables/TableCache.h"
#include "editor/data/tableset/SchemeDatabase.h"
#include "editor/data/tableset/SchemeLevelRecords.h"
#include "editor/exchange/restext/CaptionValidation.h"
#include "editor/exchange/restext/ResTextFile.h"
#include "editor/model/core/EntityKinds.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/Shape.h"
#include "platform/codepage/CodePage.h"

#include <filesystem>

namespace tevra::exchange {

// Starts from the struct's own ranges and replaces them with wider ones, so every field the dialog
// shows is set here.
TCreateStructure NewSchemeDefaults()
{
    TCreateStructure answers;
    answers.horizontalMin = -10010000;
    answers.horizontalMax = 10010000;
    answers.verticalMin = -10010000;
    answers.verticalMax = 10010000;
    answers.scaleIndex = 5;
    answers.libraryName = "heat.cml";
    answers.fileName = "Cхема";
    answers.secondName.clear();
    return answers;
}

int32_t NewSchemeTrackbarPosition(int32_t minimum, int32_t maximum)
{
    // The difference is taken in 64 bits because maximum - minimum can exceed the int32 range.
    // Halving rounds toward the maximum: for -3 and 4 the difference 7 halves to 3 and gives 1,
    // where TrackbarMiddle gives 0. The defaults' ±10010000 give 0.
    return static_cast<int32_t>(maximum - (static_cast<int64_t>(maximum) - minimum) / 2);
}

int32_t TrackbarMiddle(int32_t minimum, int32_t maximum)
{
    return static_cast<int32_t>(minimum + (static_cast<int64_t>(maximum) - minimum) / 2);
}

// A directory that is given without a trailing '/' gets one, so later code can append names
// directly. An empty directory stays empty.
SchemeSession::SchemeSession(storage::TableCache& cache, std::string programDir, std::string catalogueDir)
    : cache_(cache), programDir_(std::move(programDir)), catalogueDir_(std::move(catalogueDir))
{
    if (!programDir_.empty() && programDir_.back() != '/')
        programDir_ += '/';
    if (!catalogueDir_.empty() && catalogueDir_.back() != '/')
        catalogueDir_ += '/';
}

SchemeSession::~SchemeSession() = default;

std::string SchemeSession::GetLibraryName() const
{
    return storage::UpperLatin(LibraryName);
}

namespace {

// A full table name split into its directory (with the '/') and its name.
std::pair<std::string, std::string> splitTableName(const std::string& fullName)
{
    // The last '/' splits the name: "a/b/c.dbf" gives {"a/b/", "c.dbf"}. A name without '/' gives
    // an empty directory.
    const size_t slash = fullName.rfind('/');
    if (slash == std::string::npos)
        return {std::string(), fullName};
    return {fullName.substr(0, slash + 1), fullName.substr(slash + 1)};
}

} // namespace

dbf::Table* SchemeSession::OpenSchemeTable(const std::string& fullName)
{
    const auto [directory, name] = splitTableName(fullName);
    // Only the one table is opened. The cache is then asked by the full name, so a table that did
    // not open gives null.
    cache_.OpenSchemeTables(directory, {{name}}, false, false);
    return cache_.FindOpenTable(fullName);
}

void SchemeSession::CloseSchemeTable(const std::string& fullName)
{
    const auto [directory, name] = splitTableName(fullName);
    // The same split as in OpenSchemeTable, so the close matches the open's directory and name.
    cache_.CloseSchemeTables(directory, {name});
}

std::string SchemeSession::GetSchemeDir() const
{
    // A bare name with no '/' resolves to the program directory, as the save does for its new
    // directory.
    if (FileName.find('/') == std::string::npos)
        return programDir_;
    return GetFileDir(FileName);
}

std::string SchemeSession::GetSchemeName() const
{
    return FileNameWithoutExt(FileName);
}

std::string SchemeSession::GetTemplateDir() const
{
    return storage::TemplateDirOf(programDir_);
}

storage::SchemeTablePaths SchemeSession::Paths() const
{
    return {GetSchemeDir(), GetTemplateDir(), catalogueDir_};
}

bool SchemeSession::IsHeatNetwork() const
{
    // GetLibraryName upper-cases first, so the comparison ignores the case in which LibraryName
    // was stored.
    return GetLibraryName() == storage::kHeatNetworkLibrary;
}

dbf::Table* SchemeSession::SchemeTable(const std::string& suffix)
{
    // The full name joins directory, name and suffix: "/d/" + "net" + suffix for the file
    // "/d/net.wgrf".
    return cache_.FindOpenTable(GetSchemeDir() + GetSchemeName() + suffix);
}

namespace {

storage::LibrarySymbolCounts countsOf(const storage::SymbolLibrary* library)
{
    // Without a library, every count stays at its default.
    if (library == nullptr)
        return {};
    return {library->objectSymbolCount(), library->constructionSymbolCount(), library->lineTypeCount()};
}

// The symbols' names in UTF-8, which label the caption descriptions in the error list.
std::vector<std::string> objectSymbolNames(const storage::SymbolLibrary* library, int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(library != nullptr ? toUtf8(CodePage::Ansi1251, library->objectSymbolName(i)) : "");
    return names;
}

std::vector<std::string> constructionSymbolNames(const storage::SymbolLibrary* library, int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        // A missing construction symbol also gives an empty name rather than a gap.
        const storage::ConstructionSymbol* symbol = library != nullptr ? library->constructionSymbol(i) : nullptr;
        names.push_back(symbol != nullptr ? toUtf8(CodePage::Ansi1251, symbol->name) : "");
    }
    return names;
}

} // namespace

void SchemeSession::BuildTableDescriptions()
{
    storage::BuildTableDescriptions(tables_, GetLibraryName(), GetSchemeName(), countsOf(library_));
}

void SchemeSession::OpenSchemeDatabase(bool ask)
{
    // Without an attached shape, the ShapeID passed is 0.
    storage::OpenSchemeDatabase(tables_, cache_, Paths(), shape_ != nullptr ? shape_->GetShapeID() : 0, ask);
}

void SchemeSession::PrepareNewTables()
{
    storage::PrepareNewTables(tables_, cache_, Paths(), GetLibraryName(), GetSchemeName(), countsOf(library_),
                              shape_ != nullptr ? shape_->GetShapeID() : 0);
    // Setting IsNew makes ReleaseTables treat these tables as a never-saved scheme's and makes the
    // first save add the scheme-level records.
    IsNew = true;
}

void SchemeSession::CreateImportedRecords()
{
    if (shape_ == nullptr)
        return;
    // Every entity's records are written before the captions are updated and the scheme-level
    // records are ensured under the shape's ID.
    shape_->WriteAllRecords(false);
    shape_->UpdateCaptions();
    storage::EnsureSchemeLevelRecords(tables_, cache_, Paths(), shape_->GetShapeID());
}

void SchemeSession::ReleaseTables()
{
    storage::ReleaseSchemeDatabase(tables_, cache_, Paths(), shape_ != nullptr ? shape_->GetShapeID() : 0, IsNew);
    // The set is reset after release, so HasTables is false until tables are bound again.
    tables_ = storage::SchemeTableSet();
}

void SchemeSession::InitResTextDescriptions(SchemeWindowSteps& window)
{
    // Cleared first, so a scheme without tables ends with no descriptions at all.
    captions_ = ResTextDescriptions();
    if (!tables_.HasTables())
        return;
    const storage::LibrarySymbolCounts counts = countsOf(library_);
    BuildHeatDescriptions(captions_, objectSymbolNames(library_, counts.objectSymbols),
                          constructionSymbolNames(library_, counts.constructionSymbols), &tables_);
    const std::string schemeFile = GetSchemeDir() + GetSchemeName() + ".rst";
    std::string libraryBase = GetLibraryName();
    // Drops the extension: "HEAT.CML" gives "HEAT". Without a '.', rfind gives npos and the whole
    // name is kept.
    libraryBase = libraryBase.substr(0, libraryBase.rfind('.'));
    const std::string libraryFile = programDir_ + libraryBase + ".rst";
    std::error_code error;
    // The scheme's own ".rst" wins. The library's is read only when the scheme's is missing or
    // fails to read. An error from exists counts as missing.
    const bool filled = (std::filesystem::exists(schemeFile, error) && ReadResTextFile(captions_, schemeFile)) ||
                        (std::filesystem::exists(libraryFile, error) && ReadResTextFile(captions_, libraryFile));
    // Defaults apply only to a heat-network scheme whose two files both gave nothing.
    if (!filled && IsHeatNetwork())
        SetDefaultExpressions(captions_);
    // Expressions are checked against the tables the cache has open.
    const std::vector<std::string> errors = ValidateCaptionExpressions(
        captions_, [this](const std::string& fullName) { return cache_.FindOpenTable(fullName); }, GetSchemeDir(),
        GetSchemeName());
    if (!errors.empty())
        window.ShowErrorList(errors);
}

const model::DResTextDescription* SchemeSession::CaptionDescriptionFor(const model::DEntity& entity) const
{
    // Objects and proportional constructions have a description per symbol, other kinds one.
    const bool perSymbol = entity.kind() == model::kKindObject || entity.kind() == model::kKindProportionalConstruction;
    // Kinds that are not per symbol are looked up under symbol 0.
    return captions_.ForEntity(entity.kind(), perSymbol ? entity.CaptionSymbol() : 0);
}

} // namespace tevra::exchange
