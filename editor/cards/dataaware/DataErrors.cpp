// Texts of the data sets' errors.
#include "editor/cards/dataaware/DataErrors.h"

#include "editor/common/GeneralFloat.h"

namespace tevra::cards {

// Builds the Russian texts that the data errors carry or that are shown to the user. Each function
// only joins its arguments into a fixed sentence: range bounds go through FormatGeneralFloat and
// error codes through std::to_string.
std::string MissingFieldText(const std::string& fieldName)
{
    return "Поле '" + fieldName + "' отсутствует в базе данных";
}

std::string RangeErrorText(double minimum, double maximum)
{
    return "Допустимый диапазон от " + FormatGeneralFloat(minimum) + " до " + FormatGeneralFloat(maximum) + ".";
}

std::string TableOpenErrorText(const std::string& fileName, int code)
{
    return "Ошибка открытия базы данных: " + fileName + ". (" + std::to_string(code) + ")";
}

std::string IndexOpenErrorText(const std::string& indexFileName, int code)
{
    // Here the code comes before the file name, the reverse of TableOpenErrorText.
    return "Ошибка открытия индексного файла (" + std::to_string(code) + "): " + indexFileName;
}

std::string NotEditingText()
{
    return "Набор данных не находится в режиме редактирования";
}

std::string NotNumberText(const std::string& text)
{
    return "'" + text + "' не является правильным числом";
}

std::string RecordLockedText()
{
    return "Запись заблокирована другим пользователем";
}

std::string NumberTooWideText(const std::string& label)
{
    return "Значение не помещается в поле '" + label + "'";
}

} // namespace tevra::cards
