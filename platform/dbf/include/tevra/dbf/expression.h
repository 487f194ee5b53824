// dBASE expressions over the fields of a table's record.
//
// The dialect: field names (any letter case); character ("..", '..', [..]),
// numeric and logical (.T. .F.) literals; + - * /; the relations
// = # <> != < <= > >= $; .AND. .OR. .NOT. in any letter case with dBASE
// precedence (.NOT. binds looser than a relation, so `.NOT. STATUS = 2` is
// `.NOT.(STATUS = 2)`); functions STR IIF DELETED TRIM RTRIM LTRIM ALLTRIM
// SUBSTR LEFT RIGHT UPPER LOWER VAL RECNO SPACE LEN ABS INT ROUND DTOS.
//
// Character `=`, `#`, `<>`, `<` ... compare up to the length of the right
// operand (a left side shorter than the right is blank-filled), as raw bytes.
// UPPER and LOWER change the Latin letters only; bytes are never converted.
// ROUND rounds halves to even; STR rounds to its decimals and gives
// asterisks when the number does not fit its width.
#pragma once

#include "tevra/dbf/record.h"
#include "tevra/dbf/structure.h"

#include <memory>
#include <string>
#include <string_view>

namespace tevra::dbf {

namespace expr {
struct Node;
}

// The value of an expression: its type (C, N, L, D) and its data.
struct Value {
    char type = 'C';
    std::string text;     // C and D (D as YYYYMMDD)
    double number = 0;    // N
    bool logical = false; // L
};

class Expression {
public:
    // Parses `text` against the structure; nullptr for a bad expression or an
    // unknown field (with a short reason in `reason` when given).
    static std::unique_ptr<Expression> parse(std::shared_ptr<const Structure> structure, std::string_view text,
                                             std::string* reason = nullptr);
    ~Expression();

    char type() const;    // C, N, L or D
    int length() const;   // length of the result text
    int decimals() const; // decimals of a numeric result
    const std::string& source() const { return source_; }

    Value evaluate(const Record& record) const;
    // The value as text of exactly length() bytes: C blank-filled or cut, N
    // printed with decimals(), L as "T"/"F", D as YYYYMMDD.
    std::string text(const Record& record) const;
    bool is_true(const Record& record) const; // an L result; false for others
    double number(const Record& record) const;

private:
    Expression() = default;
    std::string source_;
    std::unique_ptr<expr::Node> root_;
};

} // namespace tevra::dbf
