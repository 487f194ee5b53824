// Parsing dBASE expressions (recursive descent with dBASE precedence) and
// evaluating the parsed tree on a record.
//
// Precedence, loosest first: .OR., .AND., .NOT., relations, + -, * /,
// unary minus, then literals, fields, calls and parentheses.
#include "node.h"

#include "tevra/dbf/field_value.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tevra::dbf {
namespace expr {
namespace {

// Recursive-descent parser with one method per precedence level; each method calls the next
// tighter one. Every node gets its result type letter, length and decimals while it is parsed, so
// type errors are caught before any record is read. A failing method returns nullptr after
// recording a reason in error_, and every caller passes a null child straight up.
class Parser {
public:
    // Holds a reference to the structure, so the structure must outlive the parser.
    // Expression::parse uses the parser only as a temporary while its shared_ptr is alive.
    Parser(const Structure& structure, std::vector<Token> tokens) : structure_(structure), tokens_(std::move(tokens)) {}

    // Checks error_ rather than the node, because a complete parse can still leave trailing
    // tokens. For example, in "A B" the parse succeeds on A, and the leftover name B then records
    // "unexpected text".
    std::unique_ptr<Node> parse_all(std::string& reason)
    {
        auto node = parse_or();
        if (node && peek().kind != TokenKind::End)
            fail("unexpected text after the expression");
        if (!error_.empty()) {
            reason = error_;
            return nullptr;
        }
        return node;
    }

private:
    // Indexes without a bounds check. This relies on the last token being the End token and on
    // pos_ never moving past it; take stays put at the end, and no caller accepts End.
    const Token& peek() const { return tokens_[pos_]; }
    // The token at hand, stepping past it (the end token stays). A reference: tokens live as long
    // as the parser.
    const Token& take() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }
    // Consumes the token only when it matches, so a caller can test for optional syntax such as a
    // closing parenthesis or a comma.
    bool accept(TokenKind kind)
    {
        if (peek().kind != kind)
            return false;
        ++pos_;
        return true;
    }
    // Keeps only the first reason, so the innermost failure is the one reported. Returns nullptr
    // so callers can write return fail(...).
    std::unique_ptr<Node> fail(const std::string& reason)
    {
        if (error_.empty())
            error_ = reason;
        return nullptr;
    }

    // A null operand means a reason is already recorded, so it is passed on without adding
    // another. The result is always logical with length 1.
    std::unique_ptr<Node> logical_binary(TokenKind op, std::unique_ptr<Node> left, std::unique_ptr<Node> right)
    {
        if (!left || !right)
            return nullptr;
        if (left->type != 'L' || right->type != 'L')
            return fail(".AND./.OR. need logical operands");
        auto node = std::make_unique<Node>();
        node->kind = NodeKind::Binary;
        node->op = op;
        node->type = 'L';
        node->length = 1;
        node->args.push_back(std::move(left));
        node->args.push_back(std::move(right));
        return node;
    }

    // Builds a left-leaning tree: "A .OR. B .OR. C" becomes Or(Or(A, B), C). The left test ends
    // the loop as soon as a failure has left nullptr.
    std::unique_ptr<Node> parse_or()
    {
        auto left = parse_and();
        while (left && accept(TokenKind::Or))
            left = logical_binary(TokenKind::Or, std::move(left), parse_and());
        return left;
    }

    std::unique_ptr<Node> parse_and()
    {
        auto left = parse_not();
        while (left && accept(TokenKind::And))
            left = logical_binary(TokenKind::And, std::move(left), parse_not());
        return left;
    }

    // Recurses so that ".NOT. .NOT. X" nests. Because .NOT. sits looser than relations, ".NOT. A =
    // B" negates the whole comparison.
    std::unique_ptr<Node> parse_not()
    {
        if (!accept(TokenKind::Not))
            return parse_relation();
        auto operand = parse_not();
        if (!operand)
            return nullptr;
        if (operand->type != 'L')
            return fail(".NOT. needs a logical operand");
        auto node = std::make_unique<Node>();
        node->kind = NodeKind::Not;
        node->type = 'L';
        node->length = 1;
        node->args.push_back(std::move(operand));
        return node;
    }

