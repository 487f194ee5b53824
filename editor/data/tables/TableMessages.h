// The messages and questions of opening, checking and copying the scheme's tables, shown
// through the program's UI services. Names and paths are passed as they are to be shown.
#pragma once

#include <string>
#include <string_view>

namespace tevra::storage {

// Caption of the boxes with the error icon (the tables' failures and the add-fields question).
inline constexpr std::string_view kTableErrorCaption = "Ошибка";
// Caption of the plain message of a copy refused for its field names.
inline constexpr std::string_view kTableNoticeCaption = "Информация";

// "Файл %S поврежден или не является базой данных"; OK.
void ShowDamagedFileMessage(const std::string& dataFile);
// "Ошибка при открытии файл %s" with Retry and Ignore; true for Retry.
bool AskRetryOpen(const std::string& upperFullName);
// "Ошибка при открытии файл %s"; OK.
void ShowOpenErrorMessage(const std::string& name);
// "Файл %S - отсутствует на диске"; OK.
void ShowMissingFileMessage(const std::string& upperFullName);
// The add-fields question with Yes and No; true for Yes.
bool AskAddFields(const std::string& fieldNames, const std::string& dataFile);
// "Не удалось переиндексировать файл %S."; OK.
void ShowReindexFailedMessage(const std::string& fullName);
// The plain message of a copy whose source holds a field the destination lacks.
void ShowFieldsNotInPrototypeMessage(const std::string& sourceName);

} // namespace tevra::storage
