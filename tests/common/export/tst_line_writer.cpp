// The CSV line writer as the export windows use it: lines in the file byte for byte, the file
// messages with their answers (faults injected, a full disk included), the save dialog, the
// writer state of each thread and the picture dialog.
#include "common/ExportLineWriter.h"
#include "platform/base/Dates.h"
#include "platform/pictures/PictureLocale.h"
#include "platform/records/FaultInjection.h"
#include "platform/records/RecordErrors.h"
#include "platform/testkit/TestDriver.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace dlv;

namespace {

// One field as AddExportField takes it; the header flag is given once for the whole line.
struct Column {
    Value value;
    QString picture;
};
using Columns = QList<Column>;

// The placeholder tells a file that cannot be opened from one that is empty.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Runs `body` on a logical thread of its own and waits until every thread is idle.
void onThread(TestDriver& d, std::function<void()> body) {
    // A thread held in an unanswered message also counts as idle, so this can return before the
    // body has finished. Whatever the body captures by reference must outlive it.
    d.start(std::move(body));
    d.runUntilIdle();
}

// Builds and writes one line on the calling thread, which must have the export file open. The line
// is cleared first because fields are appended to that thread's state. A failed QVERIFY leaves
// only this helper, not its caller.
void writeLine(const Columns& columns, int header = 0) {
    ClearExportLine();
    for (const Column& c : columns)
        AddExportField(c.value, header, c.picture);
    QVERIFY(WriteExportLine());
}

} // namespace

Q_DECLARE_METATYPE(Columns)

class TestLineWriter : public QObject {
    Q_OBJECT
private slots:
    // The expected dates and times below are spelled in this locale, so it is fixed before the
    // first test.
    void initTestCase() { setPictureLocale(PictureLocale{}); } // M/d/yyyy, 12-hour
    // Armed faults are global. This runs after every data row too, so a fault that never fired
    // cannot reach the next one.
    void cleanup() { FaultInjection::disarmAll(); }