    static bool is_relation(TokenKind k)
    {
        return k == TokenKind::Equal || k == TokenKind::NotEqual || k == TokenKind::Less || k == TokenKind::LessEqual ||
               k == TokenKind::Greater || k == TokenKind::GreaterEqual || k == TokenKind::Contains;
    }

    // Loops, so chained relations group leftwards. In "X > 1 = .T.", the logical result of X > 1
    // is compared with .T.; this passes because both sides are logical and the operator is =.
    std::unique_ptr<Node> parse_relation()
    {
        auto left = parse_sum();
        while (left && is_relation(peek().kind)) {
            TokenKind op = take().kind;
            auto right = parse_sum();
            if (!right)
                return nullptr;
            // Both sides must share one type letter. Dates therefore compare only with dates, and
            // at evaluation time they compare as stored text.
            if (left->type != right->type)
                return fail("a relation compares values of one type");
            if (op == TokenKind::Contains && left->type != 'C')
                return fail("$ needs character operands");
            if (left->type == 'L' && op != TokenKind::Equal && op != TokenKind::NotEqual)
                return fail("logical values compare only with = and #");
            auto node = std::make_unique<Node>();
            node->kind = NodeKind::Binary;
            node->op = op;
            node->type = 'L';
            node->length = 1;
            node->args.push_back(std::move(left));
            node->args.push_back(std::move(right));
            left = std::move(node);
        }
        return left;
    }

    // Derives the result type and size. Text + or - text gives text whose length is the sum of
    // both lengths. For numbers, decimals are the larger of the two. For + and -, length is the
    // larger length plus one, capped at 20; for example N(5,2) + N(8,0) gives length 9 with 2
    // decimals. For * and /, length is always 20. Any other mix, including dates and text * text,
    // fails.
    std::unique_ptr<Node> arithmetic(TokenKind op, std::unique_ptr<Node> left, std::unique_ptr<Node> right)
    {
        if (!left || !right)
            return nullptr;
        auto node = std::make_unique<Node>();
        node->kind = NodeKind::Binary;
        node->op = op;
        bool text = left->type == 'C' && right->type == 'C';
        bool numbers = left->type == 'N' && right->type == 'N';
        if (text && (op == TokenKind::Plus || op == TokenKind::Minus)) {
            node->type = 'C';
            node->length = left->length + right->length;
        } else if (numbers) {
            node->type = 'N';
            node->decimals = std::max(left->decimals, right->decimals);
            if (op == TokenKind::Plus || op == TokenKind::Minus)
                node->length = std::min(20, std::max(left->length, right->length) + 1);
            else
                node->length = 20;
        } else {
            return fail("operands of + - * / do not match");
        }
        node->args.push_back(std::move(left));
        node->args.push_back(std::move(right));
        return node;
    }

    std::unique_ptr<Node> parse_sum()
    {
        auto left = parse_product();
        while (left && (peek().kind == TokenKind::Plus || peek().kind == TokenKind::Minus)) {
            TokenKind op = take().kind;
            left = arithmetic(op, std::move(left), parse_product());
        }
        return left;
    }

    std::unique_ptr<Node> parse_product()
    {
        auto left = parse_unary();
        while (left && (peek().kind == TokenKind::Star || peek().kind == TokenKind::Slash)) {
            TokenKind op = take().kind;
            left = arithmetic(op, std::move(left), parse_unary());
        }
        return left;
    }

    // A leading plus is discarded and the operand is returned as it is. A minus needs a number and
    // keeps the operand's length and decimals.
    std::unique_ptr<Node> parse_unary()
    {
        if (accept(TokenKind::Plus))
            return parse_unary();
        if (!accept(TokenKind::Minus))
            return parse_primary();
        auto operand = parse_unary();
        if (!operand)
            return nullptr;
        if (operand->type != 'N')
            return fail("unary minus needs a number");
        auto node = std::make_unique<Node>();
        node->kind = NodeKind::Negate;
        node->type = 'N';
        node->length = operand->length;
        node->decimals = operand->decimals;
        node->args.push_back(std::move(operand));
        return node;
    }

