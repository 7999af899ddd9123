// CSV fields byte for byte: the export files are read by other programs that rely on them.
#include "platform/pictures/CsvField.h"

#include "platform/base/Text.h"
#include "platform/pictures/Picture.h"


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
    if (!header && plain.size() <= kWorkText) {
        // The usual field holds nothing to escape: it goes as it is, without its end blanks.
        bool plainText = true;
        for (const QChar c : plain) {
            if (c == u'"' || c == u'\n' || c == u'\r') {
                plainText = false;
                break;
            }
        }
        if (plainText)
            return rtrimmed(plain);
    }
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
    // The first two characters of the clipped picture; trailing blanks and NULs are not part
    // of it, so a picture of one character and blanks has no class letter.
    qsizetype end = picture.size();
    while (end > 0 && (picture[end - 1] == u' ' || picture[end - 1] == QChar(0)))
        --end;
    if (end < 2 || picture[0] != u'@')
        return CsvColumnClass::Formatted;
    const QChar letter = picture[1].toUpper();
    if (letter == u'S')
        return CsvColumnClass::Text;
    if (letter == u'N')
        return CsvColumnClass::Number;
    return CsvColumnClass::Formatted;
}

CsvColumn::CsvColumn(const QString& picture)
    : picture_(picture), class_(csvColumnClass(picture)) {
    if (class_ == CsvColumnClass::Formatted)
        parsed_ = Picture::parse(clippedPicture(picture));
}

QString CsvColumn::numberText(const Value& value) const {
    return cutText(blankTrimmed(value.toPlainText()), kNumberField);
}

QString CsvColumn::formatted(const Value& value, const PictureLocale& locale) const {
    return parsed_.format(value, locale);
}

QString CsvColumn::field(const Value& value, bool header, const PictureLocale& locale) const {
    switch (class_) {
    case CsvColumnClass::Text:
        return u'"' + csvEscapedText(value.toPlainText(), header) + u'"';
    case CsvColumnClass::Number:
        return numberText(value);
    case CsvColumnClass::Formatted:
        break;
    }
    return u'"' + formatted(value, locale) + u'"';
}

QString csvField(const Value& value, const QString& picture, bool header) {
    return csvField(value, picture, header, pictureLocale());
}

QString csvField(const Value& value, const QString& picture, bool header,
                 const PictureLocale& locale) {
    // The export's line writer keeps its columns prepared; a single field prepares its own.
    return CsvColumn(picture).field(value, header, locale);
}

} // namespace dlv