    void lines_data() {
        QTest::addColumn<Columns>("columns");
        QTest::addColumn<int>("header");
        QTest::addColumn<QByteArray>("expected");
        const Value jan15(dayNumberOf(2002, 1, 15));
        // One character short of the 4000 a text field may hold, so the next character decides
        // what happens at the cut.
        const QString x3999(3999, 'x');
        QTest::newRow("quote doubled")
            << Columns{{"a\"b", "@s35"}} << 0 << QByteArray("\"a\"\"b\"");
        // A CR LF pair and a lone LF each become one bar, while a lone CR vanishes, which joins
        // "three" and "four".
        QTest::newRow("line breaks") << Columns{{"one\r\ntwo\nthree\rfour", "@s255"}} << 0
                                     << QByteArray("\"one|two|threefour\"");
        QTest::newRow("4000 characters")
            << Columns{{QString(4000, 'y'), "@s255"}} << 0 << '"' + QByteArray(4000, 'y') + '"';
        QTest::newRow("4001 characters")
            << Columns{{QString(4001, 'y'), "@s255"}} << 0 << '"' + QByteArray(4000, 'y') + '"';
        // Doubling the quote would need 3999 + 2 = 4001 characters. The pair is dropped whole,
        // since a single quote left behind would read as the end of the field.
        QTest::newRow("quote at the cut")
            << Columns{{x3999 + "\"z", "@s255"}} << 0 << '"' + QByteArray(3999, 'x') + '"';
        // Here 3998 + 2 = 4000, so the pair just fits and only the z is lost; the third quote
        // closes the field.
        QTest::newRow("quote before the cut") << Columns{{x3999.left(3998) + "\"z", "@s255"}} << 0
                                              << '"' + QByteArray(3998, 'x') + "\"\"\"";
        // The comma inside the text is protected by the quotes, and @d2 pads the month to two
        // places, which gives the leading blank.
        QTest::newRow("several columns")
            << Columns{{"Call Ann", "@s75"}, {"Sales, North", "@s35"}, {jan15, "@d2"}} << 0
            << QByteArray("\"Call Ann\",\"Sales, North\",\" 1/15/2002\"");
        // A number picture, in either letter case, writes the trimmed value without quotes and
        // does not demand digits. An empty value gives an empty column.
        QTest::newRow("numbers unquoted")
            << Columns{{73000, "@n9"}, {"  12 ", "@N5"}, {"a, b", "@n9"}, {"", "@n5"}} << 0
            << QByteArray("73000,12,a, b,");
        // Number columns have their own, shorter limit: 49 of the 60 digits remain.
        QTest::newRow("number cut at 49")
            << Columns{{QString(60, '7'), "@n5"}} << 0 << QByteArray(49, '7');
        // With B a zero value becomes blanks, ten for the date and eight for the time, instead of
        // an empty date or midnight. Real values are not padded.
        QTest::newRow("dates and times with B")
            << Columns{{jan15, "@D17B"}, {0, "@D17B"}, {clockOf(9, 5), "@T7B"}, {0, "@T7B"}} << 0
            << QByteArray("\"1/15/2002\",\"          \",\"9:05 AM\",\"        \"");
        QTest::newRow("date without B")
            << Columns{{0, "@d2"}, {0, "@t7"}} << 0 << QByteArray("\"  /  /    \",\"12:00 AM\"");
        // A date is just its day number unless the picture is a date picture; a text picture only
        // adds the quotes.
        QTest::newRow("date as text and number")
            << Columns{{jan15, "@s12"}, {jan15, "@n9"}} << 0 << QByteArray("\"73432\",73432");
        QTest::newRow("text width ignored")
            << Columns{{"a longer text", "@s5"}} << 0 << QByteArray("\"a longer text\"");
        // The x at the end lies beyond the 30 characters kept, so the picture still works as a
        // plain number picture.
        QTest::newRow("long picture cut to 30")
            << Columns{{5, "@n" + QString(40, ' ') + "x"}} << 0 << QByteArray("5");
        QTest::newRow("non-ASCII text") << Columns{{QString::fromUtf8("Grüße „Büro“ 日本"), "@s35"}}
                                        << 0 << QByteArray("\"Grüße „Büro“ 日本\"");
        // The limit counts characters, not bytes: é is the 4000th character and stays, though it
        // takes two bytes in the UTF-8 file, and the euro sign is cut.
        QTest::newRow("non-ASCII at the cut") << Columns{{x3999 + QString::fromUtf8("é€"), "@s255"}}
                                              << 0 << '"' + QByteArray(3999, 'x') + "é\"";
        // The emoji takes two UTF-16 units, 3999 + 2 = 4001. Half a pair is not a valid character,
        // so both units go.
        QTest::newRow("surrogate pair at the cut")
            << Columns{{x3999 + QString::fromUtf8("😀"), "@s255"}} << 0
            << '"' + QByteArray(3999, 'x') + '"';
        QTest::newRow("empty text")
            << Columns{{"", "@s12"}, {"   ", "@s12"}} << 0 << QByteArray("\"\",\"\"");
        // Header names follow other rules than data: an index in brackets turns into an underscore
        // and the number, so "Note[2]" becomes "Note_2".
        QTest::newRow("header names")
            << Columns{{"Due Date", "@s50"}, {"Note[2]", "@s50"}, {"a,b", "@s50"}, {"q\"t", "@s50"}}
            << 1 << QByteArray("\"Due Date\",\"Note_2\",\"a,b\",\"q\"t\"");
        // Names have a limit of 50, far below that of data text.
        QTest::newRow("header name cut at 50")
            << Columns{{QString(60, 'n'), "@s50"}} << 1 << '"' + QByteArray(50, 'n') + '"';
    }
    void lines() {
        QFETCH(Columns, columns);
        QFETCH(int, header);
        QFETCH(QByteArray, expected);
        TestDriver d;
        const QString path = d.workFolder() + "/out.csv";
        onThread(d, [&] {
            QVERIFY(OpenExportFile(path));
            writeLine(columns, header);
            CloseExportFile();
        });
        QVERIFY(d.shownMessages().empty());
        // Every line ends in CR LF on any platform, the last one included.
        QCOMPARE(contents(path), expected + "\r\n");
    }

