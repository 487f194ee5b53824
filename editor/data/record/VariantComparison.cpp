// Comparing field values for the change records.
#include "editor/data/record/VariantComparison.h"

#include "editor/data/tables/RecordOperations.h"

#include <charconv>
#include <optional>

namespace tevra::storage {

namespace {

// What a value is compared as: nothing, a text or a number.
struct Comparable {
    // Nothing is kept for an empty value. Text is kept for texts, references and Booleans, and
    // number for integers and doubles.
    enum class Kind { Nothing, Text, Number } kind = Kind::Nothing;
    std::string text;
    double number = 0.0;
};

Comparable comparableOf(const FieldVariant& value)
{
    if (std::holds_alternative<std::monostate>(value))
        return {};
    if (const auto* integer = std::get_if<int64_t>(&value))
        return {Comparable::Kind::Number, {}, static_cast<double>(*integer)};
    if (const auto* real = std::get_if<double>(&value))
        return {Comparable::Kind::Number, {}, *real};
    // Everything other than empty, integer and double goes through VariantToFieldText, so a
    // Boolean true becomes "T" and a reference becomes its text.
    return {Comparable::Kind::Text, VariantToFieldText(value), 0.0};
}

// The number a text holds without its blanks; none for an empty or non-numeric text.
std::optional<double> numberIn(const std::string& text)
{
    const std::string trimmed = TrimBlanks(text);
    if (trimmed.empty())
        return std::nullopt;
    // A leading '+' is skipped, since from_chars does not accept one. The whole rest must be a
    // number, so "1.50" gives 1.5 but "1x" gives none.
    const char* begin = trimmed.data() + (trimmed.front() == '+' ? 1 : 0);
    const char* end = trimmed.data() + trimmed.size();
    double number = 0.0;
    const auto result = std::from_chars(begin, end, number);
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return number;
}

bool textEqualsNumber(const std::string& text, double number)
{
    const std::optional<double> held = numberIn(text);
    return held && *held == number;
}

} // namespace

bool VariantsEqual(const FieldVariant& left, const FieldVariant& right)
{
    const Comparable a = comparableOf(left);
    const Comparable b = comparableOf(right);
    using Kind = Comparable::Kind;
    // An empty value equals only another empty value or the empty text. So "" equals nothing, but
    // "" never equals 0.0.
    if (a.kind == Kind::Nothing || b.kind == Kind::Nothing) {
        const Comparable& other = a.kind == Kind::Nothing ? b : a;
        return other.kind == Kind::Nothing || (other.kind == Kind::Text && other.text.empty());
    }
    if (a.kind == Kind::Text && b.kind == Kind::Text)
        return a.text == b.text;
    if (a.kind == Kind::Number && b.kind == Kind::Number)
        return a.number == b.number;
    return a.kind == Kind::Text ? textEqualsNumber(a.text, b.number) : textEqualsNumber(b.text, a.number);
}

} // namespace tevra::storage
