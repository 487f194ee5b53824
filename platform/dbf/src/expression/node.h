// The parsed form of an expression: a tree of typed nodes.
#pragma once

#include "lexer.h"
#include "tevra/dbf/expression.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tevra::dbf::expr {

enum class NodeKind { Literal, Field, Not, Negate, Binary, Function };

// The built-in functions, told apart once when an expression is parsed rather than by name at
// every evaluation.
enum class FunctionId {
    Str,
    Iif,
    Deleted,
    Trim,
    Rtrim,
    Ltrim,
    Alltrim,
    Substr,
    Left,
    Right,
    Upper,
    Lower,
    Val,
    Recno,
    Space,
    Len,
    Abs,
    Int,
    Round,
    Dtos,
};

struct Node {
    NodeKind kind = NodeKind::Literal;
    TokenKind op = TokenKind::End;            // Binary: the operator
    Value literal;                            // Literal: the value
    int field = -1;                           // Field: index in the structure
    std::string function;                     // Function: upper-case name
    FunctionId function_id = FunctionId::Str; // Function: which one (fixed by type_function)
    std::vector<std::unique_ptr<Node>> args;
    // Static type, result length and decimals, fixed at parse time.
    char type = 'C';
    int length = 0;
    int decimals = 0;
};

// Checks a function call's arguments and fixes which function it is, its type and length.
// False (with a reason) for an unknown function or wrong arguments.
bool type_function(Node& node, std::string& reason);

// No function takes more than this many arguments (type_function refuses more).
constexpr std::size_t kMaxFunctionArguments = 3;
// Evaluates a function node whose arguments are already evaluated (a result may take an
// argument's text over).
Value call_function(const Node& node, std::span<Value> args, const Record& record);

// A value as text of the node's static length (see Expression::text).
std::string value_text(const Node& node, Value value);

} // namespace tevra::dbf::expr
