// The built-in functions of expressions: their argument checks, result
// types and lengths, and their evaluation.
#include "node.h"

#include "tevra/dbf/field_value.h"
#include "platform/bytes/AsciiCase.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace tevra::dbf::expr {
namespace {

// One table row per built-in function. Name lookup compares whole names exactly.
struct Signature {
    std::string_view name;
    FunctionId id;
    std::string_view arg_types; // one letter per argument: C N L D, or '*' for any
    // For example, STR with "NNN" and 2 optional arguments accepts one to three arguments.
    int optional = 0;           // how many trailing arguments may be left out
};

// The argument letters are checked by type_function before any evaluation. IIF accepts any branch
// types, and type_function then requires the two branches to match.
constexpr Signature kSignatures[] = {
    {"STR", FunctionId::Str, "NNN", 2},       {"IIF", FunctionId::Iif, "L**", 0},
    {"DELETED", FunctionId::Deleted, "", 0},  {"TRIM", FunctionId::Trim, "C", 0},
    {"RTRIM", FunctionId::Rtrim, "C", 0},     {"LTRIM", FunctionId::Ltrim, "C", 0},
    {"ALLTRIM", FunctionId::Alltrim, "C", 0}, {"SUBSTR", FunctionId::Substr, "CNN", 1},
    {"LEFT", FunctionId::Left, "CN", 0},      {"RIGHT", FunctionId::Right, "CN", 0},
    {"UPPER", FunctionId::Upper, "C", 0},     {"LOWER", FunctionId::Lower, "C", 0},
    {"VAL", FunctionId::Val, "C", 0},         {"RECNO", FunctionId::Recno, "", 0},
    {"SPACE", FunctionId::Space, "N", 0},     {"LEN", FunctionId::Len, "C", 0},
    {"ABS", FunctionId::Abs, "N", 0},         {"INT", FunctionId::Int, "N", 0},
    {"ROUND", FunctionId::Round, "NN", 0},    {"DTOS", FunctionId::Dtos, "D", 0},
};

// The signature of the function named `name` (upper case), or nullptr.
const Signature* signature_of(std::string_view name)
{
    for (const Signature& signature : kSignatures)
        if (signature.name == name)
            return &signature;
    return nullptr;
}

// The value of a constant numeric argument, or `fallback` when it is not a literal.
int constant_int(const Node& node, std::size_t i, int fallback)
{
    // Result lengths can be fixed at parse time only when the argument is a numeric literal; a
    // field or computed argument gives the fallback. The cast truncates, so 3.7 becomes 3.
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
    // !(n > 0) sends both negatives and NaN to 0. Large counts are capped at 65535 before the cast
    // to int.
    if (!(n > 0))
        return 0;
    return n > 65535 ? 65535 : static_cast<int>(n);
}

} // namespace

bool type_function(Node& node, std::string& reason)
{
    const Signature* found = signature_of(node.function);
    if (found == nullptr) {
        reason = "unknown function " + node.function;
        return false;
    }
    const Signature& sig = *found;
    std::size_t most = sig.arg_types.size();
    // least is the number of required arguments; for STR it is 3 - 2 = 1.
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
    const Node* first = node.args.empty() ? nullptr : node.args[0].get();
    node.function_id = sig.id;
    node.decimals = 0;
    switch (sig.id) {
    case FunctionId::Str:
        node.type = 'C';
        // STR's width argument sets the length: STR(X, 6) gives length 6, a missing or non-literal
        // width gives 10, and the result is clamped to 1..255.
        node.length = std::clamp(constant_int(node, 1, 10), 1, 255);
        break;
    case FunctionId::Iif:
        if (node.args[1]->type != node.args[2]->type) {
            reason = "IIF branches differ in type";
            return false;
        }
        node.type = node.args[1]->type;
        node.length = std::max(node.args[1]->length, node.args[2]->length);
        node.decimals = std::max(node.args[1]->decimals, node.args[2]->decimals);
        break;
    case FunctionId::Deleted:
        node.type = 'L';
        node.length = 1;
        break;
    case FunctionId::Trim:
    case FunctionId::Rtrim:
    case FunctionId::Ltrim:
    case FunctionId::Alltrim:
    case FunctionId::Upper:
    case FunctionId::Lower:
        node.type = 'C';
        node.length = first->length;
        break;
    case FunctionId::Substr: {
        node.type = 'C';
        int start = constant_int(node, 1, 1);
        // Example: a 10-wide source with start 3 leaves rest 8. A literal count of 5 gives length
        // 5, and a count of 20 is cut to 8. A start below 1 counts as 1.
        int rest = std::max(0, first->length - std::max(start, 1) + 1);
        node.length = node.args.size() > 2 ? std::clamp(constant_int(node, 2, rest), 0, rest) : rest;
        break;
    }
    case FunctionId::Left:
    case FunctionId::Right:
        node.type = 'C';
        // LEFT and RIGHT can never be wider than their source; a non-literal count uses the full
        // source length.
        node.length = std::clamp(constant_int(node, 1, first->length), 0, first->length);
        break;
    case FunctionId::Space:
        node.type = 'C';
        node.length = std::clamp(constant_int(node, 0, 0), 0, 255);
        break;
    case FunctionId::Val:
        node.type = 'N';
        node.length = 20;
        node.decimals = 2;
        break;
    case FunctionId::Recno:
    case FunctionId::Len:
        node.type = 'N';
        node.length = 10;
        break;
    case FunctionId::Abs:
        node.type = 'N';
        node.length = first->length;
        node.decimals = first->decimals;
        break;
    case FunctionId::Int:
        node.type = 'N';
        node.length = first->length;
        break;
    case FunctionId::Round:
        node.type = 'N';
        node.length = first->length;
        // A literal places argument sets the decimals, and a negative one gives 0. A non-literal
        // one keeps the first argument's decimals.
        node.decimals = std::max(0, constant_int(node, 1, first->decimals));
        break;
    case FunctionId::Dtos:
        node.type = 'C';
        node.length = 8;
        break;
    }
    return true;
}

