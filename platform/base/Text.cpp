// Fixed-width text helpers.
#include "platform/base/Text.h"

#include <QByteArray>
#include <cstring>

namespace dlv {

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

QString fitUtf8(const QString& text, std::size_t bytes) {
    QByteArray u = rtrimmed(text).toUtf8();
    if (static_cast<std::size_t>(u.size()) <= bytes)
        return rtrimmed(text);
    std::size_t n = bytes;
    // Step back over continuation bytes so no character is cut.
    while (n > 0 && (static_cast<unsigned char>(u[static_cast<qsizetype>(n)]) & 0xC0) == 0x80)
        --n;
    return QString::fromUtf8(u.constData(), static_cast<qsizetype>(n));
}

std::size_t utf8Size(const QString& text) {
    return static_cast<std::size_t>(rtrimmed(text).toUtf8().size());
}

bool writeFixedText(char* p, std::size_t size, const QString& text) {
    const QString fitted = fitUtf8(text, size);
    const QByteArray u = fitted.toUtf8();
    std::memset(p, ' ', size);
    std::memcpy(p, u.constData(), static_cast<std::size_t>(u.size()));
    return fitted.size() == rtrimmed(text).size();
}

int compareNoCase(const QString& a, const QString& b) {
    const int c = QString::compare(rtrimmed(a).toCaseFolded(), rtrimmed(b).toCaseFolded());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace dlv
