// The exceptions of the cards' data sets and the texts they carry. A database error is a
// failure the user is told about (a missing field, a value out of range, a refused write); a
// locked record is the one failure that posting reports with its own message.
#pragma once

#include <stdexcept>
#include <string>

namespace tevra::cards {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Another program (or another editor) holds the lock of the record being posted.
class RecordLockedError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// The platform's texts, kept in Russian like every other text the user sees.
std::string MissingFieldText(const std::string& fieldName); // "Поле 'X' отсутствует в базе данных"
std::string RangeErrorText(double minimum, double maximum); // "Допустимый диапазон от %g до %g."
std::string TableOpenErrorText(const std::string& fileName, int code);
std::string IndexOpenErrorText(const std::string& indexFileName, int code);
std::string NotEditingText();
std::string NotNumberText(const std::string& text);
std::string RecordLockedText();
// "Значение не помещается в поле 'L'": L is the field's display label, as the box's caption is.
std::string NumberTooWideText(const std::string& label);

} // namespace tevra::cards
