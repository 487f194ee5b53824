// Saving a scheme: the file and, for a new name or directory, the carried tables written under
// temporary names named in the save's journal, then renamed into place all together; then the
// record status rules. Nothing takes its name before everything is safely on disk, so a failed
// save leaves the old file, the file saved over and every table as they were, and a killed one
// is finished or rolled back by the next open (SaveTransaction).
#include "editor/exchange/session/SchemeSession.h"

#include "editor/common/Paths.h"
#include "editor/data/tables/StatusRules.h"
#include "editor/data/tableset/SchemeLevelRecords.h"
#include "editor/exchange/schemefile/SchemeFile.h"
#include "editor/data/journal/SaveTransaction.h"
#include "editor/exchange/session/TableCarry.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/Shape.h"
#include "editor/model/records/EntityTableUpdate.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/UiServices.h"

#include <filesystem>

namespace tevra::exchange {

namespace {

std::string overwriteQuestion(const std::string& path)
{
    return "Схема " + path + " уже существует. Перезаписать её?";
}

std::string ansiOf(const std::string& utf8)
{
    return fromUtf8(CodePage::Ansi1251, utf8);
}

} // namespace

std::string SchemeSession::schemeFileBytes(SchemeWindowSteps& window, const model::DShape& drawing) const
{
    DEdMainSvParams head;
    head.horizontalPosition = window.HorizontalPosition();
    head.verticalPosition = window.VerticalPosition();
    head.libraryName = GetLibraryName();
    head.secondName = SecondName;
    return SchemeFileBytes(head, drawing);
}

SaveOutcome SchemeSession::SaveScheme(const std::string& requestedPath, SchemeWindowSteps& window)
{
    window.ClearHistory(true);
    shape_->packLayers();

    const std::string path = ChangeExtToWgrf(requestedPath);
    const std::string oldDir = GetSchemeDir();
    const std::string newDir = path.find('/') == std::string::npos ? programDir_ : GetFileDir(path);
    // A failed save leaves the old file, the tables and the marks as they were, so that closing
    // still offers to save.
    // Why the carried tables stopped the save is named: a target that could not take the scheme's
    // structure, a value that did not fit (its table, record and field).
    const auto failSave = [this](const std::string& why = "") {
        currentUiServices().showError(kSaveSchemeCaption, std::string(kSaveFailedText) + why);
        shape_->RebuildIndexes();
        return SaveOutcome::Failed;
    };
    std::error_code error;
    if (oldDir != newDir && std::filesystem::exists(path, error)) {
        const MessageAnswer answer = currentUiServices().showMessage(MessageKind::Question, kSaveSchemeCaption,
                                                                     overwriteQuestion(path), MessageButtons::YesNo);
        if (answer != MessageAnswer::Yes)
            return SaveOutcome::Refused;
    }
    const std::string newName = FileNameWithoutExt(path);
    const bool moved = oldDir != newDir || GetSchemeName() != newName;
    const bool carry = moved && tables_.HasTables();
    const int64_t shapeId = shape_->GetShapeID();

    // A save to this file that a kill interrupted is finished or rolled back first, so that its
    // journal never acts on what this save writes.
    storage::RecoverInterruptedSaves(*fileStorage_, path);
    // A new scheme's common-data table was emptied with the templates' records: carried to
    // another place, it takes the scheme's record along.
    if (carry && IsNew)
        storage::EnsureSchemeLevelRecords(tables_, cache_, Paths(), shapeId);

    // Everything the save writes is made ready under temporary names first, each name written
    // into the save's journal before the file is made: the scheme file, and for a scheme taken
    // to a new name or directory its tables, each one final. Only when all of it is on the disk
    // does the journal turn to committed and the files take their names, the tables before the
    // file that names them; until then the old scheme, the other scheme saved over and every
    // table stay as they were, and a kill leaves only files the journal names.
    const std::vector<std::string> newNames = carry ? CarriedTableNames(tables_, newName) : std::vector<std::string>();
    std::unique_ptr<storage::SaveTransaction> save = storage::SaveTransaction::Begin(*fileStorage_, path);
    std::string stagedFile;
    CarriedTables carried;
    bool ready = false;
    if (save != nullptr) {
        stagedFile = save->StageFile(path, schemeFileBytes(window, *shape_));
        if (!stagedFile.empty() && carry) {
            // The merges open and may rebuild the staged tables through the cache.
            storage::JournaledStorage tableFiles = save->FilesOver(cache_.storage());
            const storage::ScopedCacheStorage staging(cache_, tableFiles);
            carried = StageCarriedTables(cache_, tables_, oldDir, newDir, newNames, *shape_, save->Files());
        }
        ready = !stagedFile.empty() && (!carry || carried.complete);
    }
    std::vector<storage::JournalRename> renames = CarriedTableRenames(carried, *fileStorage_);
    renames.emplace_back(stagedFile, path);
    if (!ready) {
        if (save != nullptr)
            save->Revert();
        return failSave(StagingFailureText(carried));
    }
    // Not pushed: reverted when nothing was committed, else the journal stays, and the next open or
    // save of the file finishes it.
    if (!save->Push(renames))
        return failSave();

    if (carry) {
        storage::FieldWrites refused;
        const std::vector<std::string> notMerged =
            MergeIntoOpenTargets(carried, cache_, tables_, oldDir, newDir, newNames, shapeId, refused);
        if (!notMerged.empty())
            currentUiServices().showError(kSaveSchemeCaption, RecordsNotMergedText(notMerged, refused.failure()));
        // The old file stays as it was last saved, and so do its tables: what was added since
        // (a paste, say) would otherwise stay in them and be calculated with the old scheme.
        storage::ApplyStatusRules(cache_, std::to_string(shapeId), oldDir,
                                  LeftBehindTableNames(tables_, oldDir, newDir, newNames),
                                  storage::kLeftBehindStatusRules);
        cache_.CloseSchemeTables(oldDir, tables_.SchemeTableNames);
        FileName = path;
        window.SetFileName(path);
        tables_.schemeName = newName;
        storage::BuildTableLists(tables_);
        window.SetCaption(ansiOf(path));
        OpenSchemeDatabase(true);
        model::UpdateEntityTable(*shape_);
    }
    // The status rules of the save on the tables the scheme now has.
    if (IsHeatNetwork())
        shape_->SetRecordsStatus({model::kLayerPipes, model::kLayerObjects, model::kLayerConstructions}, 0);
    if (tables_.HasTables())
        storage::ApplyStatusRules(cache_, std::to_string(shapeId), GetSchemeDir(), tables_.SchemeTableNames,
                                  storage::kSaveStatusRules);
    // A new scheme's common-data table was emptied with the templates' records: its first save
    // gives it the scheme's record.
    if (IsNew && tables_.HasTables())
        storage::EnsureSchemeLevelRecords(tables_, cache_, Paths(), shapeId);
    Changed = false;
    FileName = path;
    IsNew = false;
    // The caption stays what it was (the controller's title, say), only its extension becomes
    // ".wgrf"; a save under another name or directory has set it to the new path above.
    window.SetCaption(ChangeExtToWgrf(window.Caption()));
    return SaveOutcome::Saved;
}

} // namespace tevra::exchange
