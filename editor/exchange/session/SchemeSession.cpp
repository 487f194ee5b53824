// The scheme session: names and places, binding the table set, a new or imported scheme's
// tables, releasing them, and the caption descriptions.
#include "editor/exchange/session/SchemeSession.h"

#include "editor/common/Paths.h"
#include "editor/data/library/SymbolLibrary.h"
#include "editor/data/tables/TableCache.h"
#include "editor/data/tableset/SchemeDatabase.h"
#include "editor/data/tableset/SchemeLevelRecords.h"
#include "editor/model/core/EntityKinds.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/Shape.h"

#include <cstdlib>
#include <filesystem>

namespace tevra::exchange {

int32_t NewSchemeTrackbarPosition(int32_t minimum, int32_t maximum)
{
    return static_cast<int32_t>(maximum - (static_cast<int64_t>(maximum) - minimum) / 2);
}

int32_t ImportedTrackbarPosition(int32_t minimum, int32_t maximum)
{
    return static_cast<int32_t>(minimum + (static_cast<int64_t>(maximum) - minimum) / 2);
}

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
    const size_t slash = fullName.rfind('/');
    if (slash == std::string::npos)
        return {std::string(), fullName};
    return {fullName.substr(0, slash + 1), fullName.substr(slash + 1)};
}

} // namespace

dbf::Table* SchemeSession::OpenSchemeTable(const std::string& fullName)
{
    const auto [directory, name] = splitTableName(fullName);
    cache_.OpenSchemeTables(directory, {{name}}, false, false);
    return cache_.FindOpenTable(fullName);
}

void SchemeSession::CloseSchemeTable(const std::string& fullName)
{
    const auto [directory, name] = splitTableName(fullName);
    cache_.CloseSchemeTables(directory, {name});
}

std::string SchemeSession::GetSchemeDir() const
{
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
    return GetLibraryName() == storage::kHeatNetworkLibrary;
}

dbf::Table* SchemeSession::SchemeTable(const std::string& suffix)
{
    return cache_.FindOpenTable(GetSchemeDir() + GetSchemeName() + suffix);
}

namespace {

storage::LibrarySymbolCounts countsOf(const storage::SymbolLibrary* library)
{
    if (library == nullptr)
        return {};
    return {library->objectSymbolCount(), library->constructionSymbolCount(), library->lineTypeCount()};
}

} // namespace

void SchemeSession::BuildTableDescriptions()
{
    storage::BuildTableDescriptions(tables_, GetLibraryName(), GetSchemeName(), countsOf(library_));
}

void SchemeSession::OpenSchemeDatabase(bool ask)
{
    storage::OpenSchemeDatabase(tables_, cache_, Paths(), shape_ != nullptr ? shape_->GetShapeID() : 0, ask);
}

void SchemeSession::PrepareNewTables()
{
    storage::PrepareNewTables(tables_, cache_, Paths(), GetLibraryName(), GetSchemeName(), countsOf(library_),
                              shape_ != nullptr ? shape_->GetShapeID() : 0);
    IsNew = true;
}

void SchemeSession::CreateImportedRecords()
{
    if (shape_ == nullptr)
        return;
    shape_->WriteAllRecords(false);
    shape_->UpdateCaptions();
    storage::EnsureSchemeLevelRecords(tables_, cache_, Paths(), shape_->GetShapeID());
}

void SchemeSession::ReleaseTables()
{
    storage::ReleaseSchemeDatabase(tables_, cache_, Paths(), shape_ != nullptr ? shape_->GetShapeID() : 0, IsNew);
    tables_ = storage::SchemeTableSet();
}

void SchemeSession::InitResTextDescriptions(SchemeWindowSteps& window)
{
    const storage::LibrarySymbolCounts counts = countsOf(library_);
    captions_ = MakeCaptionDescriptions(tables_, counts.objectSymbols, counts.constructionSymbols);
    if (!tables_.HasTables())
        return;
    const std::string schemeFile = GetSchemeDir() + GetSchemeName() + ".rst";
    std::string libraryBase = GetLibraryName();
    libraryBase = libraryBase.substr(0, libraryBase.rfind('.'));
    const std::string libraryFile = programDir_ + libraryBase + ".rst";
    std::error_code error;
    const bool filled = (std::filesystem::exists(schemeFile, error) && ReadResTextFile(captions_, schemeFile)) ||
                        (std::filesystem::exists(libraryFile, error) && ReadResTextFile(captions_, libraryFile));
    if (!filled && IsHeatNetwork())
        SetDefaultCaptionExpressions(captions_);
    const std::vector<std::string> errors =
        ValidateCaptionExpressions(captions_, cache_, GetSchemeDir(), GetSchemeName(), library_);
    if (!errors.empty())
        window.ShowErrorList(errors);
}

const model::DResTextDescription* SchemeSession::CaptionDescriptionFor(const model::DEntity& entity) const
{
    auto pick = [](const std::vector<std::optional<model::DResTextDescription>>& list,
                   int index) -> const model::DResTextDescription* {
        if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)])
            return nullptr;
        return &*list[static_cast<size_t>(index)];
    };
    switch (entity.kind()) {
    case model::kKindPipe:
        return captions_.SectionCaption ? &*captions_.SectionCaption : nullptr;
    case model::kKindConstruction:
        return captions_.BuildingCaption ? &*captions_.BuildingCaption : nullptr;
    case model::kKindObject:
        return pick(captions_.ObjectCaptions, std::abs(entity.Subtype()));
    case model::kKindProportionalConstruction:
        return pick(captions_.ConstructionCaptions, entity.params().perKindByte);
    default:
        return nullptr;
    }
}

} // namespace tevra::exchange
