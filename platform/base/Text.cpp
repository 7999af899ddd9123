// Fixed-width text helpers.
#include "platform/base/Text.h"

#include <QByteArray>
#include <QTextBoundaryFinder>
#include <cstring>

namespace dlv {

// Turns text into blank-padded UTF-8 fields and back, with trailing blanks and NULs treated as
// padding. Writing trims the text, cuts it with fitUtf8 at a boundary found by graphemePrefix,
// fills the field with blanks and copies the bytes over them. Reading drops the padding before it
// decodes, and comparing trims and folds both sides first.
QString rtrimmed(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && (s[n - 1] == u' ' || s[n - 1] == QChar(0)))
        --n;
    return n == s.size() ? s : s.left(n);
}

QString caseFolded(const QString& s) {
    return s.toCaseFolded();
}

QString readFixedText(const char* p, std::size_t size) {
    std::size_t n = size;
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0'))
        --n;
    return QString::fromUtf8(p, static_cast<qsizetype>(n));
}

namespace {
std::size_t utf8Bytes(QStringView s) {
    std::size_t n = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < 0x80)
            n += 1;
        else if (c < 0x800)
            n += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            // A surrogate pair is two UTF-16 units but one character of four bytes, so its second
            // unit is skipped.
            n += 4;
            ++i;
        } else
            n += 3;
    }
    return n;
}
} // namespace

qsizetype graphemePrefix(const QString& text, qsizetype maxUnits, std::size_t maxBytes) {
    const bool unitsOk = maxUnits <= 0 || text.size() <= maxUnits;
    if (unitsOk && (maxBytes == 0 || utf8Bytes(text) <= maxBytes))
        return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype best = 0;
    std::size_t bytes = 0;
    qsizetype from = 0;
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        bytes += utf8Bytes(QStringView(text).mid(from, at - from));
        if ((maxUnits > 0 && at > maxUnits) || (maxBytes > 0 && bytes > maxBytes))
            break;
        // The last boundary that still fitted is kept. For "aéb" with a limit of 3 bytes the sums
        // are 1, 3 and 4, so the walk stops at the third cluster and returns 2.
        best = at;
        from = at;
    }
    return best;
}

QString fitUtf8(const QString& text, std::size_t bytes) {
    const QString t = rtrimmed(text);
    if (utf8Bytes(t) <= bytes)
        return t;
    if (bytes == 0)
        return QString();
    return rtrimmed(t.left(graphemePrefix(t, 0, bytes)));
}

std::size_t utf8Size(const QString& text) {
    return static_cast<std::size_t>(rtrimmed(text).toUtf8().size());
}

bool writeFixedText(char* p, std::size_t size, const QString& text) {
    const QString fitted = fitUtf8(text, size);
    const QByteArray u = fitted.toUtf8();
    // The blanks go in first so that what the text does not cover is padding; fitUtf8 has already
    // held the copy to `size` bytes.
    std::memset(p, ' ', size);
    std::memcpy(p, u.constData(), static_cast<std::size_t>(u.size()));
    // Both lengths are trimmed ones, so losing only trailing blanks does not count as shortening.
    return fitted.size() == rtrimmed(text).size();
}

int compareNoCase(const QString& a, const QString& b) {
    const int c = QString::compare(rtrimmed(a).toCaseFolded(), rtrimmed(b).toCaseFolded());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace dlv
