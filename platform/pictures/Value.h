// A value as pictures and expressions see it: a text, an integer (day numbers and clock times
// included) or an exact decimal, with the conversions between them.
#pragma once

#include "platform/base/Decimal.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace dlv {

class Value {
public:
    enum class Kind : unsigned char { Integer, Decimal, Text };

    Value() = default;
    template <typename T,
              std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    Value(T v) : integer_(static_cast<std::int64_t>(v)) {}
    Value(const dlv::Decimal& d) : kind_(Kind::Decimal), decimal_(d) {}
    Value(const QString& s) : kind_(Kind::Text), text_(s) {}
    Value(const char* s) : kind_(Kind::Text), text_(QString::fromUtf8(s)) {}

    Kind kind() const { return kind_; }
    bool isText() const { return kind_ == Kind::Text; }
    bool isNumeric() const { return kind_ != Kind::Text; }

    // The value's own text: a text as it is, a number as digits ("-12", "3.50").
    QString toPlainText() const;
    // A text converts when it holds a number (blanks around it allowed); an empty or blank text
    // is 0; any other text gives nothing.
    std::optional<dlv::Decimal> toNumber() const;
    // As toNumber, with 0 for a text that holds no number; decimals are cut toward zero.
    std::int64_t toInteger() const;
    dlv::Decimal toDecimal() const;

    friend bool operator==(const Value& a, const Value& b);

private:
    Kind kind_ = Kind::Integer;
    std::int64_t integer_ = 0;
    dlv::Decimal decimal_;
    QString text_;
};

// Reads "12", "-3.5", " +0.25 " exactly; nothing for anything else (an empty text included).
std::optional<Decimal> parseNumberText(const QString& text);

} // namespace dlv
