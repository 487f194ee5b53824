// The tokenizer of dBASE expressions. A '.' starts a number when a digit
// follows it, and otherwise one of .AND. .OR. .NOT. .T. .F. .Y. .N.
#include "lexer.h"

#include "platform/bytes/AsciiCase.h"

namespace tevra::dbf::expr {
namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}
// Underscore counts as a letter, so names like FIELD_1 lex as one Name. The number branch also
// uses this test to leave a '.' for an operator when a letter follows it.
bool is_letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

} // namespace

// Scans left to right and chooses each token's kind by its first character. On failure it returns
// false at once, and out keeps the tokens made so far with no End. On success out always ends with
// exactly one End token, so empty or all-blank text gives just End.
bool tokenize(std::string_view text, std::vector<Token>& out)
{
    out.clear();
    // Room for the usual short expression at once rather than growing token by token.
    out.reserve(16);
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        Token token;
        // A '.' starts a number only when a digit follows it. ".5" is then a number: the digit
        // loop takes nothing, the '.' is accepted because '5' is no letter, and the fraction loop
        // takes "5". ".T." goes to the next branch instead.
        if (is_digit(c) || (c == '.' && i + 1 < n && is_digit(text[i + 1]))) {
            std::size_t start = i;
            while (i < n && is_digit(text[i]))
                ++i;
            // "1.or." keeps the '.' for the operator; "1.5" and "1." take it.
            if (i < n && text[i] == '.' && !(i + 1 < n && is_letter(text[i + 1]))) {
                ++i;
                while (i < n && is_digit(text[i]))
                    ++i;
            }
            token.kind = TokenKind::Number;
            // The text keeps the literal as written, so ".5" and "1." stay as they are.
            token.text = std::string(text.substr(start, i - start));
        } else if (c == '.') {
            // The word runs to the very next '.', so ".and." gives "AND" after upper-casing. A
            // blank inside, as in ". T .", gives " T " and fails. A lone '.' with no closing one
            // also fails.
            std::size_t close = text.find('.', i + 1);
            if (close == std::string_view::npos)
                return false;
            std::string word = asciiToUpper(text.substr(i + 1, close - i - 1));
            if (word == "AND")
                token.kind = TokenKind::And;
            else if (word == "OR")
                token.kind = TokenKind::Or;
            else if (word == "NOT")
                token.kind = TokenKind::Not;
            else if (word == "T" || word == "Y") {
                // .T. and .Y. both give the text "T", and .F. and .N. both give "F", so later code
                // sees only two spellings.
                token.kind = TokenKind::Logical;
                token.text = "T";
            } else if (word == "F" || word == "N") {
                token.kind = TokenKind::Logical;
                token.text = "F";
            } else
                return false;
            i = close + 1;
        } else if (c == '"' || c == '\'' || c == '[') {
            // There are no escapes: the first matching closer ends the literal. So 'it''s' lexes
            // as two strings, "it" and "s".
            char close_char = c == '[' ? ']' : c;
            std::size_t close = text.find(close_char, i + 1);
            if (close == std::string_view::npos)
                return false;
            token.kind = TokenKind::String;
            // The text between the delimiters is kept as it is, and it may be empty.
            token.text = std::string(text.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (is_letter(c)) {
            std::size_t start = i;
            while (i < n && (is_letter(text[i]) || is_digit(text[i])))
                ++i;
            token.kind = TokenKind::Name;
            // Digits may follow the first letter. The text is upper-cased, so "name" and "NAME"
            // give the same token.
            token.text = asciiToUpper(text.substr(start, i - start));
        } else {
            // Checks one character ahead for the two-character operators, without reading past the
            // end.
            auto next_is = [&](char d) { return i + 1 < n && text[i + 1] == d; };
            std::size_t width = 1;
            switch (c) {
            case '+':
                token.kind = TokenKind::Plus;
                break;
            case '-':
                token.kind = TokenKind::Minus;
                break;
            case '*':
                token.kind = TokenKind::Star;
                break;
            case '/':
                token.kind = TokenKind::Slash;
                break;
            case '=':
                token.kind = TokenKind::Equal;
                // "==" gives the same Equal token as "=".
                if (next_is('='))
                    width = 2;
                break;
            case '#':
                token.kind = TokenKind::NotEqual;
                break;
            case '$':
                token.kind = TokenKind::Contains;
                break;
            case '(':
                token.kind = TokenKind::LeftParen;
                break;
            case ')':
                token.kind = TokenKind::RightParen;
                break;
            case ',':
                token.kind = TokenKind::Comma;
                break;
            case '!':
                // '!' is accepted only as part of "!="; a lone '!' fails, because logical negation
                // is written .NOT. here.
                if (!next_is('='))
                    return false;
                token.kind = TokenKind::NotEqual;
                width = 2;
                break;
            case '<':
                // "<>", "#" and "!=" all produce NotEqual.
                if (next_is('>')) {
                    token.kind = TokenKind::NotEqual;
                    width = 2;
                } else if (next_is('=')) {
                    token.kind = TokenKind::LessEqual;
                    width = 2;
                } else
                    token.kind = TokenKind::Less;
                break;
            case '>':
                if (next_is('=')) {
                    token.kind = TokenKind::GreaterEqual;
                    width = 2;
                } else
                    token.kind = TokenKind::Greater;
                break;
            default:
                // Any other character, such as '%' or '&', fails the whole expression.
                return false;
            }
            i += width;
        }
        out.push_back(std::move(token));
    }
    out.push_back(Token{TokenKind::End, ""});
    return true;
}

} // namespace tevra::dbf::expr
