// Typed INI values, parsed without the process locale.
#include "platform/ini/IniValues.h"

#include "platform/bytes/NumberText.h"

#include <charconv>
#include <limits>

namespace tevra {

bool parseIniInteger(std::string_view text, int32_t& value)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) {
        return false;
    }
    // Unsigned, so that from_chars itself accepts no second sign.
    uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (error != std::errc() || end != text.data() + text.size() || magnitude > (uint64_t{1} << 31)) {
        return false;
    }
    const int64_t signedValue = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    if (signedValue < std::numeric_limits<int32_t>::min() || signedValue > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    value = static_cast<int32_t>(signedValue);
    return true;
}

bool parseIniFloat(std::string_view text, double& value)
{
    return parseDecimalNumber(text, DecimalSeparator::DotOrComma, value);
}

std::string readIniString(const IniDocument& ini, std::string_view section, std::string_view key,
                          std::string_view fallback)
{
    return ini.value(section, key).value_or(std::string(fallback));
}

std::string readIniPath(const IniDocument& ini, std::string_view section, std::string_view key,
                        std::string_view fallback)
{
    return ini.pathValue(section, key).value_or(std::string(fallback));
}

int32_t readIniInteger(const IniDocument& ini, std::string_view section, std::string_view key, int32_t fallback)
{
    int32_t value = 0;
    const auto text = ini.value(section, key);
    return text && parseIniInteger(*text, value) ? value : fallback;
}

bool readIniBool(const IniDocument& ini, std::string_view section, std::string_view key, bool fallback)
{
    return readIniInteger(ini, section, key, fallback ? 1 : 0) != 0;
}

double readIniFloat(const IniDocument& ini, std::string_view section, std::string_view key, double fallback)
{
    double value = 0;
    const auto text = ini.value(section, key);
    return text && parseIniFloat(*text, value) ? value : fallback;
}

void writeIniInteger(IniDocument& ini, std::string_view section, std::string_view key, int32_t value)
{
    ini.setValue(section, key, std::to_string(value));
}

void writeIniBool(IniDocument& ini, std::string_view section, std::string_view key, bool value)
{
    ini.setValue(section, key, value ? "1" : "0");
}

void writeIniFloat(IniDocument& ini, std::string_view section, std::string_view key, double value)
{
    ini.setValue(section, key, formatNumber(value));
}

} // namespace tevra
