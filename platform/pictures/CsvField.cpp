// CSV fields byte for byte: the export files are read by other programs that rely on them.
#include "platform/pictures/CsvField.h"

#include "platform/base/Text.h"
#include "platform/pictures/Picture.h"

#include <QHash>

namespace dlv {

namespace {

constexpr qsizetype kWorkText = 4000;
constexpr qsizetype kNumberField = 49;
constexpr qsizetype kPicture = 30;

// Cuts to n UTF-16 units without leaving half of a surrogate pair behind.
QString cutText(const QString& s, qsizetype n) {
    if (s.size() <= n)
        return s;
    if (n > 0 && s[n - 1].isHighSurrogate())
        --n;
    return s.left(n);
}

QString blankTrimmed(const QString& s) {
    qsizetype start = 0;
    while (start < s.size() && s[start] == u' ')
        ++start;
    return rtrimmed(s.mid(start));
}

QString clippedPicture(const QString& picture) {
    return rtrimmed(picture).left(kPicture);
}

} // namespace

QString csvEscapedText(const QString& plain, bool header) {
    QString work = cutText(plain, kWorkText);
    if (header) {
        if (work.contains(u'[')) {
            for (QChar& c : work) {
                if (c == u',' || c == u'[')
                    c = u'_';
                else if (c == u']')
                    c = u' ';
            }
        }
        return rtrimmed(work);
    }
    // Doubling quotes can push the text past the work text's size: the end is lost, as it is
    // when each replacement is made in a text of fixed size. A cut through a doubled quote
    // drops its first half too, so every quote in the field stays doubled.
    work.replace(u'"', QStringLiteral("\"\""));
    if (work.size() > kWorkText) {
        work = cutText(work, kWorkText);
        qsizetype quotes = 0;
        while (quotes < work.size() && work[work.size() - 1 - quotes] == u'"')
            ++quotes;
        if (quotes % 2 == 1)
            work.chop(1);
    }
    work.replace(u'\n', u'|');
    work.remove(u'\r');
    return rtrimmed(work);
}

CsvColumnClass csvColumnClass(const QString& picture) {
    const QString head = clippedPicture(picture).left(2).toUpper();
    if (head == QLatin1String("@S"))
        return CsvColumnClass::Text;
    if (head == QLatin1String("@N"))
        return CsvColumnClass::Number;
    return CsvColumnClass::Formatted;
}

QString csvField(const Value& value, const QString& picture, bool header) {
    return csvField(value, picture, header, pictureLocale());
}

QString csvField(const Value& value, const QString& picture, bool header,
                 const PictureLocale& locale) {
    switch (csvColumnClass(picture)) {
    case CsvColumnClass::Text:
        return u'"' + csvEscapedText(value.toPlainText(), header) + u'"';
    case CsvColumnClass::Number:
        return cutText(blankTrimmed(value.toPlainText()), kNumberField);
    case CsvColumnClass::Formatted:
        break;
    }
    // An export formats the same few pictures for every record: each is parsed once.
    static QHash<QString, Picture> parsed;
    auto it = parsed.constFind(picture);
    if (it == parsed.constEnd()) {
        if (parsed.size() > 256)
            parsed.clear();
        it = parsed.insert(picture, Picture::parse(clippedPicture(picture)));
    }
    return u'"' + it->format(value, locale) + u'"';
}

} // namespace dlv