// Computes each function's value from arguments that were already evaluated and type-checked. The
// result's type is preset from the node. Text results may be shorter than node.length, for example
// after TRIM; value_text pads them when fixed-width text is needed.
Value call_function(const Node& node, std::span<Value> args, const Record& record)
{
    Value out;
    out.type = node.type;
    switch (node.function_id) {
    case FunctionId::Str: {
        // Width and decimals default to 10 and 0. Decimals are clamped to at most the width minus
        // 2, so STR(3.14159, 4, 3) formats with 2 decimals.
        int width = args.size() > 1 ? static_cast<int>(args[1].number) : 10;
        int decimals = args.size() > 2 ? static_cast<int>(args[2].number) : 0;
        width = std::clamp(width, 1, 255);
        decimals = std::clamp(decimals, 0, std::max(0, width - 2));
        out.text = format_number(args[0].number, width, decimals);
        break;
    }
    case FunctionId::Iif:
        // Moves the chosen branch out of the argument array. Text is padded or cut to the node's
        // length, so both branches produce one width.
        out = std::move(args[0].logical ? args[1] : args[2]);
        if (out.type == 'C')
            out.text.resize(static_cast<std::size_t>(node.length), ' ');
        break;
    case FunctionId::Deleted:
        out.logical = record.deleted();
        break;
    case FunctionId::Trim:
    case FunctionId::Rtrim:
        out.text = trim_right(args[0].text);
        break;
    case FunctionId::Ltrim:
        out.text = trim_left(args[0].text);
        break;
    case FunctionId::Alltrim:
        out.text = trim_left(trim_right(args[0].text));
        break;
    case FunctionId::Substr: {
        const std::string& s = args[0].text;
        double start = args[1].number;
        // Positions count from 1, and a start below 1 counts as 1. A start past the end yields
        // empty text. A missing count means the rest of the text, so SUBSTR("ABCDEF", 2, 3) gives
        // "BCD".
        std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
        std::size_t count = args.size() > 2 ? static_cast<std::size_t>(clamp_count(args[2].number)) : std::string::npos;
        out.text = from < s.size() ? s.substr(from, count) : std::string();
        break;
    }
    case FunctionId::Left:
        out.text = args[0].text.substr(0, static_cast<std::size_t>(clamp_count(args[1].number)));
        break;
    case FunctionId::Right: {
        const std::string& s = args[0].text;
        // The count is limited to the text's size, so RIGHT("AB", 5) gives "AB" rather than
        // failing.
        std::size_t n = std::min(s.size(), static_cast<std::size_t>(clamp_count(args[1].number)));
        out.text = s.substr(s.size() - n);
        break;
    }
    case FunctionId::Upper:
        // ASCII letters only: Cyrillic keys keep their case, as the stored indexes expect.
        out.text = asciiToUpper(args[0].text);
        break;
    case FunctionId::Lower:
        out.text = asciiToLower(args[0].text);
        break;
    case FunctionId::Val: {
        // VAL reads the leading number and ignores what follows it.
        std::string s = trim_left(args[0].text);
        std::size_t end = 0;
        if (end < s.size() && (s[end] == '-' || s[end] == '+'))
            ++end;
        while (end < s.size() && ((s[end] >= '0' && s[end] <= '9') || s[end] == '.'))
            ++end;
        out.number = parse_number(s.substr(0, end)).value_or(0.0);
        break;
    }
    case FunctionId::Recno:
        out.number = static_cast<double>(record.record_number());
        break;
    case FunctionId::Space:
        out.text = std::string(static_cast<std::size_t>(clamp_count(args[0].number)), ' ');
        break;
    case FunctionId::Len:
        out.number = static_cast<double>(args[0].text.size());
        break;
    case FunctionId::Abs:
        out.number = std::fabs(args[0].number);
        break;
    case FunctionId::Int:
        out.number = std::trunc(args[0].number);
        break;
    case FunctionId::Round: {
        // nearbyint uses the current rounding mode, which by default rounds halves to even. For
        // example, ROUND(1.25, 1) scales to 12.5, rounds to 12 and gives 1.2.
        double scale = std::pow(10.0, args[1].number);
        out.number = std::nearbyint(args[0].number * scale) / scale;
        break;
    }
    case FunctionId::Dtos:
        // Copies the stored date bytes, padded or cut to 8 characters.
        out.text = args[0].text;
        out.text.resize(8, ' ');
        break;
    }
    return out;
}

} // namespace tevra::dbf::expr
