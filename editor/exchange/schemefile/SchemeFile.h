// Opening and writing a scheme file apart from the editor window: reading the file and checking
// its head, checking that the library it names lies beside the program, reading the body (through
// the converter of an older version), and writing head and body through a temporary file so that
// a failed save never damages the file it replaces. Failures are reported with the program's boxes here; the window's
// constructors and save command call these steps in their order.
#pragma once

#include "editor/exchange/schemefile/SchemeFileHead.h"

#include "tevra/dbf/file_io.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tevra::model {
class DShape;
class DocumentHost;
struct DShapeColors;
struct ScreenMetrics;
} // namespace tevra::model

namespace tevra::exchange {

inline constexpr std::string_view kOpenSchemeCaption = "Открыть схему";
inline constexpr std::string_view kSaveSchemeCaption = "Сохранение схемы";
inline constexpr std::string_view kSaveFailedText = "Ошибка сохранения схемы. Схема не сохранена.";

// A scheme file in memory with its head checked; the body starts at `bodyStart`.
struct SchemeFileRead {
    std::string bytes;
    DEdMainSvParams head;
    size_t bodyStart = 0;
};

// Reads the whole file and checks its head (which sets SchemeStreamVersion). A file that cannot
// be read or a failed check shows "Данный формат не поддеживается программой" and ends in the
// silent abort.
SchemeFileRead ReadSchemeFileHead(const std::filesystem::path& path);

// True when the library the head names lies in the program directory (in any letter case,
// FindLibraryFile); otherwise shows
// "Библиотека %s отсутствует" with the full path and gives false.
bool SchemeLibraryExists(const DEdMainSvParams& head, const std::filesystem::path& programDir);

// The "Библиотека %s отсутствует" box with the given text in place of %s.
void ShowLibraryMissing(std::string_view libraryText);

// Reads the body that follows the head into a document for `host`. A body that ends early shows
// "Данный формат не поддеживается программой", any other damage "Ошибка чтения информации из
// файла схемы %s. Возможно файл поврежден." with the path; both end in the silent abort.
std::unique_ptr<model::DShape> ReadSchemeFileBody(const SchemeFileRead& file, const std::filesystem::path& path,
                                                  model::DocumentHost& host, const model::ScreenMetrics& screen,
                                                  const model::DShapeColors& colors);

// The bytes of a scheme file: the head for `head`, then the document's body.
std::string SchemeFileBytes(const DEdMainSvParams& head, const model::DShape& shape);

// Writes the bytes as the scheme file `path`: first into a temporary file beside it (named as a
// save stages a file, storage::NewStagedFileName) and forced to the disk, which then replaces
// `path` in one rename, the directory forced to the disk after it. Until that rename the file at
// `path` (the scheme's own file, or another scheme's saved over) stays as it was, so a write that
// fails half-way (a full disk) loses nothing. A temporary file that cannot be created (a directory
// without write access, or none) throws std::runtime_error; a failed write or rename removes the
// temporary file and returns false. Every write goes through `storage`.
bool WriteSchemeFile(const std::filesystem::path& path, std::string_view bytes,
                     dbf::Storage& storage = dbf::disk_storage());

// The two halves of WriteSchemeFile, for a save that must place other files before the scheme
// file: the bytes written into the temporary file and forced to the disk (its path; "" when the
// write failed, nothing left behind; throws when it cannot be created), then that file renamed
// over `path` and the directory forced to the disk (false when the rename failed; the temporary
// file is removed).
std::string StageSchemeFile(const std::filesystem::path& path, std::string_view bytes, dbf::Storage& storage);
bool CommitSchemeFile(const std::string& staged, const std::filesystem::path& path, dbf::Storage& storage);

} // namespace tevra::exchange
