// One editor window's scheme apart from the window: its file name, library and marks, its table
// set in the program's open-table cache, its caption descriptions, and the document it shows.
// What needs no window lives here (binding the tables, preparing a new scheme's tables, saving
// with the tables carried along, the caption expressions, the database check), so that tests and
// tools drive it without windows; the window forwards its commands and its document host's
// table questions to it and answers the few steps it needs through `SchemeWindowSteps`.
#pragma once

#include "editor/data/tables/TableCache.h"
#include "editor/data/tableset/SchemeTablePaths.h"
#include "editor/data/tableset/SchemeTableSet.h"
#include "editor/exchange/restext/ResTextDescriptions.h"
#include "editor/exchange/session/SchemeWindowSteps.h"

#include "tevra/dbf/file_io.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tevra::model {
class DShape;
class DEntity;
} // namespace tevra::model

namespace tevra::storage {
class SymbolLibrary;
}

namespace tevra::exchange {

// The answers of the new-scheme dialog: library, file name and second name, the trackbar ranges
// in world units and the scale index.
struct TCreateStructure {
    std::string libraryName;
    std::string fileName;
    std::string secondName;
    int32_t horizontalMin = -400000;
    int32_t horizontalMax = 400000;
    int32_t verticalMin = -300000;
    int32_t verticalMax = 300000;
    int scaleIndex = 0;
};

// What a new scheme starts from before the new-scheme dialog's answers: trackbar ranges of
// 10 010 000 world units each way from the origin, scale index 5, the heat-network library,
// the name "Cхема" (its first letter the Latin C) and no second name.
TCreateStructure NewSchemeDefaults();

// The trackbar position of a new scheme: maximum - (maximum - minimum) div 2.
int32_t NewSchemeTrackbarPosition(int32_t minimum, int32_t maximum);
// The middle of a trackbar range, minimum + (maximum - minimum) div 2: the position of an
// imported or opened scheme, and of a position its range no longer holds.
int32_t TrackbarMiddle(int32_t minimum, int32_t maximum);

// How a save ended.
enum class SaveOutcome {
    Saved,
    Refused, // the overwrite question was answered No
    Failed,  // the file could not be written; nothing on disk changed
};

inline constexpr std::string_view kSaveFragmentCaption = "Сохранить фрагмент";
inline constexpr std::string_view kFragmentIsSchemeText =
    "Сохранение фрагмента невозможно.\r\nСовпадение имени файла и кода текущей схемы.";

// How a fragment save ended.
enum class FragmentSaveOutcome {
    Saved,
    Refused, // the save said why it cannot be made (the path is the scheme's own file, say)
    Failed,  // the fragment file could not be written; nothing changed
};

class SchemeSession {
public:
    // `programDir` holds the libraries and the template directory "PROJECT/"; `catalogueDir`
    // the reference catalogues (the TEVRADir setting). Both end in '/'.
    SchemeSession(storage::TableCache& cache, std::string programDir, std::string catalogueDir);
    ~SchemeSession();
    SchemeSession(const SchemeSession&) = delete;
    SchemeSession& operator=(const SchemeSession&) = delete;

    // --- the window's fields ---------------------------------------------------------------------
    std::string FileName;    // full path of the scheme file (UTF-8 on disk)
    std::string LibraryName; // in the case it was chosen or stored
    std::string SecondName;
    bool IsNew = false;
    bool Changed = false;
    bool Imported = false;

    // The document the window shows; the session never owns it.
    void AttachShape(model::DShape* shape) { shape_ = shape; }
    model::DShape* Shape() const { return shape_; }
    // The symbol library the window read (object, construction and line-type counts and names).
    void AttachLibrary(const storage::SymbolLibrary* library) { library_ = library; }
    const storage::SymbolLibrary* Library() const { return library_; }

    // --- names and places --------------------------------------------------------------------------
    std::string GetLibraryName() const; // upper case
    std::string GetSchemeDir() const;   // the file's directory with '/', else the program directory
    std::string GetSchemeName() const;  // the table prefix
    std::string GetTemplateDir() const;
    const std::string& GetProgramDir() const { return programDir_; }
    const std::string& GetCatalogueDir() const { return catalogueDir_; }
    storage::SchemeTablePaths Paths() const;
    bool IsHeatNetwork() const;

