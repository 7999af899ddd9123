// Formatting by picture for controls, through platform/pictures.
#include "platform/ui/PictureText.h"

#include "platform/base/Text.h"
#include "platform/pictures/Picture.h"

#include <QHash>

namespace dlv {

namespace {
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
        if (textVariable)
            return QVariant(r.value.toPlainText());
        return QVariant(qlonglong(r.value.toInteger()));
    case Value::Kind::Decimal:
        return QVariant(r.value.toDecimal().toString());
    }
    return std::nullopt;
}

} // namespace dlv
