// The CSV line writer behind every export of both programs: it owns the export file, builds one
// line at a time, turns a value into a field by its column's display picture, writes the line
// and reports every file failure in a message box. All routines work on the calling thread's
// writer state, so two exports on two threads never disturb each other.
//
//   if (!OpenExportFile(QString())) return;          // the "Export File" save dialog
//   ClearExportLine();
//   AddExportField(Value(rec.Task.str()), 0, "@s75");
//   AddExportField(Value(rec.DueDate), 0, "@d2");
//   if (!WriteExportLine()) ...                      // the user gave up after a failure
//   CloseExportFile();
//   QString p = AskExportPicture("@s75");            // empty when cancelled
#pragma once

#include "platform/pictures/CsvField.h"
#include "platform/pictures/Value.h"
#include "platform/records/LineFile.h"

#include <QString>
#include <vector>

namespace dlv {

// One thread's writer state; a new thread starts with an empty line and no file name.
struct ExportWriterState {
    LineFile file;            // the export file M_F
    QString line;             // M_F::RECORD up to ExportLinePos - 1
    int ExportLinePos = 0;    // 1-based position of the next character
    int ExportFirstField = 1; // 1 while no field is in the line
    QString ExportWorkText;   // a text value as it is escaped
    QString ExportFileName;   // the chosen path, whole; proposed by the next dialog
    // The pictures met so far, each prepared once; a line's fields come in the same order as
    // the line before, so the search starts after the last one found.
    std::vector<CsvColumn> columns;
    std::size_t nextColumn = 0;
};
ExportWriterState& exportWriterState();

constexpr int kExportLineSize = LineFile::kLineSize;
constexpr int kExportWorkText = 4000;
constexpr int kExportPicture = 30;

// An empty name asks with the save dialog; false when cancelled (silently) or failed.
bool OpenExportFile(const QString& fileName);
void ClearExportLine();
// `header` 1 for the header line (a column name), 0 for a record's value.
void AddExportField(const Value& value, int header, const QString& picture);
void AddExportSeparator();
void AddExportQuote();
// The value's text prepared in ExportWorkText (quotes doubled, line feeds to "|", carriage
// returns dropped; in header mode the bracket names made plain).
void EscapeExportText(const Value& value, int header);
// Every occurrence of `search` in ExportWorkText replaced; the text stays at most 4000 long.
void ReplaceAllText(const QString& search, const QString& replacement);
// False when the user chose Abort after a failure.
bool WriteExportLine();
void CloseExportFile();
// The picture dialog "Enter Picture...": the confirmed picture (30 characters, beginning with
// "@"), or an empty text when the user cancelled.
QString AskExportPicture(const QString& picture);

} // namespace dlv
