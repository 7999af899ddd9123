// Formatting by picture for controls, through platform/pictures.
#include "platform/ui/PictureText.h"

#include "platform/base/Dates.h"
#include "platform/base/Text.h"
#include "platform/pictures/Picture.h"

#include <QHash>

namespace dlv {

namespace {
// Parses each distinct picture text once and returns a reference into the cache. The reference
// must not be kept across a call with another picture, because an insert may move the entries.
const Picture& pictureOf(const QString& text) {
    static QHash<QString, Picture> cache;
    auto it = cache.find(text);
    if (it == cache.end())
        it = cache.insert(text, Picture::parse(text));
    return *it;
}

Value valueOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QString: {
        return Value(v.toString());
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        // Floating-point input reaches the number parser as text with six decimals: 2.5 becomes
        // 2.500000, and what lies beyond the sixth decimal is rounded away.
        if (auto d = parseNumberText(QString::number(v.toDouble(), 'f', 6)))
            return Value(*d);
        return Value(0);
    }
    case QMetaType::Bool:
        return Value(v.toBool() ? 1 : 0);
    default:
        if (v.canConvert<qlonglong>())
            return Value(v.toLongLong());
        return Value(v.toString());
    }
}
} // namespace

QString showByPicture(const QString& picture, const QVariant& value) {
    if (picture.trimmed().isEmpty())
        return rtrimmed(value.toString());
    const Picture& p = pictureOf(picture);
    if (!p.isValid())
        return rtrimmed(value.toString());
    QString s = p.format(valueOf(value));
    // Controls align the text themselves; the padding a report column needs goes.
    if (p.kind() == Picture::Kind::Text)
        return rtrimmed(s);
    return s.trimmed();
}

// Without a usable picture a text variable takes the text as typed. For other variables blank
// counts as 0, a number of scale 0 gives an integer, one with decimals gives its text so that no
// digits pass through a double, and anything else is refused.
std::optional<QVariant> readByPicture(const QString& picture, const QString& text,
                                      bool textVariable) {
    const Picture& p = pictureOf(picture);
    if (picture.trimmed().isEmpty() || !p.isValid()) {
        if (textVariable)
            return QVariant(text);
        const QString t = text.trimmed();
        if (t.isEmpty())
            return QVariant(qlonglong(0));
        if (auto d = parseNumberText(t)) {
            if (d->scale == 0)
                return QVariant(qlonglong(d->units));
            return QVariant(d->toString());
        }
        return std::nullopt;
    }
    if (p.kind() == Picture::Kind::Text) {
        // Trailing spaces do not count against the width: with a width of 5, "abc" followed by ten
        // spaces passes and keeps them, while "abcdef" is refused.
        if (p.width() > 0 && rtrimmed(text).size() > p.width())
            return std::nullopt; // more than the entry may hold
        return QVariant(text);
    }
    const Picture::Reading r = p.deformat(text);
    if (!r.ok)
        return std::nullopt;
    switch (r.value.kind()) {
    case Value::Kind::Text:
        return QVariant(r.value.toPlainText());
    case Value::Kind::Integer:
        // A text variable gets the number as text, any other a 64-bit integer; a decimal reading
        // goes out as text for both.
        if (textVariable)
            return QVariant(r.value.toPlainText());
        return QVariant(qlonglong(r.value.toInteger()));
    case Value::Kind::Decimal:
        return QVariant(r.value.toDecimal().toString());
    }
    return std::nullopt;
}

int textPictureWidth(const QString& picture) {
    if (picture.trimmed().isEmpty())
        return 0;
    const Picture& p = pictureOf(picture);
    return p.kind() == Picture::Kind::Text ? std::max(0, p.width()) : 0;
}

QString expectedEntry(const QString& picture) {
    const Picture& p = pictureOf(picture);
    switch (p.kind()) {
    case Picture::Kind::Date:
        // Any date shows the form; the last day of a year shows which number is the day.
        return QStringLiteral("a date such as ") +
               p.format(Value(qlonglong(dayNumberOf(2026, 12, 31)))).trimmed();
    case Picture::Kind::Time:
        return QStringLiteral("a time such as ") + p.format(Value(qlonglong(4500001))).trimmed();
    case Picture::Kind::Number:
    case Picture::Kind::Pattern:
        // The picture's decimals choose the wording: 2 gives "a number with at most 2 decimals", 0
        // gives "a whole number".
        if (p.decimals() > 0)
            return QStringLiteral("a number with at most %1 decimals").arg(p.decimals());
        return QStringLiteral("a whole number");
    case Picture::Kind::Text:
        return QStringLiteral("at most %1 characters").arg(p.width());
    case Picture::Kind::Invalid:
        break;
    }
    return QStringLiteral("a number");
}

} // namespace dlv
