// Writes a display list as a PDF file, one PDF page per report page.
#pragma once

#include "platform/report/DisplayList.h"

#include <QString>

namespace dlv {

class ReportPdf {
public:
    // False with the reason in `error` when the file cannot be written.
    static bool write(const DisplayList& list, const QString& path, QString* error = nullptr);
};

} // namespace dlv
