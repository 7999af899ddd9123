// The archive viewer's export as the user drives it: the nine columns offered, all of them with
// the header, the lines in completion-date order, repeats, a task left out of the key, an empty
// archive, and nothing written to ARCHIVE.
#include "ArchiveFixture.h"
#include "archview/Export.h"
#include "platform/pictures/PictureLocale.h"

using namespace dlv;

namespace {

// Drives the export window through the fixture's test driver and judges it by the file it leaves
// and the message it shows. The exporting tests open the window with openExport(), move fields
// into the export, then hand a path to exportTo(), which presses OK and turns the clock until the
// window is gone or a dialog waits. The result is read back here: the text is split at CR LF, so a
// lone LF inside a record stays in its line, and a file that cannot be opened gives the single
// entry "(no file)".
QStringList lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no file)")};
    QStringList out = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    // A closing CR LF leaves an empty last piece: "a\r\nb\r\n" splits into "a", "b" and "".
    // Dropping it makes the size the number of records.
    if (!out.isEmpty() && out.back().isEmpty())
        out.removeLast();
    return out;
}

const QStringList kColumns = {"Task Description", "Note",       "Assigned Staff",
                              "Dept or Category", "Start Date", "Due Date",
                              "Priority",         "Status",     "Date Completed"};

} // namespace

class TestArchiveExport : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchiveFixture> f;

    Window& openExport() {
        f->d.start([] { ExportProc(); });
        f->d.runUntilIdle();
        return f->d.window("Export");
    }
    void addAll(Window& w) {
        // Rows count from 1. Row i is still the ith field after i - 1 additions only because an
        // added field stays in the list.
        for (int i = 1; i <= kColumns.size(); ++i) {
            f->d.selectRow(w, "?AllFieldsList", i);
            f->d.press(w, "?AddButton");
        }
    }
    void exportTo(Window& w, const QString& path) {
        // The path is queued before OK is pressed, so that it is ready when the window asks for a
        // file.
        f->d.scriptFile(path);
        f->d.press(w, "?OkButton");
        for (int i = 0; i < 2000 && f->d.findWindow("Export"); ++i) {
            if (f->d.hasPendingDialog())
                break;
            f->d.advance(1);
        }
    }

private slots:
    void initTestCase() { setPictureLocale(PictureLocale{}); }
    void init() { f = std::make_unique<ArchiveFixture>(); }
    void cleanup() {
        // Dialogs are answered first, then the window is closed and its thread runs out, all
        // before the fixture is destroyed.
        while (f->d.hasPendingDialog())
            f->d.answer(1);
        if (Window* w = f->d.findWindow("Export"))
            f->d.closeBox(*w);
        f->d.runUntilIdle();
        f.reset();
    }

    void offersTheNineColumns() {
        Window& w = openExport();
        QCOMPARE(w.caption(), QString("Choose Fields for Export..."));
        QCOMPARE(w.designSize(), QSize(262, 180));
        QStringList offered;
        for (const QStringList& r : f->d.rows(w, "?AllFieldsList"))
            offered << r.value(0).trimmed();
        QCOMPARE(offered, kColumns);
        QCOMPARE(w.number("?OkButton"), 11);
        QCOMPARE(w.number("?CancelButton"), 12);
    }

    // Every column with the header; oldest completion first, repeats both written; a task whose
    // completion date, staff, priority and description are all empty is not in the key.
    void exportsEveryArchivedTaskByCompletion() {
        // The two "Second" tasks share a date, so staff decides and Ann precedes Bob although she
        // is added later. The last row has only a department, which leaves three records and the
        // header.
        f->add({{"Second", "Bob", "Admin", day(2026, 2, 1), "High", day(2026, 1, 1),
                 day(2026, 1, 20), "Complete", "line one\nsays \"hi\""},
                {"First", "Ann", "Sales", day(2025, 12, 1), "Low", day(2025, 11, 1)},
                {"Second", "Ann", "Sales", day(2026, 2, 1), "Medium"},
                {"", "", "Sales", 0, ""}});
        const QByteArray before = f->archiveDigest();
        Window& w = openExport();
        addAll(w);
        f->d.setChecked(w, "?IncludeHeaderRecord", true);
        const QString path = f->d.workFolder() + "/archive.csv";
        exportTo(w, path);
        QVERIFY(!f->d.findWindow("Export"));
        const QStringList got = lines(path);
        QCOMPARE(got.size(), 4);
        QCOMPARE(got[0], "\"" + kColumns.join("\",\"") + "\"");
        QVERIFY(got[1].startsWith("\"First\",\"\",\"Ann\",\"Sales\",\"11/01/2025\""));
        QVERIFY(got[1].endsWith("\"Low\",\"Complete\",\"12/01/2025\""));
        QVERIFY(got[2].startsWith("\"Second\",\"\",\"Ann\""));
        // The line break in the note is written as "|" and its quotes are doubled, so the record
        // stays on one line.
        QVERIFY(got[3].startsWith("\"Second\",\"line one|says \"\"hi\"\"\",\"Bob\""));
        QCOMPARE(f->archiveDigest(), before);
    }

    void emptyArchiveGivesNoRecords() {
        Window& w = openExport();
        f->d.selectRow(w, "?AllFieldsList", 7);
        f->d.press(w, "?AddButton");
        f->d.setChecked(w, "?IncludeHeaderRecord", true);
        // The button is queued beforehand; otherwise exportTo() would stop at the unanswered
        // message.
        f->d.scriptButton(ButtonOk);
        const QString path = f->d.workFolder() + "/empty.csv";
        exportTo(w, path);
        QCOMPARE(f->d.lastMessage().caption, QString("No Records"));
        QVERIFY(!f->d.findWindow("Export"));
        const QStringList got = lines(path);
        // Both outcomes are accepted: a file with the header alone, or none.
        QVERIFY(got == QStringList{"\"Priority\""} || got == QStringList{"(no file)"});
        QVERIFY(!QFileInfo::exists("TODO.TPS"));
    }
};

QTEST_MAIN(TestArchiveExport)
#include "tst_archive_export.moc"