    void lineRoutines() {
        TestDriver d;
        onThread(d, [&] {
            ClearExportLine();
            // The state belongs to the running thread, so the reference has to be taken inside the
            // body.
            ExportWriterState& st = exportWriterState();
            // The position is that of the next character, counted from 1: an empty line gives 1, a
            // line holding one quote gives 2.
            QCOMPARE(st.ExportLinePos, 1);
            QCOMPARE(st.ExportFirstField, 1);
            AddExportSeparator(); // nothing before the first field
            AddExportQuote();
            QCOMPARE(st.line, QString("\""));
            QCOMPARE(st.ExportLinePos, 2);
            // The first-field flag is still set, so no comma goes in before this field, although
            // the line already holds a quote. The field adds its own two quotes around v, and the
            // separator after it adds the comma.
            AddExportField(Value("v"), 0, "@s5");
            AddExportSeparator();
            QCOMPARE(st.line, QString("\"\"v\","));
            QCOMPARE(st.ExportFirstField, 0);

            st.ExportWorkText = "aXa";
            ReplaceAllText("a", "aa"); // what was put in is not searched again
            QCOMPARE(st.ExportWorkText, QString("aaXaa"));
            // An empty search text would match everywhere, so it must change nothing.
            ReplaceAllText("", "z");
            QCOMPARE(st.ExportWorkText, QString("aaXaa"));
            // The result would be 3999 + 2 = 4001 characters and is cut to the 4000 of the work
            // text.
            st.ExportWorkText = QString(3999, 'x') + "\"";
            ReplaceAllText("\"", "\"\"");
            QCOMPARE(st.ExportWorkText.size(), qsizetype(4000));
            EscapeExportText(Value("a\"b\r\nc"), 0);
            QCOMPARE(st.ExportWorkText, QString("a\"\"b|c"));
            // As a header name, both the bracket and the comma inside it become underscores, and
            // the closing bracket is dropped.
            EscapeExportText(Value("x[1,2]"), 1);
            QCOMPARE(st.ExportWorkText, QString("x_1_2"));
        });
    }

    // However many columns are added, the line stays within its record of 16000 characters.
    void lineCannotOverflow() {
        TestDriver d;
        const QString path = d.workFolder() + "/wide.csv";
        onThread(d, [&] {
            QVERIFY(OpenExportFile(path));
            ClearExportLine();
            // Three quoted fields with their commas take 12008 characters. The fourth would bring
            // the line to 16011, so the limit is met inside it and the last two fields find no
            // room.
            for (int i = 0; i < 6; ++i)
                AddExportField(Value(QString(4000, QChar('a' + i))), 0, "@s255");
            QCOMPARE(exportWriterState().line.size(), qsizetype(16000));
            QVERIFY(WriteExportLine());
            CloseExportFile();
        });
        const QByteArray bytes = contents(path);
        // The 16000 characters are all ASCII, one byte each, plus CR LF.
        QCOMPARE(bytes.size(), 16002);
        QVERIFY(bytes.startsWith('"' + QByteArray(4000, 'a') + "\",\""));
    }

    // Each line is in the file once WriteExportLine returns, before the next is built.
    void eachLineReachesTheFile() {
        TestDriver d;
        const QString path = d.workFolder() + "/two.csv";
        // Filled while the export file is still open, so a line held back in a buffer until the
        // close would show up as missing.
        QList<QByteArray> seen;
        onThread(d, [&] {
            QVERIFY(OpenExportFile(path));
            writeLine({{"first", "@s12"}});
            seen << contents(path);
            writeLine({{"second", "@s12"}});
            seen << contents(path);
            CloseExportFile();
        });
        QCOMPARE(seen, (QList<QByteArray>{"\"first\"\r\n", "\"first\"\r\n\"second\"\r\n"}));
    }

