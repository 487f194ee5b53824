// Locale-free number conversions of dBASE field text. Field reads and
// writes are the engine's most frequent operations, so both work on the
// field's bytes and small buffers on the stack, without heap strings.
#include "engine/tables/dbf_convert.h"

#include "engine/tables/fp_guard.h"

#include <array>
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
            wideRoom_ = room;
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
    char* data() { return data_; }
    size_t room() const { return wide_ ? wideRoom_ : local_.size(); }
    size_t size() const { return size_; }
    std::string_view view() const { return {data_, size_}; }

private:
    std::array<char, 640> local_;
    std::unique_ptr<char[]> wide_;
    size_t wideRoom_ = 0;
    char* data_ = local_.data();
    size_t size_ = 0;
};

// The characters a field of `width` has (a negative width has none).
size_t roomOf(int width)
{
    return width > 0 ? static_cast<size_t>(width) : 0;
}

// `text` right-justified in `width` characters at `out`, or `width`
// asterisks when it does not fit.
void fitInto(char* out, std::string_view text, int width)
{
    const auto room = roomOf(width);
    if (text.size() > room) {
        std::memset(out, '*', room);
        return;
    }
    std::memset(out, ' ', room - text.size());
    std::memcpy(out + room - text.size(), text.data(), text.size());
}

// Room for any float in fixed notation besides its decimals: sign, 39
// integer digits, the point.
constexpr size_t kFloatIntegerRoom = 48;

// Fixed notation with `decimals` places in `scratch`; a minus sign on a
// number that shows only zeros is dropped ("-0.00" -> "0.00"). The text
// lies at `first`, `length` characters (none when it did not fit).
struct FixedText {
    char* first = nullptr;
    size_t length = 0;
};

FixedText fixedText(TextBuffer& scratch, double value, int decimals)
{
    char* first = scratch.data();
    const auto [end, error] = std::to_chars(first, first + scratch.room(), value, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return {first, 0};
    FixedText text{first, static_cast<size_t>(end - first)};
    if (text.first[0] == '-' &&
        std::string_view(text.first, text.length).find_first_of("123456789") == std::string_view::npos) {
        ++text.first;
        --text.length;
    }
    return text;
}

constexpr std::array<uint64_t, 10> kPowersOfTen = {1,      10,      100,      1000,      10000,
                                                   100000, 1000000, 10000000, 100000000, 1000000000};

// The value times 10^decimals rounded to an integer as to_chars rounds the
// last place: the float's exact binary value, ties to even. Integer
// arithmetic, for up to 9 decimals and results below 2^64; empty otherwise.
std::optional<uint64_t> scaledToInteger(float value, int decimals)
{
    if (decimals < 0 || decimals >= static_cast<int>(kPowersOfTen.size()))
        return std::nullopt;
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = static_cast<int>((bits >> 23) & 0xFF);
    uint64_t mantissa = bits & 0x7FFFFF;
    int exponent = -149; // value = mantissa * 2^exponent
    if (biased != 0) {
        mantissa |= 0x800000;
        exponent = biased - 150;
    }
    const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * kPowersOfTen[decimals]; // < 2^54
    if (exponent >= 0) {
        if (exponent > 64 || (scaled << exponent) >> 64 != 0)
            return std::nullopt;
        return static_cast<uint64_t>(scaled << exponent);
    }
    const int shift = -exponent;
    if (shift >= 64)
        return 0; // below half of the last place
    const auto wide = static_cast<uint64_t>(scaled);
    uint64_t whole = wide >> shift;
    const uint64_t rest = wide & ((uint64_t{1} << shift) - 1);
    const uint64_t half = uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (whole & 1) != 0))
        ++whole;
    return whole;
}

// Fixed notation of a float the way to_chars writes it with `decimals`
// places, but from the integer above: "-ddd.ddd", "0.00d". Empty when the
// integer way does not apply.
std::optional<FixedText> exactFixedText(TextBuffer& scratch, float value, int decimals)
{
    const std::optional<uint64_t> scaled = scaledToInteger(value, decimals);
    if (!scaled)
        return std::nullopt;
    std::array<char, 24> digits;
    const auto count =
        static_cast<size_t>(std::to_chars(digits.data(), digits.data() + digits.size(), *scaled).ptr - digits.data());
    const auto places = static_cast<size_t>(decimals);
    char* first = scratch.data();
    size_t length = 0;
    // A number that shows only zeros carries no sign.
    if (std::signbit(value) && *scaled != 0)
        first[length++] = '-';
    if (places == 0) {
        std::memcpy(first + length, digits.data(), count);
        return FixedText{first, length + count};
    }
    if (count <= places) {
        first[length++] = '0';
        first[length++] = '.';
        std::memset(first + length, '0', places - count);
        length += places - count;
        std::memcpy(first + length, digits.data(), count);
        return FixedText{first, length + count};
    }
    std::memcpy(first + length, digits.data(), count - places);
    length += count - places;
    first[length++] = '.';
    std::memcpy(first + length, digits.data() + count - places, places);
    return FixedText{first, length + places};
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

} // namespace

std::optional<int32_t> parseIntegerField(std::string_view text)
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

