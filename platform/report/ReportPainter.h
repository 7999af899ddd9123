// Draws one page of a display list with a QPainter: the preview, the printer and PDF all use it.
#pragma once

#include "platform/report/DisplayList.h"

class QPainter;

namespace dlv {

class ReportPainter {
public:
    // Draws `page` with the painter's origin at the sheet's top left and `scale` device units
    // per thousandth of an inch.
    static void paint(QPainter& p, const DisplayPage& page, double scale);
};

} // namespace dlv
