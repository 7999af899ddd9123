// PDF output through QPdfWriter at 1200 dots to the inch.
#include "platform/report/ReportPdf.h"

#include "platform/report/ReportPainter.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace dlv {

// Writes the pages in list order through one painter that stays open for the whole file. The path
// is first opened and emptied as a plain file, so a path that cannot be written is reported before
// any PDF work starts. Failures after that point return false with a fixed message, and the file's
// earlier content is already gone.
bool ReportPdf::write(const DisplayList& list, const QString& path, QString* error) {
    {
        // The probe yields the system's own error text, and the block closes it before the writer
        // opens the same path.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            if (error)
                *error = probe.errorString();
            return false;
        }
    }
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setTitle(list.jobTitle);
    writer.setCreator(QStringLiteral("Dolvan"));
    const QPageSize size(list.paper == Paper::A4 ? QPageSize::A4 : QPageSize::Letter);
    writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("The PDF file could not be started.");
        return false;
    }
    // 1200 dots to the inch give 1.2 dots per thousandth.
    const double scale = writer.resolution() / 1000.0;
    for (int i = 0; i < list.pageCount(); ++i) {
        // The painter begins on the first page, so a new one is started only between pages.
        if (i > 0)
            writer.newPage();
        ReportPainter::paint(painter, list.pages[i], scale);
    }
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("The PDF file could not be finished.");
        return false;
    }
    return true;
}

} // namespace dlv