    std::unique_ptr<Node> parse_primary()
    {
        // Consumes any token, even the End token, so input that ends early reaches the default
        // branch as "unexpected token".
        const Token& token = take();
        switch (token.kind) {
        case TokenKind::Number: {
            auto value = parse_number(token.text);
            if (!value)
                return fail("bad number " + token.text);
            auto node = std::make_unique<Node>();
            node->kind = NodeKind::Literal;
            node->type = 'N';
            node->literal.type = 'N';
            node->literal.number = *value;
            // The size of a numeric literal comes from its text: "12.50" gives length 5 and
            // decimals 2, and "7" gives length 1 and decimals 0.
            node->length = static_cast<int>(token.text.size());
            std::size_t dot = token.text.find('.');
            node->decimals = dot == std::string::npos ? 0 : static_cast<int>(token.text.size() - dot - 1);
            return node;
        }
        case TokenKind::String: {
            auto node = std::make_unique<Node>();
            node->kind = NodeKind::Literal;
            node->type = 'C';
            node->literal.type = 'C';
            node->literal.text = token.text;
            node->length = static_cast<int>(token.text.size());
            return node;
        }
        case TokenKind::Logical: {
            auto node = std::make_unique<Node>();
            node->kind = NodeKind::Literal;
            node->type = 'L';
            node->literal.type = 'L';
            // Only the token text "T" gives true; any other logical token gives false.
            node->literal.logical = token.text == "T";
            node->length = 1;
            return node;
        }
        case TokenKind::LeftParen: {
            auto inner = parse_or();
            if (!inner)
                return nullptr;
            if (!accept(TokenKind::RightParen))
                return fail("missing )");
            // Parentheses only steer grouping, so the inner node is returned with no node of its
            // own.
            return inner;
        }
        case TokenKind::Name:
            // A name followed by "(" is a function call; any other name must be a field of the
            // structure.
            if (accept(TokenKind::LeftParen))
                return parse_call(token.text);
            return field_node(token.text);
        default:
            return fail("unexpected token");
        }
    }

    // Field types N and F both become numeric and take the field's decimals. L and D keep their
    // letters, and every other field type is treated as text. The node's length is always the
    // stored field width.
    std::unique_ptr<Node> field_node(const std::string& name)
    {
        int index = structure_.find(name);
        if (index < 0)
            return fail("unknown field " + name);
        const FieldInfo& f = structure_.fields[static_cast<std::size_t>(index)];
        auto node = std::make_unique<Node>();
        node->kind = NodeKind::Field;
        node->field = index;
        node->length = f.length;
        switch (f.type) {
        case 'N':
        case 'F':
            node->type = 'N';
            node->decimals = f.decimals;
            break;
        case 'L':
            node->type = 'L';
            break;
        case 'D':
            node->type = 'D';
            break;
        default:
            node->type = 'C';
            break;
        }
        return node;
    }

    std::unique_ptr<Node> parse_call(const std::string& name)
    {
        auto node = std::make_unique<Node>();
        node->kind = NodeKind::Function;
        node->function = name;
        // An immediate ")" allows an empty argument list, as in RECNO(). Each argument is a full
        // expression parsed from the loosest level.
        if (!accept(TokenKind::RightParen)) {
            do {
                auto arg = parse_or();
                if (!arg)
                    return nullptr;
                node->args.push_back(std::move(arg));
            } while (accept(TokenKind::Comma));
            if (!accept(TokenKind::RightParen))
                return fail("missing ) after the arguments of " + name);
        }
        std::string reason;
        // type_function checks the name, the argument count and the argument types, and sets the
        // result type and length. Its reason becomes the parse error.
        if (!type_function(*node, reason))
            return fail(reason);
        return node;
    }

