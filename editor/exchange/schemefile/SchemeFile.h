// Opening and writing a scheme file apart from the editor window: reading the file and checking
// its head, checking that the library it names lies beside the program, reading the body (through
// the converter of an older version), and making the bytes a save writes (the save writes them
// through its transaction, editor/data/journal/SaveTransaction.h, so that a failed save never
// damages the file it replaces). Failures are reported with the program's boxes here; the
// window's constructors and save command call these steps in their order.
#pragma once

#include "editor/exchange/schemefile/SchemeFileHead.h"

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

} // namespace tevra::exchange