    void failures_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QByteArray>("left"); // the file afterwards
        QTest::newRow("create refused")
            << "lineCreate" << RecordError::AccessDenied << "Cannot CREATE "
            << "Error #5 - Access Denied" << false << QByteArray("<missing>");
        // A refused open must not leave an empty file behind either.
        QTest::newRow("open refused")
            << "lineOpen" << RecordError::AccessDenied << "Cannot OPEN "
            << "Error #5 - Access Denied" << false << QByteArray("<missing>");
        // The line was written before the close was tried, so it stays in the file although the
        // user sees an error.
        QTest::newRow("close fails")
            << "lineClose" << RecordError::FileSystemError << "Cannot CLOSE "
            << "Error #90 - File System Error" << true << QByteArray("\"one\"\r\n");
    }
    void failures() {
        QFETCH(QString, operation);
        QFETCH(int, code);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(bool, opened);
        QFETCH(QByteArray, left);
        TestDriver d;
        const QString path = d.workFolder() + "/fail.csv";
        // The number says which call of the operation fails, here the first, and the name limits
        // the fault to this file.
        FaultInjection::arm(operation, 1, code, "fail.csv");
        // Answers are scripted before the thread starts; otherwise the message would hold it and
        // the body would never finish.
        d.scriptButton(ButtonOk);
        // Starts as the opposite of the expected value, so a body that never ran cannot pass.
        bool ok = !opened;
        onThread(d, [&] {
            ok = OpenExportFile(path);
            if (ok) {
                writeLine({{"one", "@s5"}});
                CloseExportFile();
            }
        });
        QCOMPARE(ok, opened);
        const PendingDialog m = d.lastMessage();
        QCOMPARE(m.caption, caption + path);
        QCOMPARE(m.text, text);
        QCOMPARE(m.icon, QString("Hand"));
        QCOMPARE(m.choices, QStringList{"&OK"});
        // One failure gives one message; the closing steps after it must not add a second.
        QCOMPARE(d.shownMessages().size(), std::size_t(1));
        QCOMPARE(contents(path), left);
    }

    void createInMissingFolder() {
        TestDriver d;
        const QString path = d.workFolder() + "/no/such/folder/out.csv";
        // The writer does not create missing folders: the open fails with a message, and this must
        // turn false.
        bool ok = true;
        d.scriptButton(ButtonOk);
        onThread(d, [&] { ok = OpenExportFile(path); });
        QVERIFY(!ok);
        QCOMPARE(d.lastMessage().caption, "Cannot CREATE " + path);
        QCOMPARE(d.lastMessage().text, QString("Error #2 - File Not Found"));
    }

    // A disk that fills up in the middle of a line: Retry cuts the half line off before it
    // writes the line again, so the file holds it once; Abort leaves the lines before it.
    void addFails_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QByteArray>("file");
        const QByteArray first = "\"first line\"\r\n";
        // The add calls run: first line, second line failing, second line again, third line. The
        // third line shows that writing goes on normally after a retry.
        QTest::newRow("retry once")
            << QList<int>{ButtonRetry} << true << first + "\"second line\"\r\n\"third\"\r\n";
        QTest::newRow("abort") << QList<int>{ButtonAbort} << false << first;
        QTest::newRow("retry, then abort")
            << QList<int>{ButtonRetry, ButtonAbort} << false << first;
    }
    void addFails() {
        QFETCH(QList<int>, answers);
        QFETCH(bool, written);
        QFETCH(QByteArray, file);
        TestDriver d;
        const QString path = d.workFolder() + "/full.csv";
        // Call 2 is the second line, call 3 its retry. The latter is armed only for the row with
        // two answers, or the retry in "retry once" would fail as well.
        FaultInjection::arm("lineAdd", 2, RecordError::FileSystemError, "full.csv");
        if (answers.size() > 1) // the retried line fails again
            FaultInjection::arm("lineAdd", 3, RecordError::FileSystemError, "full.csv");
        for (int a : answers)
            d.scriptButton(a);
        bool second = !written;
        onThread(d, [&] {
            QVERIFY(OpenExportFile(path));
            writeLine({{"first line", "@s20"}});
            // Built by hand instead of through writeLine, whose QVERIFY would report the expected
            // Abort as a failure.
            ClearExportLine();
            AddExportField(Value("second line"), 0, "@s20");
            second = WriteExportLine();
            if (second)
                writeLine({{"third", "@s20"}});
            // The file has to be closed after an Abort too, since a failed line does not close it.
            CloseExportFile();
        });
        QCOMPARE(second, written);
        const auto shown = d.shownMessages();
        QCOMPARE(int(shown.size()), int(answers.size()));
        for (const PendingDialog& m : shown) {
            QCOMPARE(m.caption, "Cannot ADD to " + path);
            // A failed write shows the system's reason behind the code, unlike a failed close,
            // which shows the general text for 90.
            QCOMPARE(m.text, QString("Error #90 - No space left on device"));
            QCOMPARE(m.choices, (QStringList{"&Abort", "&Retry"}));
            QCOMPARE(m.defaultChoice, 1);
        }
        QCOMPARE(contents(path), file);
    }

    // A real full device: every write fails with the system's own reason.
    void fullDevice() {
        // This Linux device can be opened normally but refuses every write for lack of space;
        // other systems may not have it.
        if (!QFile::exists("/dev/full"))
            QSKIP("no /dev/full here");
        TestDriver d;
        // Abort is the only answer that ends this, as a retry would fail again each time.
        d.scriptButton(ButtonAbort);
        bool opened = false;
        bool written = true;
        onThread(d, [&] {
            opened = OpenExportFile("/dev/full");
            if (!opened)
                return;
            ClearExportLine();
            AddExportField(Value("x"), 0, "@s5");
            written = WriteExportLine();
            CloseExportFile();
        });
        QVERIFY(opened);
        QVERIFY(!written);
        QCOMPARE(d.shownMessages().size(), std::size_t(1));
        QCOMPARE(d.lastMessage().caption, QString("Cannot ADD to /dev/full"));
        QCOMPARE(d.lastMessage().text, QString("Error #90 - No space left on device"));
    }

    void saveDialog() {
        TestDriver d;
        // A path far longer than 80 characters is used whole.
        const QString folder = d.workFolder() + "/" + QString(70, 'f') + "/" + QString(60, 'g');
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/tasks.csv";
        QList<bool> results;
        QStringList proposed;
        d.scriptFile("");   // cancelled
        d.scriptFile(path); // chosen
        onThread(d, [&] {
            // An empty name makes OpenExportFile ask for one. The two calls use up the scripted
            // answers in order: the cancel, then the path.
            results << OpenExportFile(QString());
            results << OpenExportFile(QString());
            writeLine({{"x", "@s5"}});
            CloseExportFile();
            // The chosen name outlives the close, which is what lets the next dialog on this
            // thread propose it.
            QCOMPARE(exportWriterState().ExportFileName, path);
        });
        QCOMPARE(results, (QList<bool>{false, true}));
        QVERIFY(d.shownMessages().empty()); // the cancel is silent
        QCOMPARE(contents(path), QByteArray("\"x\"\r\n"));
        // The driver records dialogs of every kind, so the save dialogs are picked out before they
        // are counted.
        std::vector<PendingDialog> files;
        for (const PendingDialog& p : d.shown())
            if (p.kind == PendingDialog::FileSave)
                files.push_back(p);
        QCOMPARE(files.size(), std::size_t(2));
        QCOMPARE(files[0].caption, QString("Export File"));
        QCOMPARE(files[0].text, QString("Export Files|*.CSV|All Files|*.*"));
        QCOMPARE(files[0].fileName, QString());
        QCOMPARE(files[1].fileName, QString()); // a cancel leaves the name as it was

        // The same thread proposes the name chosen before; a new thread starts empty.
        d.scriptFile("");
        onThread(d, [&] { QVERIFY(!OpenExportFile(QString())); });
        // The name chosen above lives in the state of a thread that has ended, so it must not turn
        // up here.
        QCOMPARE(d.shown().back().fileName, QString());
    }

    void secondProposalOnTheSameThread() {
        TestDriver d;
        const QString path = d.workFolder() + "/first.csv";
        d.scriptFile(path);
        d.scriptFile("");
        onThread(d, [&] {
            QVERIFY(OpenExportFile(QString()));
            CloseExportFile();
            // Cancelling returns false without a message, and the name from the first export has
            // already been proposed by then.
            QVERIFY(!OpenExportFile(QString()));
        });
        QCOMPARE(d.shown().back().kind, PendingDialog::FileSave);
        QCOMPARE(d.shown().back().fileName, path);
        QVERIFY(QFile::exists(path)); // the cancelled second attempt touched nothing
    }

    // A file being written by one export cannot be taken by another: its lines stay.
    void fileHeldByAnotherExport() {
        TestDriver d;
        const QString path = d.workFolder() + "/shared.csv";
        bool second = true;
        onThread(d, [&] {
            QVERIFY(OpenExportFile(path));
            writeLine({{"mine", "@s5"}});
            // No button is scripted yet, so the box stays open and onThread returns with the file
            // still held.
            message("wait", "Hold"); // the first export waits here, file open
            CloseExportFile();
        });
        // Scripted only now: given earlier, this answer would have gone to the "Hold" box and
        // released the file too soon.
        d.scriptButton(ButtonOk);
        onThread(d, [&] { second = OpenExportFile(path); });
        QVERIFY(!second);
        // The refusal comes at the create step, before the first export's line could be truncated
        // away.
        QCOMPARE(d.lastMessage().caption, "Cannot CREATE " + path);
        QCOMPARE(d.lastMessage().text, QString("Error #5 - Access Denied"));
        QVERIFY(d.answer(1)); // the "Hold" box
        // Lets the first thread close its file, so that the contents read next are final.
        d.runUntilIdle();
        QCOMPARE(contents(path), QByteArray("\"mine\"\r\n"));
    }

    // Two exports on two threads, their lines interleaved in time, each in its own file.
    void threadsHaveTheirOwnState() {
        TestDriver d;
        const QString a = d.workFolder() + "/a.csv";
        const QString b = d.workFolder() + "/b.csv";
        // Stops in the middle of a line, with one field added and the other to come. If the line
        // were shared, the other thread's ClearExportLine would wipe out a1.
        onThread(d, [&] {
            QVERIFY(OpenExportFile(a));
            ClearExportLine();
            AddExportField(Value("a1"), 0, "@s5");
            message("wait", "Hold"); // thread b runs meanwhile
            AddExportField(Value("a2"), 0, "@s5");
            QVERIFY(WriteExportLine());
            CloseExportFile();
        });
        onThread(d, [&] {
            // The first thread has a file open at this moment, yet the name is still empty here.
            QCOMPARE(exportWriterState().ExportFileName, QString());
            QVERIFY(OpenExportFile(b));
            writeLine({{"b1", "@s5"}, {"b2", "@s5"}});
            CloseExportFile();
        });
        QVERIFY(d.answer(1));
        d.runUntilIdle();
        // Both fields are there in order, so the half-built line survived the wait.
        QCOMPARE(contents(a), QByteArray("\"a1\",\"a2\"\r\n"));
        QCOMPARE(contents(b), QByteArray("\"b1\",\"b2\"\r\n"));
    }

    // An empty result stands for a dialog left without a picture, and refusals counts the messages
    // that typing alone brings up.
    void pictureDialog_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("refusals");
        QTest::newRow("number picture") << "@n9"
                                        << "?OkButton"
                                        << "@n9" << 0;
        // With nothing typed, OK hands back the picture the dialog was opened with.
        QTest::newRow("unchanged") << ""
                                   << "?OkButton"
                                   << "@s75" << 0;
        QTest::newRow("cancel") << "@n9"
                                << "?CancelButton"
                                << "" << 0;
        // A refused text keeps the window open, so these rows have to leave by Cancel.
        QTest::newRow("no @") << "n9"
                              << "?CancelButton"
                              << "" << 1;
        // The @ must be the very first character; a blank before it is not trimmed away.
        QTest::newRow("leading blank") << " @s5"
                                       << "?CancelButton"
                                       << "" << 1;
    }
    void pictureDialog() {
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(QString, result);
        QFETCH(int, refusals);
        TestDriver d;
        // Differs from every valid result, the empty one included, so a dialog that never returned
        // is noticed.
        QString answer = "<none>";
        d.start([&] { answer = AskExportPicture("@s75"); });
        d.runUntilIdle();
        Window& w = d.window("AskExportPicture");
        QCOMPARE(w.caption(), QString("Enter Picture..."));
        QCOMPARE(d.text(w, "?L_PICTURE"), QString("@s75"));
        // The answers must be ready before the typing, because the refusal appears as soon as the
        // entry is completed, before a button is pressed.
        for (int i = 0; i < refusals; ++i)
            d.scriptButton(ButtonOk);
        if (!typed.isEmpty())
            d.type(w, "?L_PICTURE", typed);
        QCOMPARE(int(d.shownMessages().size()), refusals);
        if (refusals) {
            QCOMPARE(d.lastMessage().caption, QString("Invalid Picture!"));
            QCOMPARE(d.lastMessage().text, QString("Pictures must begin with \"@\""));
            QCOMPARE(d.lastMessage().icon, QString("Information"));
            QVERIFY(d.findWindow("AskExportPicture")); // still open, the text kept
            QCOMPARE(d.text(w, "?L_PICTURE"), typed);
        }
        d.press(w, button);
        // Looked up by name, since the reference w may no longer be used once the window has
        // closed.
        QVERIFY(!d.findWindow("AskExportPicture"));
        // An accepted picture comes back padded to 30 characters, so "@n9" is followed by 27
        // blanks; a cancel gives a text of no length.
        QCOMPARE(answer, result.isEmpty() ? result : result.leftJustified(30));
    }

    // OK never hands back a refused picture, however often it is pressed.
    void pictureDialogOkAfterRefusal() {
        TestDriver d;
        QString answer = "<none>";
        d.start([&] { answer = AskExportPicture("@s75"); });
        d.runUntilIdle();
        Window& w = d.window("AskExportPicture");
        d.scriptButton(ButtonOk);
        d.scriptButton(ButtonOk);
        // Only sends the key and leaves the entry uncompleted, unlike type above, so the first
        // check falls to the OK button.
        d.typeKeys(w, "?L_PICTURE", "x");
        d.press(w, "?OkButton"); // the typed text is read back and refused once
        QVERIFY(d.findWindow("AskExportPicture"));
        QCOMPARE(d.shownMessages().size(), std::size_t(1));
        d.press(w, "?OkButton"); // refused again
        QVERIFY(d.findWindow("AskExportPicture"));
        QCOMPARE(d.shownMessages().size(), std::size_t(2));
        // Closing by the window's box counts as a cancel: the answer is empty, not the refused
        // text.
        d.closeBox(w);
        QCOMPARE(answer, QString());
    }
};

QTEST_MAIN(TestLineWriter)
#include "tst_line_writer.moc"
