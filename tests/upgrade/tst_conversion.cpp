// The upgraders' bodies in this process: every conversion road and every failure road, with the
// files, records, keys, messages and exit codes they leave.
#include "platform/base/Services.h"
#include "platform/base/Text.h"
#include "platform/records/FaultInjection.h"
#include "tests/upgrade/UpgradeData.h"
#include "tests/upgrade/UpgradeDoubles.h"
#include "tests/upgrade/UpgradeTexts.h"
#include "upgrade/Convert15Main.h"
#include "upgrade/Convert22Main.h"

#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>

using namespace dlv;
using namespace upgradetest;
using Road = TaskFileUpgrade::Road;

// Runs the upgrader bodies on real files and compares what is left: tasks, raw bytes, file names,
// messages, exit codes and progress. Before each test init() makes a fresh temporary directory
// current and installs recording messages and a fixed clock; cleanup() undoes this. Convert15Main
// is given a SecondStage that can run Convert22Main in this process, so the messages of both
// stages collect in one list in the order shown. Two tables, conversions and failures, drive most
// cases, and smaller tests cover progress, key orders, sharing and leftover work files. The
// metatype declarations let the table columns carry task lists and roads.
Q_DECLARE_METATYPE(QList<upgradetest::Task>)
Q_DECLARE_METATYPE(dlv::TaskFileUpgrade::Road)

namespace {

// The tables keep fixtures and layouts in int columns next to Version values, which run from 0 to
// 2; -1 and 9 lie outside that range and cannot be mistaken for a layout.
constexpr int None = -1;   // no such file
constexpr int Garbage = 9; // a task file that is no record file at all

// Hidden has to be asked for, or entryList would leave out the dot-files that matching() can be
// told to include.
QStringList allFiles() {
    return QDir::current().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Files whose name holds `name` ignoring case; hidden companions (lock files) only when asked.
QStringList matching(const QString& name, bool hiddenToo = false) {
    QStringList out;
    for (const QString& f : allFiles())
        if (f.contains(name, Qt::CaseInsensitive) && (hiddenToo || !f.startsWith(u'.')))
            out << f;
    return out;
}

// QFAIL records the failure and returns from this helper only; the calling test carries on but
// stays failed. The same holds for the QVERIFY and QCOMPARE calls in the other helpers.
void compareTasks(const QList<Task>& actual, const QList<Task>& expected, const char* what) {
    // Must come first, since the loop below indexes both lists by the length of the first.
    if (actual.size() != expected.size())
        QFAIL(qPrintable(QStringLiteral("%1: %2 tasks, expected %3")
                             .arg(QLatin1String(what))
                             .arg(actual.size())
                             .arg(expected.size())));
    for (int i = 0; i < actual.size(); ++i)
        if (!(actual[i] == expected[i]))
            QFAIL(qPrintable(QStringLiteral("%1, task %2:\n  is       %3\n  expected %4")
                                 .arg(QLatin1String(what))
                                 .arg(i)
                                 .arg(describe(actual[i]), describe(expected[i]))));
}

// The file's layout and tasks, or None when it is missing.
void checkFile(const QString& name, int version, const QList<Task>& tasks, const char* what) {
    // A version of None turns the check round: the file must be absent, and tasks is ignored.
    if (version == None) {
        QVERIFY2(!exists(name), what);
        return;
    }
    QVERIFY2(exists(name), what);
    // The cast needs a real Version value; None has been dealt with above, and no row sends
    // Garbage here.
    const ReadResult r = readTaskFile(static_cast<Version>(version), name);
    QVERIFY2(
        r.error == 0,
        qPrintable(QStringLiteral("%1 opens with error %2").arg(QLatin1String(what)).arg(r.error)));
    compareTasks(r.tasks, tasks, what);
}

QStringList namesOf(const QList<Task>& tasks) {
    QStringList out;
    for (const Task& t : tasks)
        out << t.task;
    return out;
}

} // namespace

// One object serves all tests and rows, so its members are rebuilt in init() and released in
// cleanup(), which Qt Test calls around each test function and each data row.
class TestConversion : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString oldCwd_;
    // Shared with the message service installed by setMessages, which lets the test read what was
    // shown after the upgrader has returned.
    std::shared_ptr<ScriptedMessages> messages_;
    // Files kept open until the vector is cleared; their destruction ends the hold.
    std::vector<std::unique_ptr<RecordFile>> held_;

