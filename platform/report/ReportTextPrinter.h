// The text-only pseudo-printer "Generic / Text Only": the pages as plain text on a grid of
// 10 columns and 6 lines to the inch (Courier 10), lines ended by CR LF, a form feed between
// pages. A text prints on the line its top lies in (a quarter of a line's tolerance) and in the
// column of its left edge, so the sheet's margins print as blank lines and columns. Boxes, lines
// and images print nothing.
#pragma once

#include "platform/report/DisplayList.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace dlv {

class ReportTextPrinter {
public:
    static QString printerName() { return QStringLiteral("Generic / Text Only"); }
    // The text of the pages (0-based indexes; empty: all), UTF-8.
    static QByteArray text(const DisplayList& list, const std::vector<int>& pages = {});
    // Writes it to `path`; false with the reason in `error`.
    static bool write(const DisplayList& list, const QString& path,
                      const std::vector<int>& pages = {}, QString* error = nullptr);
};

} // namespace dlv
