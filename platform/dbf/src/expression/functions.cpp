// The built-in functions of expressions: their argument checks, result
// types and lengths, and their evaluation.
#include "node.h"

#include "tevra/dbf/field_value.h"
#include "platform/bytes/AsciiCase.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tevra::dbf::expr {
namespace {

struct Signature {
    std::string arg_types; // one letter per argument: C N L D, or '*' for any
    int optional = 0;      // how many trailing arguments may be left out
};

const std::map<std::string, Signature>& signatures()
{
    static const std::map<std::string, Signature> table = {
        {"STR", {"NNN", 2}}, {"IIF", {"L**", 0}},   {"DELETED", {"", 0}},   {"TRIM", {"C", 0}},   {"RTRIM", {"C", 0}},
        {"LTRIM", {"C", 0}}, {"ALLTRIM", {"C", 0}}, {"SUBSTR", {"CNN", 1}}, {"LEFT", {"CN", 0}},  {"RIGHT", {"CN", 0}},
        {"UPPER", {"C", 0}}, {"LOWER", {"C", 0}},   {"VAL", {"C", 0}},      {"RECNO", {"", 0}},   {"SPACE", {"N", 0}},
        {"LEN", {"C", 0}},   {"ABS", {"N", 0}},     {"INT", {"N", 0}},      {"ROUND", {"NN", 0}}, {"DTOS", {"D", 0}},
    };
    return table;
}

// The value of a constant numeric argument, or `fallback` when it is not a literal.
int constant_int(const Node& node, std::size_t i, int fallback)
{
    if (i >= node.args.size())
        return fallback;
    const Node& arg = *node.args[i];
    if (arg.kind == NodeKind::Literal && arg.type == 'N')
        return static_cast<int>(arg.literal.number);
    return fallback;
}

std::string trim_right(const std::string& s)
{
    std::size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

std::string trim_left(const std::string& s)
{
    std::size_t start = s.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : s.substr(start);
}

int clamp_count(double n)
{
    if (!(n > 0))
        return 0;
    return n > 65535 ? 65535 : static_cast<int>(n);
}

} // namespace

bool type_function(Node& node, std::string& reason)
{
    auto it = signatures().find(node.function);
    if (it == signatures().end()) {
        reason = "unknown function " + node.function;
        return false;
    }
    const Signature& sig = it->second;
    std::size_t most = sig.arg_types.size();
    std::size_t least = most - static_cast<std::size_t>(sig.optional);
    if (node.args.size() < least || node.args.size() > most) {
        reason = "wrong number of arguments to " + node.function;
        return false;
    }
    for (std::size_t i = 0; i < node.args.size(); ++i) {
        char wanted = sig.arg_types[i];
        if (wanted != '*' && node.args[i]->type != wanted) {
            reason = "wrong argument type to " + node.function;
            return false;
        }
    }
    const std::string& f = node.function;
    const Node* first = node.args.empty() ? nullptr : node.args[0].get();
    node.decimals = 0;
    if (f == "STR") {
        node.type = 'C';
        node.length = std::clamp(constant_int(node, 1, 10), 1, 255);
    } else if (f == "IIF") {
        if (node.args[1]->type != node.args[2]->type) {
            reason = "IIF branches differ in type";
            return false;
        }
        node.type = node.args[1]->type;
        node.length = std::max(node.args[1]->length, node.args[2]->length);
        node.decimals = std::max(node.args[1]->decimals, node.args[2]->decimals);
    } else if (f == "DELETED") {
        node.type = 'L';
        node.length = 1;
    } else if (f == "TRIM" || f == "RTRIM" || f == "LTRIM" || f == "ALLTRIM" || f == "UPPER" || f == "LOWER") {
        node.type = 'C';
        node.length = first->length;
    } else if (f == "SUBSTR") {
        node.type = 'C';
        int start = constant_int(node, 1, 1);
        int rest = std::max(0, first->length - std::max(start, 1) + 1);
        node.length = node.args.size() > 2 ? std::clamp(constant_int(node, 2, rest), 0, rest) : rest;
    } else if (f == "LEFT" || f == "RIGHT") {
        node.type = 'C';
        node.length = std::clamp(constant_int(node, 1, first->length), 0, first->length);
    } else if (f == "SPACE") {
        node.type = 'C';
        node.length = std::clamp(constant_int(node, 0, 0), 0, 255);
    } else if (f == "VAL") {
        node.type = 'N';
        node.length = 20;
        node.decimals = 2;
    } else if (f == "RECNO" || f == "LEN") {
        node.type = 'N';
        node.length = 10;
    } else if (f == "ABS") {
        node.type = 'N';
        node.length = first->length;
        node.decimals = first->decimals;
    } else if (f == "INT") {
        node.type = 'N';
        node.length = first->length;
    } else if (f == "ROUND") {
        node.type = 'N';
        node.length = first->length;
        node.decimals = std::max(0, constant_int(node, 1, first->decimals));
    } else if (f == "DTOS") {
        node.type = 'C';
        node.length = 8;
    }
    return true;
}

Value call_function(const Node& node, const std::vector<Value>& args, const Record& record)
{
    const std::string& f = node.function;
    Value out;
    out.type = node.type;
    if (f == "STR") {
        int width = args.size() > 1 ? static_cast<int>(args[1].number) : 10;
        int decimals = args.size() > 2 ? static_cast<int>(args[2].number) : 0;
        width = std::clamp(width, 1, 255);
        decimals = std::clamp(decimals, 0, std::max(0, width - 2));
        out.text = format_number(args[0].number, width, decimals);
    } else if (f == "IIF") {
        out = args[0].logical ? args[1] : args[2];
        if (out.type == 'C')
            out.text.resize(static_cast<std::size_t>(node.length), ' ');
    } else if (f == "DELETED") {
        out.logical = record.deleted();
    } else if (f == "TRIM" || f == "RTRIM") {
        out.text = trim_right(args[0].text);
    } else if (f == "LTRIM") {
        out.text = trim_left(args[0].text);
    } else if (f == "ALLTRIM") {
        out.text = trim_left(trim_right(args[0].text));
    } else if (f == "SUBSTR") {
        const std::string& s = args[0].text;
        double start = args[1].number;
        std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
        std::size_t count = args.size() > 2 ? static_cast<std::size_t>(clamp_count(args[2].number)) : std::string::npos;
        out.text = from < s.size() ? s.substr(from, count) : std::string();
    } else if (f == "LEFT") {
        out.text = args[0].text.substr(0, static_cast<std::size_t>(clamp_count(args[1].number)));
    } else if (f == "RIGHT") {
        const std::string& s = args[0].text;
        std::size_t n = std::min(s.size(), static_cast<std::size_t>(clamp_count(args[1].number)));
        out.text = s.substr(s.size() - n);
    } else if (f == "UPPER" || f == "LOWER") {
        // ASCII letters only: Cyrillic keys keep their case, as the stored indexes expect.
        out.text = f == "UPPER" ? asciiToUpper(args[0].text) : asciiToLower(args[0].text);
    } else if (f == "VAL") {
        // VAL reads the leading number and ignores what follows it.
        std::string s = trim_left(args[0].text);
        std::size_t end = 0;
        if (end < s.size() && (s[end] == '-' || s[end] == '+'))
            ++end;
        while (end < s.size() && ((s[end] >= '0' && s[end] <= '9') || s[end] == '.'))
            ++end;
        out.number = parse_number(s.substr(0, end)).value_or(0.0);
    } else if (f == "RECNO") {
        out.number = static_cast<double>(record.record_number());
    } else if (f == "SPACE") {
        out.text = std::string(static_cast<std::size_t>(clamp_count(args[0].number)), ' ');
    } else if (f == "LEN") {
        out.number = static_cast<double>(args[0].text.size());
    } else if (f == "ABS") {
        out.number = std::fabs(args[0].number);
    } else if (f == "INT") {
        out.number = std::trunc(args[0].number);
    } else if (f == "ROUND") {
        double scale = std::pow(10.0, args[1].number);
        out.number = std::nearbyint(args[0].number * scale) / scale;
    } else if (f == "DTOS") {
        out.text = args[0].text;
        out.text.resize(8, ' ');
    }
    return out;
}

} // namespace tevra::dbf::expr
