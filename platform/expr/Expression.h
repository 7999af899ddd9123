// Run-time expressions (filters, ranges, locators): compiled once against a symbol table into a
// tree that reads its bound variables and fields directly, then evaluated per record.
#pragma once

#include "platform/expr/SymbolTable.h"
#include "platform/pictures/Value.h"

#include <QString>
#include <memory>

namespace dlv {

namespace expr_detail {
class Node;
}

// Language:
//   or-expr   := and-expr { OR and-expr }
//   and-expr  := not-expr { AND not-expr }
//   not-expr  := NOT not-expr | compare
//   compare   := unary { ( = | <> | < | <= | =< | > | >= | => ) unary }
//   unary     := - unary | primary
//   primary   := number | 'text' | name | function ( args ) | ( or-expr )
// Keywords and names ignore case; '' inside a text literal is one quote. Functions: TODAY(),
// CLOCK(), UPPER(text), INSTRING(sub, text, step, start).
//
// Comparing two texts compares them exactly, trailing blanks ignored. When either side is a
// number (dates and times are day numbers and clock values) both compare as numbers, a text that
// holds no number counting as 0: so a date field <> '' holds for every date but 0. A value is
// true when it is a non-zero number or a text that is not blank.
//
// Evaluating reads fields and fixed-text variables in place: the usual compares of texts, dates
// and numbers allocate nothing.
class Expression {
public:
    Expression() = default;
    // Never throws: a syntax error or unknown name gives an invalid expression with a message
    // and the 1-based character position where the fault lies.
    static Expression compile(const QString& text, const SymbolTable& symbols);

    bool isValid() const { return root_ != nullptr; }
    const QString& text() const { return text_; }
    const QString& error() const { return error_; }
    int errorPosition() const { return errorPosition_; }

    // An invalid expression evaluates as 0 (false).
    Value evaluate() const;
    bool test() const;

private:
    QString text_;
    QString error_;
    int errorPosition_ = 0;
    std::shared_ptr<expr_detail::Node> root_;
};

} // namespace dlv