    // Rebuilds each recorded request with shownAs, so that it can be compared with the constants
    // in UpgradeTexts.h.
    QStringList shown() const {
        QStringList out;
        for (const auto& s : messages_->shown)
            out << shownAs(s.request.caption, s.request.text);
        return out;
    }

    void plantFixture(int fixture, const QString& name, const QList<Task>& tasks) {
        // Garbage is written as 8192 plain bytes and bypasses the record layer; None writes
        // nothing, leaving the upgrader without a task file.
        if (fixture == Garbage) {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, 'x'));
        } else if (fixture != None) {
            QCOMPARE(writeTaskFile(static_cast<Version>(fixture), tasks, name), 0);
        }
    }

    // Holds a record file open for writing, as the main program would.
    void hold(const QString& name, Version v) {
        auto f = std::make_unique<RecordFile>(layoutOf(v), name);
        f->setProgramWide(true);
        // If the open fails, the helper returns here and the file is not added to held_; the
        // layout must therefore be the one the file was written with.
        QCOMPARE(f->open(OpenMode::SharedReadWrite), 0);
        held_.push_back(std::move(f));
    }

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        oldCwd_ = QDir::currentPath();
        // The fixtures and backups use bare file names, so the current directory decides where
        // they land.
        QDir::setCurrent(dir_->path());
        messages_ = std::make_shared<ScriptedMessages>();
        setMessages(messages_);
        // Fixes today at testToday(), the default that v20From15 uses for the completion date
        // upgrade15 fills in. With the real date, "buy milk" would not match.
        setClock(std::make_shared<FakeClock>(testToday(), clockOf(12, 0)));
    }

    void cleanup() {
        // A fault that was armed but not reached would otherwise strike in the next row.
        FaultInjection::disarmAll();
        // Open files have to be released before their directory is removed below.
        held_.clear();
        setMessages(nullptr);
        setClock(nullptr);
        // Leaves the temporary directory before it is deleted; some systems refuse to remove a
        // directory that is still current.
        QDir::setCurrent(oldCwd_);
        dir_.reset();
    }

    // --- the conversion roads ---------------------------------------------------------------

    void conversions_data() {
        // Each row below must stream one value per column in this order and of the declared type,
        // which is why enum values are turned into int first.
        QTest::addColumn<int>("program");
        QTest::addColumn<int>("fixture");
        QTest::addColumn<QString>("fixtureName");
        QTest::addColumn<QList<Task>>("tasks");
        QTest::addColumn<int>("finalVersion");
        QTest::addColumn<QList<Task>>("finalTasks");
        QTest::addColumn<int>("backup15");
        QTest::addColumn<QList<Task>>("backup15Tasks");
        QTest::addColumn<int>("backup22");
        QTest::addColumn<QList<Task>>("backup22Tasks");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("exit15");
        QTest::addColumn<int>("exit22"); // -1: not run
        QTest::addColumn<QStringList>("survivors");

        const int v15 = int(Version::V15), v20 = int(Version::V20), cur = int(Version::Current);
        // A conversion that upgrade22 completes clears away all the planted files, the 1.5 ones
        // included, even when upgrade15 did not run.
        const QStringList noneSurvive;
        // What neither second road deletes.
        const QStringList secondRoadsKeep = {
            QStringLiteral("guide15.tps"),  QStringLiteral("DOLVAN15.KLV"),
            QStringLiteral("Dolvan16.exe"), QStringLiteral("DOLVAN16.ICO"),
            QStringLiteral("xfer15.EXE"),   QStringLiteral("dolvan.dll")};
        const QList<Task> none;

        // The two backups differ: upgrade15 keeps the 1.5 file, while upgrade22 keeps the 2.0 file
        // that upgrade15 made from it.
        QTest::newRow("1.5 file through both programs")
            << 15 << v15 << "TODO.TPS" << v15Tasks() << cur << currentFrom15() << v15 << v15Tasks()
            << v20 << v20From15() << QStringList{kSuccess, kSuccess} << 0 << 0 << noneSurvive;
        // The result must keep the lower-case name; conversions() compares the name found with
        // fixtureName.
        QTest::newRow("1.5 file named in lower case")
            << 15 << v15 << "todo.tps" << v15Tasks() << cur << currentFrom15() << v15 << v15Tasks()
            << v20 << v20From15() << QStringList{kSuccess, kSuccess} << 0 << 0 << noneSurvive;
        QTest::newRow("2.0 file through upgrade22")
            << 22 << v20 << "TODO.TPS" << v20Tasks() << cur << v20Tasks() << None << none << v20
            << v20Tasks() << QStringList{kSuccess} << -1 << 0 << noneSurvive;
        // upgrade15 leaves a backup although the layout is not its own, so both backups hold the
        // same 2.0 tasks. It says so and still hands over to upgrade22, which converts.
        QTest::newRow("2.0 file given to upgrade15")
            << 15 << v20 << "ToDo.tps" << v20Tasks() << cur << v20Tasks() << v20 << v20Tasks()
            << v20 << v20Tasks() << QStringList{kNotV15, kSuccess} << 0 << 0 << noneSurvive;
        // Neither program converts, yet both leave a backup and exit with 0. Fewer old files are
        // deleted than after a conversion: the six in secondRoadsKeep remain.
        QTest::newRow("current file given to upgrade15")
            << 15 << cur << "TODO.TPS" << currentTasks() << cur << currentTasks() << cur
            << currentTasks() << cur << currentTasks() << QStringList{kNotV15, kNotRequired} << 0
            << 0 << secondRoadsKeep;
        QTest::newRow("current file given to upgrade22")
            << 22 << cur << "TODO.TPS" << currentTasks() << cur << currentTasks() << None << none
            << cur << currentTasks() << QStringList{kNotRequired} << -1 << 0 << secondRoadsKeep;
        // A missing file counts as nothing to convert, not as a failure: exit 0 from both, no task
        // file created and no backup.
        QTest::newRow("no task file")
            << 15 << None << "TODO.TPS" << none << None << none << None << none << None << none
            << QStringList{kNotV15, kNotRequired} << 0 << 0 << secondRoadsKeep;
        // A file without records still takes the full road, so all three files must exist and open
        // in their layouts with no tasks in them.
        QTest::newRow("empty 1.5 file")
            << 15 << v15 << "TODO.TPS" << none << cur << none << v15 << none << v20 << none
            << QStringList{kSuccess, kSuccess} << 0 << 0 << noneSurvive;
    }

    void conversions() {
        QFETCH(int, program);
        QFETCH(int, fixture);
        QFETCH(QString, fixtureName);
        QFETCH(QList<Task>, tasks);
        QFETCH(int, finalVersion);
        QFETCH(QList<Task>, finalTasks);
        QFETCH(int, backup15);
        QFETCH(QList<Task>, backup15Tasks);
        QFETCH(int, backup22);
        QFETCH(QList<Task>, backup22Tasks);
        QFETCH(QStringList, messages);
        QFETCH(int, exit15);
        QFETCH(int, exit22);
        QFETCH(QStringList, survivors);

        plantFixture(fixture, fixtureName, tasks);
        plantEarlierVersionFiles();
        // Taken before the upgrader runs, for the byte comparison of files that need no
        // conversion.
        const QByteArray before = fixture == None ? QByteArray() : fileBytes(fixtureName);

        RecordingProgress progress;
        SecondStage second;
        int exit = 0;
        if (program == 15) {
            Convert15Main body(progress, second, QStringLiteral("/opt/dolvan/upgrade22"));
            exit = body.run();
            QCOMPARE(exit, exit15);
            // Comparing the whole list proves that the second stage was asked for exactly once,
            // with the path handed in. SecondStage just records that path, so nothing has to exist
            // there.
            QCOMPARE(second.programs, QStringList{QStringLiteral("/opt/dolvan/upgrade22")});
            QVERIFY(second.args.isEmpty());
            QCOMPARE(second.exit22, exit22);
        } else {
            Convert22Main body(progress);
            exit = body.run();
            // With upgrade22 run directly, exit22 is the expected code and the row's exit15 of -1
            // goes unused.
            QCOMPARE(exit, exit22);
        }
        QCOMPARE(shown(), messages);

        // The task file: one file, under the name it had, in the layout expected.
        QCOMPARE(matching(QStringLiteral("todo.tps")).size(), finalVersion == None ? 0 : 1);
        // The size check above comes first so that first() is not called on an empty list.
        if (finalVersion != None)
            QCOMPARE(matching(QStringLiteral("todo.tps")).first(), fixtureName);
        checkFile(fixtureName, finalVersion, finalTasks, "task file");
        // Opening the result with the 2.0 layout must be refused, which proves that the file's
        // declaration changed and not merely its contents.
        if (finalVersion == int(Version::Current))
            QCOMPARE(readTaskFile(Version::V20, fixtureName).error,
                     RecordError::InvalidRecordDeclaration);
        // A file already current has to stay identical byte for byte, not just hold equal tasks.
        if (fixture == int(Version::Current))
            QCOMPARE(fileBytes(fixtureName), before);
        if (finalVersion != None) {
            // The keys were built: the description key reads the tasks in folded-case order.
            QStringList sorted = namesOf(finalTasks);
            // Compares the bytes of the folded names. "buy milk" comes before "Call Ann" because
            // case is gone, and "Überprüfung der Kästen" comes last because its first UTF-8 byte
            // is above every ASCII letter.
            std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
                return caseFolded(a).toUtf8() < caseFolded(b).toUtf8();
            });
            QCOMPARE(
                namesOf(readTaskFile(static_cast<Version>(finalVersion), fixtureName, Tod::KEYTASK)
                            .tasks),
                sorted);
        }

        checkFile(QStringLiteral("oldTod15.tps"), backup15, backup15Tasks, "backup of upgrade15");
        checkFile(QStringLiteral("oldtodo2.TPS"), backup22, backup22Tasks, "backup of upgrade22");
        // checkFile looks names up through RecordFile::resolve; this asks the directory listing
        // for the exact spelling.
        if (backup15 != None)
            QVERIFY(allFiles().contains(QStringLiteral("oldTod15.tps")));
        if (backup22 != None)
            QVERIFY(allFiles().contains(QStringLiteral("oldtodo2.TPS")));
        // Passing true includes hidden companions, so a lock file left beside the work file would
        // fail the test as well.
        QCOMPARE(matching(QStringLiteral("conv0001"), true), QStringList());
        QCOMPARE(survivingEarlierFiles(), survivors);
    }

    // Progress: the window's title, and COUNT from 0 up by one per record written.
    void progressCountsEveryRecord() {
        QCOMPARE(writeTaskFile(Version::V15, v15Tasks()), 0);
        RecordingProgress progress;
        SecondStage second;
        Convert15Main body(progress, second, QStringLiteral("upgrade22"));
        QCOMPARE(body.run(), 0);
        QCOMPARE(progress.titles, QStringList{QStringLiteral("Converting v1.5 Task Data")});
        // Six tasks give seven calls: 0 before the first record, then 1 to 6.
        QCOMPARE(progress.counts, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6}));
        QCOMPARE(progress.closes, 1);
        QCOMPARE(body.count(), 6u);
        QCOMPARE(second.progress.titles, QStringList{QStringLiteral("Converting v2.2 Task Data")});
        // The second stage has a recorder of its own, so its counts do not mix with those of
        // upgrade15.
        QCOMPARE(second.progress.counts.back(), 6u);

        // No file: no window at all.
        QDir().remove(RecordFile::resolve(QStringLiteral("TODO.TPS")));
        RecordingProgress none;
        // Uses a fresh recorder, since the earlier ones already hold titles and could not show
        // that no window was opened.
        Convert22Main body22(none);
        body22.run();
        QVERIFY(none.titles.isEmpty());
    }

    // The keys of the converted file are built: each order reads as the current keys sort.
    void keysAfterConversion() {
        QCOMPARE(writeTaskFile(Version::V15, v15Tasks()), 0);
        RecordingProgress progress;
        SecondStage second;
        Convert15Main body(progress, second, QStringLiteral("upgrade22"));
        QCOMPARE(body.run(), 0);

        // Opens the file anew for each key. For KEYPRIORITY, "Call Ann" has number 1 and "buy
        // milk" 2; the four with 3 then follow by department: blank, Lager, Office, Sales. For
        // KEYALARM, the four with a blank alarm flag start with those without an alarm date; among
        // these "Plan trip" comes last for its non-zero time, and "Write report" follows with its
        // date.
        const auto order = [](int key) {
            return namesOf(readTaskFile(Version::Current, QStringLiteral("TODO.TPS"), key).tasks);
        };
        QCOMPARE(order(Tod::KEYTASK),
                 (QStringList{"buy milk", "Call Ann", "Fix roof", "Plan trip", "Write report",
                              QStringLiteral("Überprüfung der Kästen")}));
        // The derived priority number decides, then department, staff, due date.
        QCOMPARE(order(Tod::KEYPRIORITY), (QStringList{"Call Ann", "buy milk", "Fix roof",
                                                       QStringLiteral("Überprüfung der Kästen"),
                                                       "Write report", "Plan trip"}));
        // "Yes" before "No" before blank; then alarm date, alarm time, number, status (ignoring
        // case), description.
        QCOMPARE(order(Tod::KEYALARM), (QStringList{"Call Ann", "buy milk", "Fix roof",
                                                    QStringLiteral("Überprüfung der Kästen"),
                                                    "Plan trip", "Write report"}));
        QCOMPARE(order(Tod::KeyStaff).size(), 5); // the unassigned task is not in it
        // "Fix roof" has no department either, so it is missing here too.
        QCOMPARE(order(Tod::KeyDept).size(), 5);
        // Blank dates are not left out: "buy milk" and "Überprüfung der Kästen" have no due date
        // and still count.
        QCOMPARE(order(Tod::KeyDueDate).size(), 6);

        // A unique key of the converted file refuses a second task of the same description.
        RecordFile todo(todoLayout(), QStringLiteral("todo.tps"));
        todo.setProgramWide(true);
        QCOMPARE(todo.open(), 0);
        todo.clearBuffer();
        // Differs from the stored "Call Ann" in case alone, so the refusal also shows that the key
        // ignores case. The other fields stay blank, and duplicateKey() names the key that
        // objected.
        todo.record<TodoRecord>().Task = QStringLiteral("CALL ANN");
        QCOMPARE(todo.add(), RecordError::DuplicateKey);
        QCOMPARE(todo.duplicateKey(), int(Tod::KEYTASK));
        todo.close();
    }

    // While the conversion runs, other programs may read the task file but not write it.
    void taskFileDeniesWritingWhileConverting() {
        QCOMPARE(writeTaskFile(Version::V20, v20Tasks()), 0);
        RecordingProgress progress;
        // -1 is neither of the expected results, so the test also fails if the callback never gets
        // as far as the opens.
        int writeOpen = -1, readOpen = -1;
        progress.onShow = [&](std::uint32_t count) {
            // Probes once, after the first record is written, when the conversion is certainly
            // under way. The callback runs inside show(), so the upgrader waits until both opens
            // are done.
            if (count != 1)
                return;
            RecordFile writer(taskRecord20Layout(), QStringLiteral("TODO.TPS"));
            writeOpen = writer.open(OpenMode::SharedReadWrite);
            // Closes a writer that did get in, so that the rest of the conversion is not disturbed
            // by this probe.
            if (writeOpen == 0)
                writer.close();
            RecordFile reader(taskRecord20Layout(), QStringLiteral("TODO.TPS"));
            readOpen = reader.open(OpenMode::ReadOnly);
            if (readOpen == 0)
                reader.close();
        };
        Convert22Main body(progress);
        QCOMPARE(body.run(), 0);
        QCOMPARE(writeOpen, RecordError::AccessDenied);
        QCOMPARE(readOpen, 0);
    }

    // A work file left by a broken run is replaced by an empty one before the records go in.
    void leftoverWorkFileIsReplaced() {
        QCOMPARE(writeTaskFile(Version::V20, v20Tasks()), 0);
        QList<Task> stale = currentTasks();
        // The changed name and the change stamps differ from anything converted from v20Tasks, so
        // a stale record that survived could not pass for a converted one.
        stale[0].task = QStringLiteral("Left over");
        QCOMPARE(writeTaskFile(Version::Current, stale, QStringLiteral("conv0001.tps")), 0);
        RecordingProgress progress;
        Convert22Main body(progress);
        QCOMPARE(body.run(), 0);
        // Three tasks are expected; records added to the old work file would give six.
        QCOMPARE(readTaskFile(Version::Current).tasks, v20Tasks());
        QCOMPARE(matching(QStringLiteral("conv0001"), true), QStringList());
    }

    // --- the failure roads -------------------------------------------------------------------

    void failures_data() {
        QTest::addColumn<int>("program");
        QTest::addColumn<int>("fixture");
        QTest::addColumn<QString>("faultOp"); // "" none; "hold:<file>" a file held open
        QTest::addColumn<int>("faultNth");
        QTest::addColumn<int>("faultCode");
        QTest::addColumn<QString>("faultFile");
        QTest::addColumn<int>("secondStage"); // 0 in process, -1 missing, n exits with n,
                                              // 100 in process with the fault armed before it
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<Road>("road");
        QTest::addColumn<int>("taskVersion"); // the layout the task file is left in
        QTest::addColumn<bool>("workFileLeft");
        QTest::addColumn<bool>("backupMade");
        QTest::addColumn<int>("written"); // records appended before the failure
        QTest::addColumn<QStringList>("survivors");

        const int v15 = int(Version::V15), v20 = int(Version::V20);
        const QStringList all = earlierVersionFiles();
        const QString todo = QStringLiteral("TODO.TPS"), work = QStringLiteral("CONV0001.TPS");
        // What upgrade15's success deletes, and what only upgrade22 would.
        const QStringList only22 = {QStringLiteral("remap20.exe"), QStringLiteral("REMAP21.EXE"),
                                    QStringLiteral("dolvan21.KLV"), QStringLiteral("GUIDE21.TPS")};
        const QStringList after15Road = {
            QStringLiteral("guide15.tps"),  QStringLiteral("DOLVAN15.KLV"),
            QStringLiteral("Dolvan16.exe"), QStringLiteral("DOLVAN16.ICO"),
            QStringLiteral("xfer15.EXE"),   QStringLiteral("remap20.exe"),
            QStringLiteral("REMAP21.EXE"),  QStringLiteral("dolvan21.KLV"),
            QStringLiteral("GUIDE21.TPS"),  QStringLiteral("dolvan.dll")};

        // The fault strikes when the task file is opened, and the backup is there by then.
        QTest::newRow("damaged file at open")
            << 22 << v20 << "open" << 1 << 90 << todo << 0 << QStringList{kDamaged} << 1
            << Road::Damaged << v20 << false << true << 0 << all;
        // No fault is armed: the contents alone lead to error 90, and this time no backup is left.
        QTest::newRow("file that is no record file")
            << 22 << Garbage << "" << 0 << 0 << "" << 0 << QStringList{kDamaged} << 1
            << Road::Damaged << Garbage << false << false << 0 << all;
        // The second append fails, so one record was written. The unfinished work file stays
        // behind, while the task file keeps its bytes.
        QTest::newRow("damaged file during append")
            << 22 << v20 << "append" << 2 << 90 << work << 0 << QStringList{kDamaged} << 1
            << Road::Damaged << v20 << true << true << 1 << all;
        // Keys are built after the records are in, hence 3 written, the full number of v20Tasks.
        QTest::newRow("damaged file during key build")
            << 22 << v20 << "build" << 1 << 90 << work << 0 << QStringList{kDamaged} << 1
            << Road::Damaged << v20 << true << true << 3 << all;
        QTest::newRow("append failure") << 22 << v20 << "append" << 1 << 32 << work << 0
                                        << QStringList{failed(32, "File Is Already Locked")} << 1
                                        << Road::Failed << v20 << true << true << 0 << all;
        QTest::newRow("key-build failure") << 22 << v20 << "build" << 1 << 40 << work << 0
                                           << QStringList{failed(40, "Creates Duplicate Key")} << 1
                                           << Road::Failed << v20 << true << true << 3 << all;
        QTest::newRow("read error") << 22 << v20 << "next" << 2 << 35 << todo << 0
                                    << QStringList{failed(35, "Record Not Found")} << 1
                                    << Road::Failed << v20 << true << true << 1 << all;
        // The third read fails, so two of the six records had been written.
        QTest::newRow("read error of a damaged file")
            << 15 << v15 << "next" << 3 << 90 << todo << 0 << QStringList{kDamaged} << 1
            << Road::Damaged << v15 << true << true << 2 << all;
        QTest::newRow("failed final copy")
            << 22 << v20 << "copy" << 1 << 5 << work << 0 << QStringList{failed(5, "Access Denied")}
            << 1 << Road::Failed << v20 << true << true << 3 << all;
        QTest::newRow("work file cannot be created")
            << 22 << v20 << "create" << 1 << 5 << work << 0
            << QStringList{failed(5, "Access Denied")} << 1 << Road::Failed << v20 << false << true
            << 0 << all;
        // Error 5 comes from the real sharing conflict and not from an injected fault. The backup
        // can still be made while the file is held.
        QTest::newRow("task file held open by another program")
            << 22 << v20 << "hold:TODO.TPS" << 0 << 0 << "" << 0
            << QStringList{failed(5, "Access Denied")} << 1 << Road::Failed << v20 << false << true
            << 0 << all;
        QTest::newRow("unwritable backup") << 22 << v20 << "hold:oldtodo2.TPS" << 0 << 0 << "" << 0
                                           << QStringList{failed(5, "Access Denied")} << 1
                                           << Road::Failed << v20 << false << false << 0 << all;
        // Without a backup the conversion does not start: no record is written and there is no
        // work file.
        QTest::newRow("backup copy fails") << 15 << v15 << "copy" << 1 << 32 << todo << 0
                                           << QStringList{failed(32, "File Is Already Locked")} << 1
                                           << Road::Failed << v15 << false << false << 0 << all;
        QTest::newRow("damaged 1.5 file: upgrade22 not run")
            << 15 << v15 << "open" << 1 << 90 << todo << 0 << QStringList{kDamaged} << 1
            << Road::Damaged << v15 << false << true << 0 << all;
        // upgrade15 did its part, so its road is Converted and the file is left in the 2.0 layout,
        // but the exit code is 2 because the second stage did not finish.
        QTest::newRow("missing upgrade22")
            << 15 << v15 << "" << 0 << 0 << "" << -1 << QStringList{secondStageFailed(-1)} << 2
            << Road::Converted << v20 << false << true << 6 << only22;
        QTest::newRow("failing upgrade22")
            << 15 << v15 << "" << 0 << 0 << "" << 3 << QStringList{secondStageFailed(3)} << 2
            << Road::Converted << v20 << false << true << 6 << only22;
        // Arming the fault just before upgrade22 starts makes the first open that counts one of
        // upgrade22's. It exits with 1, which upgrade15 reports and turns into its own 2.
        QTest::newRow("upgrade22 finds the file damaged")
            << 15 << v15 << "open" << 1 << 90 << todo << 100
            << QStringList{kDamaged, secondStageFailed(1)} << 2 << Road::Converted << v20 << false
            << true << 6 << only22;
        // Nothing was converted, so the task file keeps its bytes; of the planted files just
        // Guide20.tps, dolvan20.klv and Xfer20.exe are gone.
        QTest::newRow("missing upgrade22 after a 2.0 file")
            << 15 << v20 << "" << 0 << 0 << "" << -1 << QStringList{kNotV15, secondStageFailed(-1)}
            << 2 << Road::NotThisLayout << v20 << false << true << 0 << after15Road;
    }

    void failures() {
        QFETCH(int, program);
        QFETCH(int, fixture);
        QFETCH(QString, faultOp);
        QFETCH(int, faultNth);
        QFETCH(int, faultCode);
        QFETCH(QString, faultFile);
        QFETCH(int, secondStage);
        QFETCH(QStringList, messages);
        QFETCH(int, exitCode);
        QFETCH(Road, road);
        QFETCH(int, taskVersion);
        QFETCH(bool, workFileLeft);
        QFETCH(bool, backupMade);
        QFETCH(int, written);
        QFETCH(QStringList, survivors);

        const QList<Task> tasks = fixture == int(Version::V15) ? v15Tasks() : v20Tasks();
        plantFixture(fixture, QStringLiteral("TODO.TPS"), tasks);
        plantEarlierVersionFiles();
        const QByteArray before = fileBytes(QStringLiteral("TODO.TPS"));
        const QString backupName =
            program == 15 ? QStringLiteral("oldTod15.tps") : QStringLiteral("oldtodo2.TPS");

        // Kept as a function because the moment matters: most rows call it before the upgrader
        // runs, one hands it to the second stage.
        const auto arm = [&] {
            if (faultOp.startsWith(QLatin1String("hold:"))) {
                // Skips the five characters of "hold:", so "hold:oldtodo2.TPS" yields
                // "oldtodo2.TPS".
                const QString name = faultOp.mid(5);
                if (!exists(name))
                    QCOMPARE(writeTaskFile(Version::V20, {}, name), 0);
                hold(name, Version::V20);
            } else if (!faultOp.isEmpty()) {
                FaultInjection::arm(faultOp, faultNth, faultCode, faultFile);
            }
        };
        SecondStage second;
        if (secondStage == -1)
            second.mode = SecondStage::Missing;
        else if (secondStage > 0 && secondStage < 100) {
            second.mode = SecondStage::ExitsWith;
            second.exitCode = secondStage;
        }
        // 100 is a marker and not an exit code, which is why the range above stops short of it.
        if (secondStage == 100)
            second.beforeRun = arm;
        else
            arm();
        // Read after arm(), which may just have created the file; taken earlier, it would be empty
        // and the later comparison would fail.
        const QByteArray backupBefore = fileBytes(backupName);

        RecordingProgress progress;
        // Both programs share the base TaskFileUpgrade, so the checks on road, count and error are
        // written once.
        std::unique_ptr<TaskFileUpgrade> body;
        if (program == 15)
            body = std::make_unique<Convert15Main>(progress, second, QStringLiteral("upgrade22"));
        else
            body = std::make_unique<Convert22Main>(progress);
        QCOMPARE(body->run(), exitCode);
        QCOMPARE(shown(), messages);
        QCOMPARE(body->road(), road);
        QCOMPARE(body->count(), std::uint32_t(written));
        if (secondStage == 100)
            QCOMPARE(second.exit22, 1);
        if (road == Road::Damaged || road == Road::Failed) {
            // An injected code must come through unchanged. Without one, the garbage file gives 90
            // and a held file gives 5, access denied.
            QCOMPARE(body->error(), faultCode ? faultCode : (fixture == Garbage ? 90 : 5));
            QVERIFY(second.programs.isEmpty()); // nothing runs after a failure
        }
        // Lets go of the held files before the checks below read them.
        held_.clear();

        // The task file is as it was (or as upgrade15 left it for the second stage).
        if (taskVersion == fixture)
            QCOMPARE(fileBytes(QStringLiteral("TODO.TPS")), before);
        else
            checkFile(QStringLiteral("TODO.TPS"), taskVersion, v20From15(), "task file");
        QCOMPARE(!matching(QStringLiteral("conv0001.tps")).isEmpty(), workFileLeft);
        // In this row the file existed before the run, so its presence would prove nothing; its
        // bytes do.
        if (faultOp == QLatin1String("hold:oldtodo2.TPS"))
            QCOMPARE(fileBytes(backupName), backupBefore); // the held backup is not touched
        else
            QCOMPARE(exists(backupName), backupMade);
        QCOMPARE(survivingEarlierFiles(), survivors);
    }
};

// Supplies main(). The class is declared in a .cpp file, so the moc output has to be included
// after it for the slots and signals machinery to link.
QTEST_MAIN(TestConversion)
#include "tst_conversion.moc"
