// Splits a dBASE expression into tokens.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tevra::dbf::expr {

enum class TokenKind {
    Name,    // field or function name (text upper-cased)
    Number,  // numeric literal (text as written)
    String,  // character literal (text without quotes)
    Logical, // .T. / .F. (text "T" or "F")
    And,
    Or,
    Not,
    Plus,
    Minus,
    Star,
    Slash,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Contains,
    LeftParen,
    RightParen,
    Comma,
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
};

// False when the text holds something that is no token (an unclosed string,
// an unknown .WORD., a stray character).
bool tokenize(std::string_view text, std::vector<Token>& out);

} // namespace tevra::dbf::expr
