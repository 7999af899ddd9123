// The CSV line writer: per-thread line state over the text-file driver, and its file messages.
#include "common/ExportLineWriter.h"

#include "common/ExportPictureDialog.h"
#include "platform/base/LogicalThread.h"
#include "platform/base/Services.h"
#include "platform/base/Text.h"
#include "platform/pictures/CsvField.h"
#include "platform/ui/Dialogs.h"

namespace dlv {

namespace {

// Builds CSV lines field by field in the calling thread's state and writes them to that thread's
// export file. After OpenExportFile(), each line starts with ClearExportLine(), takes one
// AddExportField() per column and goes out with WriteExportLine(); CloseExportFile() ends the run.
// AddExportField() puts the comma in front, picks the form of the field from its prepared picture
// and adds the pieces through one routine that keeps the line within its size. File failures are
// shown by fileMessage(), which reads the error from the same state.
ThreadLocal<ExportWriterState>& states() {
    static ThreadLocal<ExportWriterState> s;
    return s;
}

// The line never grows past its record's size: what does not fit is lost.
void appendToLine(ExportWriterState& st, QStringView text) {
    const qsizetype room = kExportLineSize - st.line.size();
    if (room <= 0)
        return;
    // A cut between the two halves of a surrogate pair would leave a broken character, so the cut
    // moves back by one and the pair is dropped whole.
    qsizetype n = std::min(room, text.size());
    if (n < text.size() && n > 0 && text[n - 1].isHighSurrogate())
        --n;
    st.line.append(text.left(n));
    // The position is 1-based and points past the text: a line of 10 characters gives 11.
    st.ExportLinePos = static_cast<int>(st.line.size()) + 1;
}

// The comma goes before a field, not after it, so a finished line has none at its end.
void addSeparator(ExportWriterState& st) {
    if (st.ExportFirstField == 0)
        appendToLine(st, u",");
}

// The result stays in ExportWorkText, where ReplaceAllText() can work on it further.
void escapeText(ExportWriterState& st, const Value& value, int header) {
    st.ExportWorkText = csvEscapedText(value.toPlainText(), header != 0);
}

// The search goes round the list from the last hit. With three pictures prepared and the third
// just used, nextColumn is 3, (3 + 0) % 3 is 0, and the first column of the next line is found at
// the first comparison. The reference returned holds only until the next call, which may erase or
// add elements.
const CsvColumn& preparedColumn(ExportWriterState& st, const QString& picture) {
    const std::size_t n = st.columns.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = (st.nextColumn + k) % n;
        if (st.columns[i].picture() == picture) {
            st.nextColumn = i + 1;
            return st.columns[i];
        }
    }
    // At 64 prepared pictures the first 32 are erased, and the new one becomes the 33rd. An erased
    // picture is simply prepared again when it comes back.
    if (n >= 64) // pictures typed one after another: the oldest go
        st.columns.erase(st.columns.begin(), st.columns.begin() + 32);
    st.columns.emplace_back(picture);
    st.nextColumn = st.columns.size();
    return st.columns.back();
}

// The file name is appended directly, so `operation` has to end with a blank. `answer` is
// optional, for callers that offer a choice of buttons.
void fileMessage(const char* operation, int buttons = ButtonOk, int defaultButton = ButtonOk,
                 int* answer = nullptr) {
    ExportWriterState& st = exportWriterState();
    const QString text = QStringLiteral("Error #%1 - %2")
                             .arg(st.file.lastError())
                             .arg(rtrimmed(st.file.lastErrorText()));
    const QString caption = QString::fromLatin1(operation) + rtrimmed(st.ExportFileName);
    const int a = message(text, caption, MessageIcon::Hand, buttons, defaultButton);
    if (answer)
        *answer = a;
}

} // namespace

ExportWriterState& exportWriterState() {
    return states().get();
}