    const Structure& structure_;
    // Tokens are owned here, which is why take can hand out references to them.
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    std::string error_;
};

// Character relation with dBASE's inexact rule: compare up to the length of
// the right operand; a shorter left operand is blank-filled.
int compare_text(std::string_view left, std::string_view right)
{
    // Only the right operand's length is walked. With left "ABCD" and right "AB" the result is 0,
    // so "ABCD" = "AB" holds. With left "A" and right "A  ", the left is blank-filled and the
    // result is also 0. An empty right operand always gives 0.
    for (std::size_t i = 0; i < right.size(); ++i) {
        auto a = static_cast<unsigned char>(i < left.size() ? left[i] : ' ');
        auto b = static_cast<unsigned char>(right[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}

bool relation_holds(TokenKind op, int order)
{
    // order is the sign of left compared with right. $ and the joins never reach here, and any
    // operator without a case gives false.
    switch (op) {
    case TokenKind::Equal:
        return order == 0;
    case TokenKind::NotEqual:
        return order != 0;
    case TokenKind::Less:
        return order < 0;
    case TokenKind::LessEqual:
        return order <= 0;
    case TokenKind::Greater:
        return order > 0;
    case TokenKind::GreaterEqual:
        return order >= 0;
    default:
        return false;
    }
}

// Declared ahead because the direct number and truth paths below fall back to it for any node they
// cannot handle.
Value evaluate_node(const Node& node, const Record& record);

// Filters, identifier keys and caption conditions are numbers compared and conditions joined,
// evaluated for every record an index check or a caption visits. Those parts are worked out
// below as plain numbers and truth values, with no Value (and no text) made for each node; each
// gives exactly the `number` or `logical` evaluate_node gives, which every other node still
// comes from.

bool is_arithmetic(const Node& node)
{
    // Text nodes are excluded because text + and - join strings rather than compute a number.
    if (node.kind != NodeKind::Binary || node.type == 'C')
        return false;
    return node.op == TokenKind::Plus || node.op == TokenKind::Minus || node.op == TokenKind::Star ||
           node.op == TokenKind::Slash;
}

bool is_join(const Node& node)
{
    return node.kind == NodeKind::Binary && (node.op == TokenKind::And || node.op == TokenKind::Or);
}

// Nodes whose Value always has the type 'N' (a relation reads its left operand's type).
bool yields_number(const Node& node)
{
    // Function nodes give false even when their type is N, so their values always come through
    // call_function. A relation is judged by its left operand, since the parser makes both sides
    // share one type.
    switch (node.kind) {
    case NodeKind::Field:
        return node.type == 'N';
    case NodeKind::Literal:
        return node.literal.type == 'N';
    case NodeKind::Negate:
        return yields_number(*node.args[0]);
    case NodeKind::Binary:
        return is_arithmetic(node) && node.type == 'N';
    default:
        return false;
    }
}

// A relation (= # <> < <= > >=) whose left operand is a number.
bool is_number_relation(const Node& node)
{
    if (node.kind != NodeKind::Binary)
        return false;
    // $ is left out because the parser allows it only on text.
    switch (node.op) {
    case TokenKind::Equal:
    case TokenKind::NotEqual:
    case TokenKind::Less:
    case TokenKind::LessEqual:
    case TokenKind::Greater:
    case TokenKind::GreaterEqual:
        return yields_number(*node.args[0]);
    default:
        return false;
    }
}

// Nodes whose Value always has the type 'L' (is_true asks for it).
bool yields_logical(const Node& node)
{
    // Function nodes again give false. Every logical Binary node, whether a join or a relation,
    // gives true.
    switch (node.kind) {
    case NodeKind::Field:
        return node.type == 'L';
    case NodeKind::Literal:
        return node.literal.type == 'L';
    case NodeKind::Not:
        return yields_logical(*node.args[0]);
    case NodeKind::Binary:
        return node.type == 'L';
    default:
        return false;
    }
}

// evaluate_node(node, record).number
double evaluate_number(const Node& node, const Record& record)
{
    // A numeric field whose bytes do not parse, for example an all-blank one, reads as 0.
    if (node.kind == NodeKind::Field && node.type == 'N')
        return parse_number(record.field(node.field)).value_or(0.0);
    if (node.kind == NodeKind::Literal)
        return node.literal.number;
    if (node.kind == NodeKind::Negate)
        return -evaluate_number(*node.args[0], record);
    if (!is_arithmetic(node))
        return evaluate_node(node, record).number;
    const double left = evaluate_number(*node.args[0], record);
    const double right = evaluate_number(*node.args[1], record);
    switch (node.op) {
    case TokenKind::Plus:
        return left + right;
    case TokenKind::Minus:
        return left - right;
    case TokenKind::Star:
        return left * right;
    default:
        // Division by zero yields 0, not infinity, exactly as evaluate_binary does; 5 / 0 gives 0.
        return right == 0 ? 0 : left / right;
    }
}

// evaluate_node(node, record).logical (a join stops early: no function has a side effect)
bool evaluate_logical(const Node& node, const Record& record)
{
    // A field that is not logical, or one with no bytes, reads as false. Otherwise only the first
    // byte decides, through logical_true.
    switch (node.kind) {
    case NodeKind::Literal:
        return node.literal.logical;
    case NodeKind::Field:
        if (node.type != 'L')
            return false;
        if (const std::string_view bytes = record.field(node.field); !bytes.empty())
            return logical_true(bytes[0]);
        return false;
    case NodeKind::Not:
        return !evaluate_logical(*node.args[0], record);
    default:
        break;
    }
    // Short-circuits: the right side is not evaluated when the left side already decides the
    // result.
    if (is_join(node))
        return node.op == TokenKind::And
                   ? evaluate_logical(*node.args[0], record) && evaluate_logical(*node.args[1], record)
                   : evaluate_logical(*node.args[0], record) || evaluate_logical(*node.args[1], record);
    if (is_number_relation(node)) {
        const double left = evaluate_number(*node.args[0], record);
        const double right = evaluate_number(*node.args[1], record);
        // Compares the two doubles directly and turns the outcome into the -1, 0 or 1 order that
        // relation_holds expects.
        return relation_holds(node.op, left < right ? -1 : (left > right ? 1 : 0));
    }
    return evaluate_node(node, record).logical;
}

// Numbers and conditions take the direct way; a text joined or cut is made as before.
Value evaluate_binary(const Node& node, const Record& record)
{
    if (node.type != 'C') {
        if (is_arithmetic(node)) {
            Value out;
            out.type = node.type;
            out.number = evaluate_number(node, record);
            return out;
        }
        if (is_join(node) || is_number_relation(node)) {
            Value out;
            out.type = node.type;
            out.logical = evaluate_logical(node, record);
            return out;
        }
    }
    // What is left to handle here is text concatenation, $, text and date relations, and logical =
    // or #. Both operands are fully evaluated first.
    Value left = evaluate_node(*node.args[0], record);
    Value right = evaluate_node(*node.args[1], record);
    Value out;
    out.type = node.type;
    switch (node.op) {
    case TokenKind::And:
        out.logical = left.logical && right.logical;
        return out;
    case TokenKind::Or:
        out.logical = left.logical || right.logical;
        return out;
    case TokenKind::Contains:
        // left $ right holds when the left text appears anywhere in the right one: "AB" $ "XABY"
        // is true. An empty left text is always found.
        out.logical = right.text.find(left.text) != std::string::npos;
        return out;
    case TokenKind::Plus:
        if (node.type == 'C') {
            out.text = std::move(left.text);
            out.text += right.text;
        } else
            out.number = left.number + right.number;
        return out;
    case TokenKind::Minus:
        if (node.type == 'C') {
            // dBASE's "-" moves the left operand's trailing blanks to the end.
            std::size_t end = left.text.find_last_not_of(' ');
            // Example: "AB  " - "CD" trims to "AB" and appends "CD" and then the two removed
            // blanks, giving "ABCD  ". The total length stays the sum of both lengths.
            std::string trimmed = end == std::string::npos ? std::string() : left.text.substr(0, end + 1);
            out.text = trimmed + right.text + std::string(left.text.size() - trimmed.size(), ' ');
        } else {
            out.number = left.number - right.number;
        }
        return out;
    case TokenKind::Star:
        out.number = left.number * right.number;
        return out;
    case TokenKind::Slash:
        out.number = right.number == 0 ? 0 : left.number / right.number;
        return out;
    default:
        break;
    }
    int order = 0;
    switch (left.type) {
    case 'N':
        order = left.number < right.number ? -1 : (left.number > right.number ? 1 : 0);
        break;
    case 'L':
        // Logical relations are limited to = and #, so only equal versus not equal matters, and 1
        // serves for every difference.
        order = left.logical == right.logical ? 0 : 1;
        break;
    default:
        // Covers both text and dates, with dates compared as their stored bytes.
        order = compare_text(left.text, right.text);
        break;
    }
    out.logical = relation_holds(node.op, order);
    return out;
}

Value evaluate_node(const Node& node, const Record& record)
{
    switch (node.kind) {
    case NodeKind::Literal:
        return node.literal;
    case NodeKind::Field: {
        Value v;
        v.type = node.type;
        // A numeric field becomes a parsed number, or 0 when unparsable. Any other non-logical
        // field, dates included, is copied as its raw bytes.
        std::string_view bytes = record.field(node.field);
        if (node.type == 'N')
            v.number = parse_number(bytes).value_or(0.0);
        else if (node.type == 'L')
            v.logical = !bytes.empty() && logical_true(bytes[0]);
        else
            v.text = std::string(bytes);
        return v;
    }
    case NodeKind::Not: {
        Value v = evaluate_node(*node.args[0], record);
        v.logical = !v.logical;
        return v;
    }
    case NodeKind::Negate: {
        Value v = evaluate_node(*node.args[0], record);
        v.number = -v.number;
        return v;
    }
    case NodeKind::Binary:
        return evaluate_binary(node, record);
    case NodeKind::Function: {
        // The arguments live on the stack: evaluation runs for every record an index or a
        // caption visits.
        std::array<Value, kMaxFunctionArguments> args;
        // Arguments beyond the array's capacity are not evaluated. The span passed on covers only
        // the arguments that were filled.
        const std::size_t count = std::min(node.args.size(), args.size());
        for (std::size_t i = 0; i < count; ++i)
            args[i] = evaluate_node(*node.args[i], record);
        return call_function(node, std::span<Value>(args.data(), count), record);
    }
    }
    // Reached only for a node kind that no case names; it returns a default Value.
    return Value{};
}

} // namespace

// Turns a value into its fixed-width text form using the widths worked out at parse time. Numbers
// go through format_number with the node's length and decimals, and logicals become "T" or "F".
// Text and dates are padded or cut to the node's length, so TRIM of a 10-wide field still yields
// 10 characters here.
std::string value_text(const Node& node, Value value)
{
    switch (node.type) {
    case 'N':
        return format_number(value.number, node.length, node.decimals);
    case 'L':
        return value.logical ? "T" : "F";
    default: {
        std::string text = std::move(value.text);
        text.resize(static_cast<std::size_t>(node.length), ' ');
        return text;
    }
    }
}

} // namespace expr

Expression::~Expression() = default;

// Failures are reported as text through an optional reason pointer. "no table" means no structure
// was given, "bad token" means tokenizing failed, and "empty expression" means only the End token
// is present. Otherwise the parser's own reason is used. Success returns an expression holding the
// source text and the typed tree.
std::unique_ptr<Expression> Expression::parse(std::shared_ptr<const Structure> structure, std::string_view text,
                                              std::string* reason)
{
    std::string why;
    std::vector<expr::Token> tokens;
    std::unique_ptr<expr::Node> root;
    if (!structure)
        why = "no table";
    else if (!expr::tokenize(text, tokens))
        why = "bad token";
    else if (tokens.size() == 1)
        why = "empty expression";
    else
        root = expr::Parser(*structure, std::move(tokens)).parse_all(why);
    if (!root) {
        if (reason)
            *reason = why;
        return nullptr;
    }
    // The source text is copied, so the caller's string_view need not outlive the expression.
    std::unique_ptr<Expression> expression(new Expression());
    expression->source_ = std::string(text);
    expression->root_ = std::move(root);
    return expression;
}

// root_ is set for every Expression that parse returns, so these accessors dereference it without
// a check.
char Expression::type() const
{
    return root_->type;
}
int Expression::length() const
{
    return root_->length;
}
int Expression::decimals() const
{
    return root_->decimals;
}

Value Expression::evaluate(const Record& record) const
{
    return expr::evaluate_node(*root_, record);
}

std::string Expression::text(const Record& record) const
{
    return expr::value_text(*root_, evaluate(record));
}

// Uses the direct truth path when the tree is always logical. Any other result counts as true only
// if it turns out logical and true; a numeric or text result counts as false.
bool Expression::is_true(const Record& record) const
{
    if (expr::yields_logical(*root_))
        return expr::evaluate_logical(*root_, record);
    Value v = evaluate(record);
    return v.type == 'L' && v.logical;
}

// Takes the direct number path; nodes it cannot handle still come from evaluate_node.
double Expression::number(const Record& record) const
{
    return expr::evaluate_number(*root_, record);
}

} // namespace tevra::dbf
