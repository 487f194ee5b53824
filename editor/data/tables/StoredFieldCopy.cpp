// Copying a stored field value between records of two tables.
#include "editor/data/tables/StoredFieldCopy.h"

#include "tevra/dbf/field_value.h"
#include "tevra/dbf/not_calculated.h"

#include <algorithm>
#include <optional>
#include <string>

namespace tevra::storage {

namespace {

bool isNumeric(const dbf::FieldInfo& field)
{
    return field.type == 'N' || field.type == 'F';
}

std::string_view trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The number in a field's text written the one way that two equal decimals share: no blanks, no
// '+', no leading zeros before the point, no trailing zeros after it, no sign on zero. Empty when
// the text is not a plain decimal ([+-]digits[.digits], asterisks and exponents refused).
std::optional<std::string> canonicalDecimal(std::string_view text)
{
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    const auto allDigits = [](std::string_view part) {
        return part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!allDigits(whole) || !allDigits(fraction))
        return std::nullopt;
    whole = whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
    fraction = fraction.substr(0, fraction.find_last_not_of('0') + 1);
    if (whole.empty() && fraction.empty())
        return "0";
    std::string canonical = negative ? "-" : "";
    canonical += whole.empty() ? "0" : std::string(whole);
    if (!fraction.empty())
        canonical += "." + std::string(fraction);
    return canonical;
}

// A number (as text) written into a numeric field, kept only when the field shows the same
// decimal afterwards.
bool copyNumber(std::string_view number, dbf::Record& destination, int field)
{
    const std::string before(destination.field(field));
    if (trimmed(number).empty()) {
        destination.set_raw(field, "");
        return true;
    }
    const std::optional<std::string> value = canonicalDecimal(number);
    if (!value || destination.set_text(field, number) != dbf::ErrorCode::Ok ||
        canonicalDecimal(destination.field(field)) != value) {
        destination.set_raw(field, before);
        return false;
    }
    return true;
}

// A text written into a character field, kept only when no character but trailing blanks is cut.
bool copyText(std::string_view text, dbf::Record& destination, int field)
{
    const size_t used = text.find_last_not_of(' ') + 1; // 0 for an all-blank text
    if (used > destination.field(field).size())
        return false;
    destination.set_raw(field, text.substr(0, used));
    return true;
}

} // namespace

bool CopyStoredField(const dbf::Record& source, int sourceField, dbf::Record& destination, int destinationField)
{
    const dbf::FieldInfo& from = source.structure().fields.at(static_cast<size_t>(sourceField));
    const dbf::FieldInfo& to = destination.structure().fields.at(static_cast<size_t>(destinationField));
    const std::string_view stored = source.field(sourceField);
    if (from.type == to.type && from.length == to.length && from.decimals == to.decimals) {
        destination.set_raw(destinationField, stored);
        return true;
    }
    if (isNumeric(from) && isNumeric(to) && dbf::is_not_calculated_mark(stored)) {
        destination.set_raw(destinationField, std::string(static_cast<size_t>(to.length), dbf::kNotCalculatedLetter));
        return true;
    }
    if (isNumeric(to) && (isNumeric(from) || from.type == 'C'))
        return copyNumber(stored, destination, destinationField);
    if (to.type == 'C' && from.type == 'C')
        return copyText(stored, destination, destinationField);
    if (to.type == 'C' && isNumeric(from))
        return copyText(trimmed(stored), destination, destinationField);
    return false;
}

} // namespace tevra::storage