// The digits of a short decimal number as an integer. When that integer
// and the power of ten of its fraction are both exact floats, one division
// gives the correctly rounded float of the decimal number, the same float
// from_chars gives, without the general conversion.
class ShortDecimal {
public:
    void add(char digit)
    {
        if (digits_ < kMaxDigits)
            digits_ = digits_ * 10 + static_cast<uint32_t>(digit - '0');
        else
            tooLong_ = true;
    }
    std::optional<float> exactFloat(size_t fractionCount, bool negative) const
    {
        if (tooLong_ || digits_ > kMaxExactInteger || fractionCount >= kExactPowersOfTen.size())
            return std::nullopt;
        const float magnitude = static_cast<float>(digits_) / kExactPowersOfTen[fractionCount];
        return negative ? -magnitude : magnitude;
    }

private:
    // Every integer up to 2^24 is a float; 10^0 ... 10^10 are floats.
    static constexpr uint32_t kMaxExactInteger = uint32_t{1} << 24;
    static constexpr uint32_t kMaxDigits = 100'000'000; // no overflow of one more digit
    static constexpr std::array<float, 11> kExactPowersOfTen = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                                1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    uint32_t digits_ = 0;
    bool tooLong_ = false;
};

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
    size_t at = number[0] == '-' ? 1 : 0;
    const size_t integerStart = at;
    ShortDecimal decimal;
    while (at < number.size() && isDigit(number[at]))
        decimal.add(number[at++]);
    if (at == integerStart)
        return false;
    size_t fractionCount = 0;
    if (at == number.size()) {
        if (decimals > 0)
            return false; // an implied fraction
    } else {
        if (number[at] != '.')
            return false;
        const size_t fractionStart = ++at;
        while (at < number.size() && isDigit(number[at]))
            decimal.add(number[at++]);
        if (at == fractionStart || at != number.size())
            return false;
        fractionCount = at - fractionStart;
    }
    const bool negative = number[0] == '-';
    value = decimal.exactFloat(fractionCount, negative);
    if (!value)
        value = floatOf(number, negative, false);
    return true;
}

} // namespace

std::optional<float> parseFixedField(std::string_view text, int decimals)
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

void formatIntegerFieldInto(char* out, int64_t value, int width)
{
    std::array<char, 24> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    fitInto(out, std::string_view(digits.data(), static_cast<size_t>(end - digits.data())), width);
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

std::string formatIntegerAsFixed(int64_t value, int width, int decimals)
{
    return formatted(width, [&](char* out) { formatIntegerAsFixedInto(out, value, width, decimals); });
}

namespace {

// The usual result: the value rounded to `decimals` places (the integer of
// `scaledToInteger`) fits the field. Its text is written straight into the
// field from the right, digit by digit, as exactFixedText and fitInto would
// write it; false (nothing written) when it does not fit, which the general
// way handles.
bool writeScaledRightJustified(char* out, int width, uint64_t scaled, int decimals, bool negative)
{
    // The decimal digits, two at a time from the right.
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    std::array<char, 24> digits;
    char* const end = digits.data() + digits.size();
    char* first = end;
    while (scaled >= 100) {
        const auto pair = static_cast<size_t>(scaled % 100) * 2;
        scaled /= 100;
        *--first = kPairs[pair + 1];
        *--first = kPairs[pair];
    }
    if (scaled >= 10) {
        *--first = kPairs[scaled * 2 + 1];
        *--first = kPairs[scaled * 2];
    } else {
        *--first = static_cast<char>('0' + scaled);
    }
    const int digitCount = static_cast<int>(end - first);
    const int integerDigits = digitCount > decimals ? digitCount - decimals : 1;
    const int length = (negative ? 1 : 0) + integerDigits + (decimals > 0 ? 1 + decimals : 0);
    if (length > width)
        return false;
    // From the right: the fraction (zeros in front of short digits), the
    // point, the integer digits (a zero when there are none), the sign, blanks.
    char* at = out + width;
    const char* digit = end;
    for (int k = 0; k < decimals; ++k)
        *--at = digit != first ? *--digit : '0';
    if (decimals > 0)
        *--at = '.';
    if (digit == first)
        *--at = '0';
    while (digit != first)
        *--at = *--digit;
    if (negative)
        *--at = '-';
    while (at != out)
        *--at = ' ';
    return true;
}

} // namespace

void formatFixedFieldInto(char* out, float value, int width, int decimals)
{
    if (!std::isfinite(value)) {
        std::memset(out, '*', roomOf(width));
        return;
    }
    if (const std::optional<uint64_t> scaled = scaledToInteger(value, decimals)) {
        // A number that shows only zeros carries no sign.
        if (writeScaledRightJustified(out, width, *scaled, decimals, std::signbit(value) && *scaled != 0))
            return;
    }
    TextBuffer scratch(kFloatIntegerRoom + fractionRoomOf(decimals));
    const std::optional<FixedText> exact = exactFixedText(scratch, value, decimals);
    FixedText text = exact ? *exact : fixedText(scratch, static_cast<double>(value), decimals);
    // The zero before the decimal point is optional when the width is tight.
    if (text.length > roomOf(width) && decimals > 0) {
        const size_t zero = text.first[0] == '-' ? 1 : 0;
        if (text.length >= zero + 2 && text.first[zero] == '0' && text.first[zero + 1] == '.') {
            if (zero == 1)
                text.first[1] = '-';
            ++text.first;
            --text.length;
        }
    }
    fitInto(out, std::string_view(text.first, text.length), width);
}

std::string formatFixedField(float value, int width, int decimals)
{
    return formatted(width, [&](char* out) { formatFixedFieldInto(out, value, width, decimals); });
}

void formatTruncatedFieldInto(char* out, float value, int width)
{
    if (!std::isfinite(value)) {
        std::memset(out, '*', roomOf(width));
        return;
    }
    TextBuffer scratch(kFloatIntegerRoom);
    const FixedText text = fixedText(scratch, std::trunc(static_cast<double>(value)), 0);
    fitInto(out, std::string_view(text.first, text.length), width);
}

std::string formatTruncatedField(float value, int width)
{
    return formatted(width, [&](char* out) { formatTruncatedFieldInto(out, value, width); });
}

} // namespace netcalc
