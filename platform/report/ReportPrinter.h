// The program-wide printer that reports print to: a real printer (QPrinter, full page, the
// report's paper, the job title as document name) or the pseudo-printer "Generic / Text Only",
// which writes the pages as plain text to a file.
//
//   ReportPrinter& p = ReportPrinter::program();
//   p.setPrinterName(ReportTextPrinter::printerName());   // what Print Setup chose
//   if (!p.print(list, pages, &error)) message(error, ...);   // real printers
//   p.printText(list, pages, path, &error);                     // the text-only printer
#pragma once

#include "platform/report/DisplayList.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QPrinter;

namespace dlv {

class ReportPrinter {
public:
    // Without a printer object of its own it uses `shared` (not owned).
    explicit ReportPrinter(QPrinter* shared = nullptr);
    ~ReportPrinter();
    // The program-wide one: the runtime's printer, which the printer set-up dialog sets up.
    static ReportPrinter& program();

    // The printer's settings object (for the printer set-up dialog).
    QPrinter& printer();
    // Installed printers followed by the text-only pseudo-printer.
    static QStringList printerNames();
    QString printerName() const;
    void setPrinterName(const QString& name);
    bool textOnly() const { return textOnly_; }
    // Tests and "print to file": the real printer writes a PDF to this path instead.
    void setOutputFile(const QString& path);

    // Prints the pages (0-based indexes; empty: all). False with the reason in `error` when the
    // printer cannot start or fails; nothing is reported as printed then.
    bool print(const DisplayList& list, const std::vector<int>& pages, QString* error);
    // The text-only printer to a file.
    bool printText(const DisplayList& list, const std::vector<int>& pages, const QString& path,
                   QString* error);

    // "1-3, 5" to 0-based indexes; nothing when the text is not a list of pages that exist.
    static std::optional<std::vector<int>> parsePageList(const QString& text, int pageCount);

private:
    std::unique_ptr<QPrinter> own_;
    QPrinter* printer_;
    bool textOnly_ = false;
};

} // namespace dlv
