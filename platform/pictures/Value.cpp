// Conversions between the three kinds of value.
#include "platform/pictures/Value.h"

namespace dlv {

// Converts between text, integers and decimals, with Decimal as the common form: toDecimal goes
// through toNumber, which hands text to parseNumberText. The scale is taken from the text itself,
// so "3.50" asks for two places. Text that is no number gives nothing here, and toDecimal turns
// that into 0.
std::optional<Decimal> parseNumberText(const QString& textIn) {
    const QString text = textIn.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    int scale = 0;
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0)
        scale = static_cast<int>(text.size() - point - 1);
    if (scale > 15)
        scale = 15;
    bool digit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (!(c == u'.' || ((c == u'-' || c == u'+') && i == 0)))
            return std::nullopt;
    }
    if (!digit)
        return std::nullopt;
    return Decimal::parse(text, scale);
}

QString Value::toPlainText() const {
    switch (kind_) {
    case Kind::Integer:
        return QString::number(integer_);
    case Kind::Decimal:
        return decimal_.toString();
    case Kind::Text:
        break;
    }
    return text_;
}

std::optional<Decimal> Value::toNumber() const {
    switch (kind_) {
    case Kind::Integer:
        return Decimal{integer_, 0};
    case Kind::Decimal:
        return decimal_;
    case Kind::Text:
        break;
    }
    // Tested before the parse, because parseNumberText reports blank text as no number.
    if (text_.trimmed().isEmpty())
        return Decimal{0, 0};
    return parseNumberText(text_);
}

Decimal Value::toDecimal() const {
    return toNumber().value_or(Decimal{0, 0});
}

std::int64_t Value::toInteger() const {
    if (kind_ == Kind::Integer)
        return integer_;
    const Decimal d = toDecimal();
    // Ten to the power of the scale. Integer division drops the places toward zero: -350 units at
    // scale 2 divide by 100 and give -3.
    std::int64_t div = 1;
    for (int i = 0; i < d.scale; ++i)
        div *= 10;
    return d.units / div;
}

bool operator==(const Value& a, const Value& b) {
    // Values of different kinds are unequal even when they show the same number, such as Integer 5
    // and Text "5".
    if (a.kind_ != b.kind_)
        return false;
    switch (a.kind_) {
    case Value::Kind::Integer:
        return a.integer_ == b.integer_;
    case Value::Kind::Decimal:
        return a.decimal_ == b.decimal_;
    case Value::Kind::Text:
        break;
    }
    return a.text_ == b.text_;
}

} // namespace dlv
