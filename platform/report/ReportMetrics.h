// Text measured at one fixed reference resolution (1000 units to the inch, no hinting), so that
// the preview, the printer and PDF break lines in the same places.
#pragma once

#include "platform/report/DisplayList.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace dlv {

class ReportMetrics {
public:
    // The font for drawing and measuring in thousandths of an inch (pixel size = points/72*1000).
    static QFont font(const DisplayFont& f);
    // Widths and heights in thousandths of an inch.
    static double width(const DisplayFont& f, const QString& text);
    static int lineHeight(const DisplayFont& f);
    static int ascent(const DisplayFont& f);
    // The longest start of `text` that fits `width` (whole characters).
    static QString fit(const DisplayFont& f, const QString& text, int width);
    // `text` broken into lines no wider than `width`: at its own line breaks (CR LF, LF or CR)
    // and between words; a word wider than the line is broken between characters.
    static QStringList breakLines(const DisplayFont& f, const QString& text, int width);
};

} // namespace dlv
