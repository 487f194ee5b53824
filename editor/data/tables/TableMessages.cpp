// Messages of the table access, with their texts.
#include "editor/data/tables/TableMessages.h"

#include "platform/ui/UiServices.h"

namespace tevra::storage {

namespace {

// Every error that has only an OK button goes through here, under kTableErrorCaption. The answer
// is dropped because OK is the only button the box offers.
void showError(const std::string& text)
{
    currentUiServices().showMessage(MessageKind::Error, kTableErrorCaption, text, MessageButtons::Ok);
}

} // namespace

void ShowDamagedFileMessage(const std::string& dataFile)
{
    showError("Файл " + dataFile + " поврежден или не является базой данных");
}

// TableCache::openOne asks this in a loop while the table's ".dbf" exists but does not open. Any
// answer but Retry, Ignore included, ends the loop and leaves the table out of the cache.
bool AskRetryOpen(const std::string& upperFullName)
{
    return currentUiServices().showMessage(MessageKind::Error, kTableErrorCaption,
                                           "Ошибка при открытии файл " + upperFullName,
                                           MessageButtons::RetryIgnore) == MessageAnswer::Retry;
}

void ShowOpenErrorMessage(const std::string& name)
{
    showError("Ошибка при открытии файл " + name);
}

void ShowMissingFileMessage(const std::string& upperFullName)
{
    showError("Файл " + upperFullName + " - отсутствует на диске");
}

// openOne asks this only when it is told to ask and the required fields differ. Any answer but Yes
// leaves the table unopened and uncached. fieldNames is the joined list of the differing fields.
bool AskAddFields(const std::string& fieldNames, const std::string& dataFile)
{
    const std::string text = "Следующие необходимые поля " + fieldNames + " не были найдены в файле " + dataFile +
                             ", или имеют неправильные свойства. Без данных полей работа с базой невозможна. "
                             "Добавить поля?";
    return currentUiServices().showMessage(MessageKind::Error, kTableErrorCaption, text, MessageButtons::YesNo) ==
           MessageAnswer::Yes;
}

// repairIndex shows this when a stale index fails to rebuild, and the table is still cached then.
// RecreateTableIndex shows it when the staged copy's index cannot be made.
void ShowReindexFailedMessage(const std::string& fullName)
{
    showError("Не удалось переиндексировать файл " + fullName + ".");
}

void ShowFieldsNotInPrototypeMessage(const std::string& sourceName)
{
    currentUiServices().showMessage(
        MessageKind::Information, kTableNoticeCaption,
        "Файл " + sourceName + " содержит имена полей которые несуществуют в файле-прототипе", MessageButtons::Ok);
}

} // namespace tevra::storage