bool OpenExportFile(const QString& fileName) {
    ExportWriterState& st = exportWriterState();
    if (!fileName.isEmpty()) {
        st.ExportFileName = fileName;
    } else {
        const QString chosen =
            askSaveFile(QStringLiteral("Export File"),
                        QStringLiteral("Export Files|*.CSV|All Files|*.*"), st.ExportFileName);
        // On cancel the earlier name is left in the state, so the next dialog still proposes it.
        if (chosen.isEmpty())
            return false;
        st.ExportFileName = chosen; // whole, however long the path
    }
    if (st.file.create(st.ExportFileName) != 0) {
        fileMessage("Cannot CREATE ");
        return false;
    }
    if (st.file.open() != 0) {
        fileMessage("Cannot OPEN ");
        // The file was created just above, so a failed open takes it away again instead of leaving
        // it on the disk.
        st.file.remove(); // a failure here is of no further interest
        return false;
    }
    return true;
}

// Needed before the first line as well: a new thread's ExportLinePos starts at 0, not 1. Setting
// ExportFirstField to 1 holds back the comma before the first field.
void ClearExportLine() {
    ExportWriterState& st = exportWriterState();
    st.line.resize(0); // keeps its room for the next line
    st.ExportLinePos = 1;
    st.ExportFirstField = 1;
}

void AddExportSeparator() {
    addSeparator(exportWriterState());
}

void AddExportQuote() {
    appendToLine(exportWriterState(), u"\"");
}

void EscapeExportText(const Value& value, int header) {
    escapeText(exportWriterState(), value, header);
}

void ReplaceAllText(const QString& search, const QString& replacement) {
    // An empty search text matches at every position, so it never enters the loop.
    if (search.isEmpty())
        return;
    QString& work = exportWriterState().ExportWorkText;
    qsizetype at = 0;
    // Moving past the inserted text keeps the loop finite when the replacement contains the search
    // text: "a" to "aa" turns "aba" into "aaba", goes on at 2, and ends with "aabaa".
    while ((at = work.indexOf(search, at)) >= 0) {
        work = work.left(at) + replacement + work.mid(at + search.size());
        // The cut can leave `at` beyond the end of the text; indexOf() then finds nothing and the
        // loop ends.
        if (work.size() > kExportWorkText)
            work.truncate(kExportWorkText);
        at += replacement.size(); // what was put in is never searched again
    }
}

void AddExportField(const Value& value, int header, const QString& picture) {
    ExportWriterState& st = exportWriterState();
    addSeparator(st);
    const CsvColumn& column = preparedColumn(st, picture);
    switch (column.columnClass()) {
    case CsvColumnClass::Text:
        appendToLine(st, u"\"");
        // A column name is cut to 50 characters before it is escaped, so the cut cannot split a
        // doubled quote; the escaped name may be longer than 50.
        escapeText(st, header ? Value(value.toPlainText().left(50)) : value, header);
        appendToLine(st, st.ExportWorkText);
        appendToLine(st, u"\"");
        break;
    case CsvColumnClass::Number:
        appendToLine(st, column.numberText(value));
        break;
    case CsvColumnClass::Formatted:
        appendToLine(st, u"\"");
        appendToLine(st, column.formatted(value, pictureLocale()));
        appendToLine(st, u"\"");
        break;
    }
    // Cleared even when the value was empty, so an empty first field still gets its comma before
    // the second.
    st.ExportFirstField = 0;
}

bool WriteExportLine() {
    ExportWriterState& st = exportWriterState();
    // Each Retry adds the same unchanged line again, with no limit on attempts; only success or
    // Abort leaves the loop.
    while (st.file.add(st.line) != 0) {
        int answer = 0;
        fileMessage("Cannot ADD to ", ButtonAbort | ButtonRetry, ButtonAbort, &answer);
        if (answer == ButtonAbort)
            return false;
    }
    return true;
}

void CloseExportFile() {
    ExportWriterState& st = exportWriterState();
    // A failed close is only shown to the user; the caller gets no result to test.
    if (st.file.close() != 0)
        fileMessage("Cannot CLOSE ");
}

QString AskExportPicture(const QString& picture) {
    return ExportPictureDialog::ask(picture);
}

} // namespace dlv
