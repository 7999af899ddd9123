// Formatting by picture for controls. Until every picture form is wired to platform/pictures,
// this covers text, numbers, dates (D2, D6, D17) and times (T3, T7) with the blank suffix.
#include "platform/ui/PictureText.h"

#include "platform/base/Dates.h"
#include "platform/base/Text.h"

#include <QRegularExpression>

namespace dlv {

namespace {
struct Pic {
    QChar kind; // s, n, d, t, or null
    int number = 0;
    bool blank = false;
    QString raw;
};

Pic parsePic(QString p) {
    Pic out;
    p = p.trimmed();
    if (p.startsWith(u'@'))
        p.remove(0, 1);
    out.raw = p;
    if (p.isEmpty())
        return out;
    out.kind = p.at(0).toLower();
    if (p.endsWith(u'B') || p.endsWith(u'b'))
        out.blank = true;
    static const QRegularExpression digits(QStringLiteral("(\\d+)"));
    auto m = digits.match(p);
    if (m.hasMatch())
        out.number = m.captured(1).toInt();
    return out;
}

QString two(int v) {
    return QString::number(v).rightJustified(2, u'0');
}

QString showDate(const Pic& p, qlonglong day) {
    if (day <= 0)
        return p.blank ? QString() : QString();
    const CivilDate c = civilOf(static_cast<DayNumber>(day));
    if (p.number == 2)
        return two(c.month) + u'/' + two(c.day) + u'/' + QString::number(c.year);
    return two(c.day) + u'/' + two(c.month) + u'/' + QString::number(c.year);
}

std::optional<qlonglong> readDate(const Pic& p, const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    const QStringList parts = t.split(QRegularExpression(QStringLiteral("[/.\\-]")));
    if (parts.size() != 3)
        return std::nullopt;
    bool ok1, ok2, ok3;
    int a = parts[0].toInt(&ok1), b = parts[1].toInt(&ok2), y = parts[2].toInt(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return std::nullopt;
    if (y < 100)
        y += y < 50 ? 2000 : 1900;
    int d = a, m = b;
    if (p.number == 2) {
        m = a;
        d = b;
    }
    if (!isValidCivil(y, m, d))
        return std::nullopt;
    return dayNumberOf(y, m, d);
}

QString showTime(const Pic& p, qlonglong t) {
    if (t <= 0)
        return QString();
    const CivilTime c = civilTimeOf(static_cast<ClockTime>(t));
    if (p.number == 3) {
        const int h12 = c.hour % 12 == 0 ? 12 : c.hour % 12;
        return QString::number(h12) + u':' + two(c.minute) +
               (c.hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    }
    QString s = two(c.hour) + u':' + two(c.minute);
    if (p.number == 4 || p.number == 6 || p.number == 8)
        s += u':' + two(c.second);
    return s;
}

std::optional<qlonglong> readTime(const QString& text) {
    QString t = text.trimmed().toUpper();
    if (t.isEmpty())
        return 0;
    bool pm = false, am = false;
    if (t.endsWith(u"PM")) {
        pm = true;
        t.chop(2);
    } else if (t.endsWith(u"AM")) {
        am = true;
        t.chop(2);
    }
    const QStringList parts = t.trimmed().split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    bool ok = true;
    int h = parts[0].toInt(&ok);
    if (!ok)
        return std::nullopt;
    int m = parts[1].toInt(&ok);
    if (!ok)
        return std::nullopt;
    int s = parts.size() == 3 ? parts[2].toInt(&ok) : 0;
    if (!ok)
        return std::nullopt;
    if (pm && h < 12)
        h += 12;
    if (am && h == 12)
        h = 0;
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
        return std::nullopt;
    return clockOf(h, m, s);
}
} // namespace

QString showByPicture(const QString& picture, const QVariant& value) {
    const Pic p = parsePic(picture);
    if (p.kind == u'd')
        return showDate(p, value.toLongLong());
    if (p.kind == u't')
        return showTime(p, value.toLongLong());
    if (p.kind == u'n') {
        const QString s = value.toString();
        if (p.blank && (s.isEmpty() || s.toDouble() == 0))
            return QString();
        return s.isEmpty() ? QStringLiteral("0") : s;
    }
    if (p.kind == u's' && p.number > 0)
        return rtrimmed(value.toString()).left(p.number);
    return rtrimmed(value.toString());
}

std::optional<QVariant> readByPicture(const QString& picture, const QString& text,
                                      bool textVariable) {
    const Pic p = parsePic(picture);
    if (p.kind == u'd') {
        auto d = readDate(p, text);
        if (!d)
            return std::nullopt;
        return QVariant(*d);
    }
    if (p.kind == u't') {
        auto t = readTime(text);
        if (!t)
            return std::nullopt;
        return QVariant(*t);
    }
    if (p.kind == u'n' && !textVariable) {
        QString t = text.trimmed();
        t.remove(u',');
        if (t.isEmpty())
            return QVariant(qlonglong(0));
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (ok)
            return QVariant(n);
        t.toDouble(&ok);
        if (ok)
            return QVariant(t);
        return std::nullopt;
    }
    if (p.kind == u's' && p.number > 0 && text.size() > p.number)
        return std::nullopt;
    if (!textVariable) {
        bool ok = false;
        const qlonglong n = text.trimmed().toLongLong(&ok);
        if (ok)
            return QVariant(n);
        if (text.trimmed().isEmpty())
            return QVariant(qlonglong(0));
        return QVariant(text.trimmed());
    }
    return QVariant(text);
}

} // namespace dlv
