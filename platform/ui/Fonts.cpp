// Face mapping and colour conversion for windows built from descriptions.
#include "platform/ui/Fonts.h"

#include <QColor>

namespace dlv {

// Turns font and colour descriptions into Qt fonts and colours. windowFont lays a description over
// an 8-point default through makeFont, which maps the face name, and colorOf and bgrOf are
// inverses for plain colours.
QString mappedFace(const QString& face) {
    const QString f = face.trimmed().toLower();
    if (f.isEmpty() || f == u"arial" || f == u"ms sans serif" || f == u"microsoft sans serif" ||
        f == u"helv" || f == u"tahoma" || f == u"system")
        return QStringLiteral("Liberation Sans");
    if (f == u"courier" || f == u"courier new")
        return QStringLiteral("Liberation Mono");
    if (f == u"times new roman" || f == u"times")
        return QStringLiteral("Liberation Serif");
    return face;
}

QFont makeFont(const FontDesc& d, const QFont& base) {
    QFont f = base;
    if (!d.face.isEmpty())
        f.setFamily(mappedFace(d.face));
    if (d.size > 0)
        f.setPointSize(d.size);
    // Styles are only added: a bold base stays bold when the description is not.
    if (d.bold)
        f.setBold(true);
    if (d.italic)
        f.setItalic(true);
    if (d.underline)
        f.setUnderline(true);
    return f;
}

QFont windowFont(const FontDesc& d) {
    QFont base(QStringLiteral("Liberation Sans"), 8);
    return makeFont(d, base);
}

QColor colorOf(int bgr) {
    if (bgr < 0)
        return QColor();
    // Red is the low byte: 0xFF8000 gives red 0, green 128, blue 255.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int bgrOf(const QColor& c) {
    if (!c.isValid())
        return -1;
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

} // namespace dlv
