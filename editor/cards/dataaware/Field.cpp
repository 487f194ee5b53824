// Field objects: reading and writing one field of the data set's record buffer.
#include "editor/cards/dataaware/Field.h"

#include "editor/cards/dataaware/DataErrors.h"
#include "editor/cards/dataaware/DataSet.h"
#include "editor/common/GeneralFloat.h"
#include "editor/common/SilentAbort.h"
#include "platform/bytes/AsciiCase.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/UiServices.h"
#include "tevra/dbf/field_value.h"

#include <cmath>

namespace tevra::cards {

namespace {

// Reads and writes one field of the data set's record buffer, turning its stored text into
// strings, numbers and variants and back. Reads go straight to dataSet_.buffer(). Every write ends
// in store or setAsFloat, which need the data set in Edit and the field bound, and which hand over
// to DataSet::fieldWritten to format and store the value. Numeric input is parsed and
// range-checked before it reaches the buffer.
std::string_view trimRight(std::string_view text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.remove_suffix(1);
    return text;
}

} // namespace

FieldKind KindOfType(char type, int decimals)
{
    switch (type) {
    case 'N':
        // N with decimals is Float and without them Integer: N(10,2) is Float, N(5,0) is Integer.
        // C and any unknown type fall to String.
        return decimals > 0 ? FieldKind::Float : FieldKind::Integer;
    case 'F':
        return FieldKind::Float;
    case 'L':
        return FieldKind::Boolean;
    case 'D':
        return FieldKind::Date;
    default:
        return FieldKind::String;
    }
}

Field::Field(DataSet& dataSet, std::string name, FieldKind kind, int size)
    : dataSet_(dataSet), name_(tevra::asciiToUpper(name)), kind_(kind), size_(size)
{}

bool Field::isNull() const
{
    if (index_ < 0)
        return true;
    // A field of only blanks or NUL bytes is null, as is an unbound one.
    return trimRight(dataSet_.buffer().field(index_)).find_first_not_of(' ') == std::string_view::npos;
}

std::string Field::asString() const
{
    if (index_ < 0)
        return {};
    if (isNumeric())
        return isNull() ? std::string() : FormatGeneralFloat(asFloat());
    return std::string(trimRight(dataSet_.buffer().field(index_)));
}

double Field::asFloat() const
{
    if (index_ < 0 || isNull())
        return 0;
    if (kind_ == FieldKind::Boolean)
        return dataSet_.buffer().is_true(index_) ? 1 : 0;
    return dbf::parse_number(dataSet_.buffer().field(index_)).value_or(0);
}

storage::FieldVariant Field::value() const
{
    if (isNull())
        return std::monostate{};
    switch (kind_) {
    case FieldKind::Float:
        return asFloat();
    case FieldKind::Integer: {
        // Wider integer fields than 64 bits hold are given as reals.
        double number = asFloat();
        // 9.0e18 stays below the int64 limit of about 9.22e18, so the cast cannot overflow.
        if (std::fabs(number) < 9.0e18)
            return static_cast<int64_t>(number);
        return number;
    }
    case FieldKind::Boolean:
        return dataSet_.buffer().is_true(index_);
    default:
        return asString();
    }
}

void Field::setAsString(std::string_view text)
{
    if (isNumeric()) {
        std::string_view trimmed = trimRight(text);
        while (!trimmed.empty() && trimmed.front() == ' ')
            trimmed.remove_prefix(1);
        // Blank input clears the field rather than storing zero.
        if (trimmed.empty()) {
            clear();
            return;
        }
        std::optional<double> number = dbf::parse_number(trimmed);
        // The text is converted from code page 866 for the message.
        if (!number)
            throw DatabaseError(NotNumberText(toUtf8(CodePage::Oem866, trimmed)));
        setAsFloat(*number);
        return;
    }
    // Longer text is cut to size_, which bindFields sets to the column width: with size 5,
    // "ABCDEFG" stores "ABCDE".
    if (isString() && size_ > 0 && static_cast<int>(text.size()) > size_)
        text = text.substr(0, size_);
    store(text);
}

void Field::setAsFloat(double value)
{
    if (!isNumeric()) {
        setAsString(FormatGeneralFloat(value));
        return;
    }
    // The checks run in order: editing, then range, then binding; a failed check leaves the buffer
    // untouched.
    dataSet_.requireEditing();
    checkRange(value);
    if (index_ < 0)
        throw DatabaseError(MissingFieldText(name_));
    dataSet_.fieldWritten(*this, value);
}

void Field::setValue(const storage::FieldVariant& value)
{
    if (std::holds_alternative<std::monostate>(value)) {
        clear();
    } else if (const double* real = std::get_if<double>(&value)) {
        setAsFloat(*real);
    } else if (const int64_t* integer = std::get_if<int64_t>(&value)) {
        setAsFloat(static_cast<double>(*integer));
    } else if (const bool* logical = std::get_if<bool>(&value)) {
        // A logical value goes into a numeric field as 1 or 0, and into other fields as T or F.
        if (isNumeric())
            setAsFloat(*logical ? 1 : 0);
        else
            store(*logical ? "T" : "F");
    } else {
        setAsString(storage::VariantToFieldText(value));
    }
}

void Field::clear()
{
    store("");
}

void Field::checkRange(double value) const
{
    if (hasRange() && (value < minValue_ || value > maxValue_))
        rangeError(value);
}

void Field::rangeError(double) const
{
    std::string text = RangeErrorText(minValue_, maxValue_);
    // A field with its own label shows the error itself and throws SilentAbort; otherwise the
    // DatabaseError carries the text.
    if (hasOwnDisplayLabel()) {
        currentUiServices().showError(displayLabel(), text);
        throw model::SilentAbort(text);
    }
    throw DatabaseError(text);
}

void Field::store(std::string_view text)
{
    dataSet_.requireEditing();
    if (index_ < 0)
        throw DatabaseError(MissingFieldText(name_));
    dataSet_.fieldWritten(*this, text);
}

} // namespace tevra::cards
