// Locale-free number conversions of dBASE field text. Field reads and
// writes are the engine's most frequent operations, so both work on the
// field's bytes and small buffers on the stack, without heap strings.
#include "engine/tables/dbf_convert.h"

#include "engine/tables/fp_guard.h"
#include "tevra/dbf/field_codec.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <system_error>

namespace netcalc {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isSign(char c)
{
    return c == '+' || c == '-';
}

// The characters of a field text other than blanks, one at a time: a field
// reads as if its blanks were not there.
class NonBlankCursor {
public:
    explicit NonBlankCursor(std::string_view text) : text_(text) { skipBlanks(); }
    bool done() const { return at_ == text_.size(); }
    char peek() const { return text_[at_]; }
    char take()
    {
        const char c = text_[at_++];
        skipBlanks();
        return c;
    }

private:
    void skipBlanks()
    {
        while (at_ < text_.size() && text_[at_] == ' ')
            ++at_;
    }
    std::string_view text_;
    size_t at_ = 0;
};

// A text built up in a buffer on the stack, or on the heap when a caller
// asks for more room than any field has (widths and decimals of a table are
// single header bytes).
class TextBuffer {
public:
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;
    explicit TextBuffer(size_t room)
    {
        if (room > local_.size()) {
            wide_ = std::make_unique_for_overwrite<char[]>(room);
            data_ = wide_.get();
        }
    }
    void push(char c) { data_[size_++] = c; }
    void append(std::string_view text)
    {
        std::memcpy(data_ + size_, text.data(), text.size());
        size_ += text.size();
    }
    void appendRepeated(char c, size_t count)
    {
        std::memset(data_ + size_, c, count);
        size_ += count;
    }
    size_t size() const { return size_; }
    std::string_view view() const { return {data_, size_}; }

private:
    std::array<char, 640> local_;
    std::unique_ptr<char[]> wide_;
    char* data_ = local_.data();
    size_t size_ = 0;
};

// The characters a field of `width` has (a negative width has none).
size_t roomOf(int width)
{
    return width > 0 ? static_cast<size_t>(width) : 0;
}

size_t fractionRoomOf(int decimals)
{
    return decimals > 0 ? static_cast<size_t>(decimals) : 0;
}

std::string formatted(int width, auto formatInto)
{
    std::string text(static_cast<size_t>(width), ' ');
    formatInto(text.data());
    return text;
}

// Every integer field text: blanks anywhere, a sign, digits up to the range
// of a 32-bit integer.
std::optional<int32_t> parseIntegerText(std::string_view text)
{
    NonBlankCursor cursor(text);
    if (cursor.done())
        return 0;
    bool negative = false;
    if (isSign(cursor.peek()))
        negative = cursor.take() == '-';
    if (cursor.done())
        return std::nullopt;
    int64_t value = 0;
    while (!cursor.done()) {
        const char c = cursor.take();
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > int64_t{INT32_MAX} + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

} // namespace

std::optional<int32_t> parseIntegerField(std::string_view text)
{
    // The usual text in one pass: blanks, an optional minus, one to nine
    // digits (too few to overflow), blanks. Any other text (a plus sign,
    // blanks between digits, more digits) is read the general way.
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at != end && *at == ' ')
        ++at;
    const bool minus = at != end && *at == '-';
    if (minus)
        ++at;
    const char* const digits = at;
    int32_t value = 0;
    while (at != end && at - digits < 9 && isDigit(*at))
        value = value * 10 + (*at++ - '0');
    const bool someDigits = at != digits;
    while (at != end && *at == ' ')
        ++at;
    if (someDigits && at == end)
        return minus ? -value : value;
    return parseIntegerText(text);
}

namespace {

// The float of a number text in from_chars' form, with the traps paused
// (a text too large for a float raises overflow); a value too small for a
// float reads as zero, one too large is no number.
std::optional<float> floatOf(std::string_view number, bool negative, bool negativeExponent)
{
    float value = 0.0f;
    std::errc status;
    {
        FloatingPointTrapsPaused paused;
        status = std::from_chars(number.data(), number.data() + number.size(), value).ec;
    }
    if (status == std::errc::result_out_of_range) {
        if (negativeExponent)
            return negative ? -0.0f : 0.0f;
        return std::nullopt;
    }
    if (status != std::errc())
        return std::nullopt;
    return value;
}

// The usual field text: blanks around [-]digits[.digits], with the point
// written when the field has decimals. from_chars reads it as it stands and
// gives the float of the same decimal number as the normal form would; false
// for any other text, which takes the general way.
bool readPlainNumber(std::string_view text, int decimals, std::optional<float>& value)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    const std::string_view number = text.substr(first, text.find_last_not_of(' ') - first + 1);
    const std::optional<tevra::dbf::PlainDecimal> plain = tevra::dbf::scan_plain_decimal(number);
    if (!plain || (!plain->has_point && decimals > 0)) // no number of this form, or an implied fraction
        return false;
    value = tevra::dbf::exact_plain_value<float>(*plain);
    if (!value)
        value = floatOf(number, plain->negative, false);
    return true;
}

// The first byte from `at` on that is no blank, or `end`; eight bytes at a
// time, since most of the fields a run reads are blank (inputs left empty).
const char* skipBlanks(const char* at, const char* end)
{
    constexpr uint64_t kEightBlanks = 0x2020202020202020u;
    uint64_t eight = 0;
    while (end - at >= 8) {
        std::memcpy(&eight, at, 8);
        if (eight != kEightBlanks) {
            // The first byte that differs from a blank: the lowest set bit of
            // the difference in the little-endian load, found at once instead
            // of byte by byte (a number is right-justified behind blanks).
            if constexpr (std::endian::native == std::endian::little)
                return at + std::countr_zero(eight ^ kEightBlanks) / 8;
            break;
        }
        at += 8;
    }
    while (at != end && *at == ' ')
        ++at;
    return at;
}

// The commonest field texts of all, read in one pass over their bytes: a
// blank field (zero, as the general way reads it), and blanks,
// [-]digits[.digits], blanks, with the point written when the field has
// decimals, and a value `exact_plain_value` reads exactly. The same text,
// the same digits and the same division as `readPlainNumber`; false for any
// other text, which goes there.
bool readUsualNumber(std::string_view text, int decimals, float& value)
{
    const char* at = text.data();
    const char* const end = at + text.size();
    const auto digitAt = [&end](const char* p) { return p != end && static_cast<unsigned char>(*p - '0') < 10; };
    at = skipBlanks(at, end);
    if (at == end) {
        value = 0.0f; // a blank field reads as zero
        return true;
    }
    tevra::dbf::PlainDecimal plain;
    if (at != end && *at == '-') {
        plain.negative = true;
        ++at;
    }
    const char* const integerStart = at;
    for (; digitAt(at); ++at)
        plain.digits = plain.digits * 10 + static_cast<uint64_t>(*at - '0');
    size_t digitCount = static_cast<size_t>(at - integerStart);
    if (digitCount == 0)
        return false;
    if (at != end && *at == '.') {
        const char* const fractionStart = ++at;
        for (; digitAt(at); ++at)
            plain.digits = plain.digits * 10 + static_cast<uint64_t>(*at - '0');
        plain.has_point = true;
        plain.fraction_digits = static_cast<size_t>(at - fractionStart);
        if (plain.fraction_digits == 0)
            return false;
        digitCount += plain.fraction_digits;
    } else if (decimals > 0) {
        return false; // an implied fraction
    }
    if (skipBlanks(at, end) != end)
        return false;
    plain.too_many_digits = digitCount > 19; // as scan_plain_decimal marks them
    const std::optional<float> exact = tevra::dbf::exact_plain_value<float>(plain);
    if (!exact)
        return false;
    value = *exact;
    return true;
}

// Every other field text: the plain number read by from_chars, the implied
// decimal point, blanks inside, exponents. Out of line, so that its stack
// buffers are no cost to the usual texts.
[[gnu::noinline]] std::optional<float> parseUnusualFixedField(std::string_view text, int decimals)
{
    if (std::optional<float> value; readPlainNumber(text, decimals, value))
        return value;
    NonBlankCursor cursor(text);
    if (cursor.done())
        return 0.0f;
    bool negative = false;
    if (isSign(cursor.peek()))
        negative = cursor.take() == '-';
    // Mantissa: digits with at most one decimal point; the integer digits
    // and then the fraction digits, kept without the point.
    const size_t fractionRoom = fractionRoomOf(decimals);
    TextBuffer digits(text.size() + fractionRoom + 1);
    digits.appendRepeated('0', fractionRoom); // room to pad an implied fraction on the left
    size_t integerCount = 0;
    bool hasPoint = false;
    while (!cursor.done() && (isDigit(cursor.peek()) || cursor.peek() == '.')) {
        const char c = cursor.take();
        if (c == '.') {
            if (hasPoint)
                return std::nullopt;
            hasPoint = true;
        } else {
            digits.push(c);
            if (!hasPoint)
                ++integerCount;
        }
    }
    if (digits.size() == fractionRoom)
        return std::nullopt;
    // Exponent: a letter E or D with an optional sign, or a sign alone; up to four digits.
    bool negativeExponent = false;
    std::array<char, 4> exponentDigits{};
    size_t exponentCount = 0;
    if (!cursor.done()) {
        const char c = cursor.peek();
        if (c == 'E' || c == 'e' || c == 'D' || c == 'd')
            cursor.take();
        else if (!isSign(c))
            return std::nullopt;
        if (!cursor.done() && isSign(cursor.peek()))
            negativeExponent = cursor.take() == '-';
        if (cursor.done())
            return std::nullopt;
        while (!cursor.done()) {
            const char d = cursor.take();
            if (!isDigit(d) || exponentCount == exponentDigits.size())
                return std::nullopt;
            exponentDigits[exponentCount++] = d;
        }
    }
    // Without a decimal point the last `decimals` digits are the fraction
    // (zeros in front when there are fewer digits).
    const std::string_view all = digits.view();
    std::string_view integerDigits = all.substr(fractionRoom, integerCount);
    std::string_view fractionDigits = all.substr(fractionRoom + integerCount);
    if (!hasPoint && decimals > 0) {
        const size_t end = fractionRoom + integerCount;
        const size_t integerLength = integerCount > fractionRoom ? integerCount - fractionRoom : 0;
        integerDigits = all.substr(fractionRoom, integerLength);
        fractionDigits = all.substr(end - fractionRoom, fractionRoom);
    }
    // The normal form from_chars reads: [-]integer.fraction e[-]exponent.
    TextBuffer normal(integerDigits.size() + fractionDigits.size() + 12);
    if (negative)
        normal.push('-');
    normal.append(integerDigits.empty() ? std::string_view("0") : integerDigits);
    normal.push('.');
    normal.append(fractionDigits.empty() ? std::string_view("0") : fractionDigits);
    normal.push('e');
    if (negativeExponent)
        normal.push('-');
    normal.append(exponentCount > 0 ? std::string_view(exponentDigits.data(), exponentCount) : std::string_view("0"));
    return floatOf(normal.view(), negative, negativeExponent);
}

// The number texts read last, with their values. A table set repeats its
// texts many times over (the same default in every record, one pipe size
// for many sections), and reading a text is a pure function of its bytes
// and the decimals, so a text met again takes the value it gave before
// instead of being read anew. Texts of up to 16 bytes are kept, in 512
// places chosen by a hash of the text; a text that is no number is not kept.
class RecentNumbers {
public:
    static constexpr size_t kLongestText = 16;

