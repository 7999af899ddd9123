// Printing display lists to the program-wide printer.
#include "platform/report/ReportPrinter.h"

#include "platform/report/ReportPainter.h"
#include "platform/report/ReportTextPrinter.h"
#include "platform/ui/Dialogs.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

namespace dlv {

// Sends chosen pages to a QPrinter through ReportPainter, or hands them to ReportTextPrinter. The
// QPrinter is either the caller's or one owned here, and printer_ points to it in both cases; own_
// is declared first, so it exists when printer_ is set from it. Choosing the text-only name just
// sets a flag that print() does not consult, so the caller picks print() or printText() by
// textOnly(). Both take 0-based page indexes, as parsePageList gives them.
ReportPrinter::ReportPrinter(QPrinter* shared)
    : own_(shared ? nullptr : std::make_unique<QPrinter>(QPrinter::HighResolution)),
      printer_(shared ? shared : own_.get()) {}

// Defined here because deleting the owned QPrinter needs its full type, which the header only
// declares.
ReportPrinter::~ReportPrinter() = default;

ReportPrinter& ReportPrinter::program() {
    static ReportPrinter p(&dlv::printer());
    return p;
}

QPrinter& ReportPrinter::printer() {
    return *printer_;
}

QStringList ReportPrinter::printerNames() {
    QStringList names = QPrinterInfo::availablePrinterNames();
    names << ReportTextPrinter::printerName();
    return names;
}

QString ReportPrinter::printerName() const {
    if (textOnly_)
        return ReportTextPrinter::printerName();
    return printer_->printerName();
}

// Choosing the text-only printer leaves the QPrinter's own name as it was.
void ReportPrinter::setPrinterName(const QString& name) {
    textOnly_ = name == ReportTextPrinter::printerName();
    if (!textOnly_)
        printer_->setPrinterName(name);
}

// An empty path goes back to the real printer; any other stays in force for later jobs too.
void ReportPrinter::setOutputFile(const QString& path) {
    printer_->setOutputFormat(path.isEmpty() ? QPrinter::NativeFormat : QPrinter::PdfFormat);
    printer_->setOutputFileName(path);
}

bool ReportPrinter::print(const DisplayList& list, const std::vector<int>& pages, QString* error) {
    std::vector<int> which = pages;
    if (which.empty())
        for (int i = 0; i < list.pageCount(); ++i)
            which.push_back(i);
    QPrinter& pr = *printer_;
    // Together with the zero margins below, this puts the painter's origin at the sheet's corner,
    // where the display list's positions start.
    pr.setFullPage(true);
    // The job is named by the job title alone; a report without one prints as an untitled job.
    pr.setDocName(list.jobTitle);
    const QString report = list.shownName();
    pr.setPageLayout(
        QPageLayout(QPageSize(list.paper == Paper::A4 ? QPageSize::A4 : QPageSize::Letter),
                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    const QString name = pr.outputFileName().isEmpty() ? pr.printerName() : pr.outputFileName();
    // Output to a file needs no installed printer, so the test applies only without one.
    if (pr.outputFileName().isEmpty() && (pr.printerName().isEmpty() || !pr.isValid())) {
        if (error)
            *error = QStringLiteral("No printer is available to print \"%1\".").arg(report);
        return false;
    }
    QPainter painter;
    if (!painter.begin(&pr)) {
        if (error)
            *error =
                QStringLiteral("The printer %1 could not start printing \"%2\".").arg(name, report);
        return false;
    }
    // Full page: the sheet's top left is the device origin.
    const double scale = pr.resolution() / 1000.0;
    // Beginning the painter opens the first sheet. The flag follows pages really printed, not loop
    // steps, so a skipped index at the start leaves no blank sheet.
    bool first = true;
    for (int p : which) {
        if (p < 0 || p >= list.pageCount())
            continue;
        if (!first && !pr.newPage()) {
            painter.end();
            if (error)
                *error = QStringLiteral("The printer %1 failed while printing \"%2\".")
                             .arg(name, report);
            return false;
        }
        first = false;
        ReportPainter::paint(painter, list.pages[p], scale);
    }
    // Ending the painter closes the job, and the printer's state is asked as well because an error
    // may show only there.
    if (!painter.end() || pr.printerState() == QPrinter::Error) {
        if (error)
            *error =
                QStringLiteral("The printer %1 failed while printing \"%2\".").arg(name, report);
        return false;
    }
    return true;
}

bool ReportPrinter::printText(const DisplayList& list, const std::vector<int>& pages,
                              const QString& path, QString* error) {
    return ReportTextPrinter::write(list, path, pages, error);
}

// Keeps the order and repeats as typed: "3,1-2,1" gives 2, 0, 1, 0. One bad part refuses the whole
// text, while empty parts between separators are skipped.
std::optional<std::vector<int>> ReportPrinter::parsePageList(const QString& text, int pageCount) {
    std::vector<int> out;
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[,;]")));
    static const QRegularExpression range(QStringLiteral("^\\s*(\\d+)\\s*(?:-\\s*(\\d+)\\s*)?$"));
    for (const QString& part : parts) {
        if (part.trimmed().isEmpty())
            continue;
        const auto m = range.match(part);
        if (!m.hasMatch())
            return std::nullopt;
        // A number too large for an int converts to 0 and is refused by the range test below.
        const int a = m.captured(1).toInt();
        const int b = m.captured(2).isEmpty() ? a : m.captured(2).toInt();
        // Since b is at least a, testing b against the page count bounds both; "5-3" fails here.
        if (a < 1 || b < a || b > pageCount)
            return std::nullopt;
        for (int i = a; i <= b; ++i)
            out.push_back(i - 1);
    }
    if (out.empty())
        return std::nullopt;
    return out;
}

} // namespace dlv
