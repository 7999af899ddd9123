// Bridges report values to the display pictures.
#include "platform/report/ReportFormat.h"

#include "platform/pictures/Picture.h"

namespace dlv {

// Sorts a QVariant into a number or a text for the picture formatter. Without a picture, the
// value's plain text is returned.
QString formatReportValue(const QString& picture, const QVariant& value) {
    Value v;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        v = Value(value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        // Going through decimal text drops binary noise: 0.1 + 0.2 becomes "0.300000". Digits past
        // the sixth decimal are rounded, and if parsing fails v keeps its default.
        if (auto d = parseNumberText(QString::number(value.toDouble(), 'f', 6)))
            v = Value(*d);
        break;
    // An invalid QVariant, such as a field with nothing to show, counts as empty text.
    case QMetaType::UnknownType:
        v = Value(QString());
        break;
    default:
        v = Value(value.toString());
        break;
    }
    if (picture.isEmpty())
        return v.toPlainText();
    return formatPicture(picture, v);
}

} // namespace dlv