    // The text as a key: its length and decimals, and two words that hold
    // all of its bytes (overlapping loads of its first and last bytes).
    struct Key {
        uint64_t head = 0, tail = 0;
        uint32_t length = 0;
        int32_t decimals = 0;
        bool operator==(const Key&) const = default;
    };
    static Key keyOf(std::string_view text, int decimals)
    {
        Key key;
        key.length = static_cast<uint32_t>(text.size());
        key.decimals = decimals;
        const char* at = text.data();
        const size_t n = text.size();
        if (n >= 8) {
            std::memcpy(&key.head, at, 8);
            std::memcpy(&key.tail, at + n - 8, 8);
        } else if (n >= 4) {
            uint32_t first = 0, last = 0;
            std::memcpy(&first, at, 4);
            std::memcpy(&last, at + n - 4, 4);
            key.head = first;
            key.tail = last;
        } else if (n > 0) {
            key.head = static_cast<unsigned char>(at[0]) |
                       static_cast<unsigned>(static_cast<unsigned char>(at[n / 2])) << 8 |
                       static_cast<unsigned>(static_cast<unsigned char>(at[n - 1])) << 16;
        }
        return key;
    }

    const float* find(const Key& key) const
    {
        const Entry& entry = entries_[placeOf(key)];
        return entry.kept && entry.key == key ? &entry.value : nullptr;
    }
    void keep(const Key& key, float value) { entries_[placeOf(key)] = {true, key, value}; }

private:
    struct Entry {
        bool kept = false;
        Key key;
        float value = 0;
    };
    static size_t placeOf(const Key& key)
    {
        const uint64_t mixed = (key.head ^ (key.tail * 0x9E3779B97F4A7C15u) ^ (uint64_t{key.length} << 32) ^
                                static_cast<uint32_t>(key.decimals)) *
                               0x9E3779B97F4A7C15u;
        return static_cast<size_t>(mixed >> (64 - 9));
    }
    std::array<Entry, 512> entries_{};
};

thread_local RecentNumbers recentNumbers;

std::optional<float> readFixedField(std::string_view text, int decimals)
{
    if (float value = 0.0f; readUsualNumber(text, decimals, value))
        return value;
    return parseUnusualFixedField(text, decimals);
}

} // namespace

