// Report values shown by display pictures: the one picture formatter of the program.
#pragma once

#include <QString>
#include <QVariant>

namespace dlv {

// A QString is a text value; integers (day numbers, clock times, counts) are numbers; a
// double is converted exactly where it can be. The formatted text is returned as the picture
// makes it (blanks kept).
QString formatReportValue(const QString& picture, const QVariant& value);

} // namespace dlv