    // --- tables ------------------------------------------------------------------------------------
    storage::SchemeTableSet& Tables() { return tables_; }
    const storage::SchemeTableSet& Tables() const { return tables_; }
    storage::TableCache& Cache() { return cache_; }
    // The cached table of a full name (directory + table name), none when it is not open.
    dbf::Table* FindOpenTable(const std::string& fullName) { return cache_.FindOpenTable(fullName); }
    // Opens a table of another scheme (directory + table name) through the cache for a moment, as
    // merging a fragment file does with the fragment's tables; none when it does not open (no box
    // is shown). Each open is released by one CloseSchemeTable.
    dbf::Table* OpenSchemeTable(const std::string& fullName);
    void CloseSchemeTable(const std::string& fullName);
    // The cached table of a suffix in the scheme directory.
    dbf::Table* SchemeTable(const std::string& suffix);
    // Builds the table descriptions and lists for the library and the scheme name.
    void BuildTableDescriptions();
    // Binds and opens the scheme's tables (templates, structure upgrades, scheme-level records).
    void OpenSchemeDatabase(bool ask);
    // A new scheme's tables made from the templates and emptied; the scheme counts as new.
    void PrepareNewTables();
    // After an import: the records of every entity, the captions, the scheme-level records.
    void CreateImportedRecords();
    // The window closes: a never-saved scheme's new tables dropped, the closing status rules,
    // every reference released. The table lists stay empty afterwards.
    void ReleaseTables();

    // --- saving ------------------------------------------------------------------------------------
    // Saves the scheme as `path` (its extension forced to ".wgrf") with its tables; failures are
    // reported. The file, and the tables carried to a new name or directory, are written under
    // temporary names and renamed into place only when all of them are on the disk; then the
    // status rules are applied. A failure leaves the old file, the file saved over and every
    // table as they were, the window on its old scheme and the scheme marked changed.
    SaveOutcome SaveScheme(const std::string& path, SchemeWindowSteps& window);
    // Saves the selection as the fragment file `path` (its extension forced to ".wgrf"): the
    // chosen entities written under new identifiers, and the fragment's tables beside it (made
    // with the scheme's table structures when missing) holding copies of their records under the
    // new identifiers, the fragment's ShapeID and Status 0, the scheme-level records and the owner
    // links. The scheme's entities keep their identifiers, its file and tables stay as they were.
    // The file and the tables are made under temporary names and renamed into place only when all
    // of them are on the disk, as a scheme's save does. The scheme's own file as path, and a path
    // whose tables another window works on, are refused with their messages; a fragment that
    // cannot be written gives Failed, with every file as it was.
    FragmentSaveOutcome SaveFragment(const std::string& path, SchemeWindowSteps& window);
    // Every file the save writes goes through this storage (tests put in a failing one).
    void SetFileStorage(dbf::Storage& storage) { fileStorage_ = &storage; }

    // --- captions and the database check -------------------------------------------------------------
    ResTextDescriptions& Captions() { return captions_; }
    // The descriptions made and filled (the scheme's ".rst", the library's, else the built-in
    // defaults) and checked; the error lines go to the window's error list.
    void InitResTextDescriptions(SchemeWindowSteps& window);
    // The caption description of an entity (none when it has none).
    const model::DResTextDescription* CaptionDescriptionFor(const model::DEntity& entity) const;
    // The command "Проверка баз данных".
    void CheckDatabase(SchemeWindowSteps& window);

private:
    // The bytes of a scheme file of the drawing (the scheme, or a fragment's chosen part): the head
    // with the window's view and the scheme's library, the body.
    std::string schemeFileBytes(SchemeWindowSteps& window, const model::DShape& drawing) const;
    // The scheme's record of each scheme-level table appended to the fragment's under its ShapeID.
    void CopySchemeLevelRecords(const std::string& oldDir, const std::string& newDir, const std::string& newName,
                                int64_t fragmentShapeId);

    storage::TableCache& cache_;
    std::string programDir_;
    std::string catalogueDir_;
    storage::SchemeTableSet tables_;
    ResTextDescriptions captions_;
    model::DShape* shape_ = nullptr;
    const storage::SymbolLibrary* library_ = nullptr;
    dbf::Storage* fileStorage_ = &dbf::disk_storage();
};

} // namespace tevra::exchange