std::optional<float> parseFixedField(std::string_view text, int decimals)
{
    if (text.size() > RecentNumbers::kLongestText)
        return readFixedField(text, decimals);
    const RecentNumbers::Key key = RecentNumbers::keyOf(text, decimals);
    if (const float* kept = recentNumbers.find(key))
        return *kept;
    const std::optional<float> value = readFixedField(text, decimals);
    if (value)
        recentNumbers.keep(key, *value);
    return value;
}

void formatIntegerFieldInto(char* out, int64_t value, int width)
{
    tevra::dbf::write_integer_number(out, value, width);
}

std::string formatIntegerField(int64_t value, int width)
{
    return formatted(width, [&](char* out) { formatIntegerFieldInto(out, value, width); });
}

void formatIntegerAsFixedInto(char* out, int64_t value, int width, int decimals)
{
    std::array<char, 24> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    const auto count = static_cast<size_t>(end - digits.data());
    const size_t fraction = fractionRoomOf(decimals);
    const size_t length = count + (fraction > 0 ? 1 + fraction : 0);
    const auto room = roomOf(width);
    if (length > room) {
        std::memset(out, '*', room);
        return;
    }
    char* at = out + room - length;
    std::memset(out, ' ', room - length);
    std::memcpy(at, digits.data(), count);
    if (fraction > 0) {
        at[count] = '.';
        std::memset(at + count + 1, '0', fraction);
    }
}

void formatFixedFieldInto(char* out, float value, int width, int decimals)
{
    tevra::dbf::write_fixed_number(out, value, width, decimals);
}

void formatTruncatedFieldInto(char* out, float value, int width)
{
    // Truncated first, so the value is whole and is written without decimals.
    tevra::dbf::write_fixed_number(out, std::trunc(static_cast<double>(value)), width, 0);
}

} // namespace netcalc
