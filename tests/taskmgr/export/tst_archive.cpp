// Archiving as the user runs it from its window: the range at its ends, what a copy carries,
// the window after a run, failed adds and write-backs, a task changed between the steps, a
// cancelled copy step and the next run, and archiving killed (SIGKILL) at random points of both
// steps in a child process, after which every task is counted in TODO and ARCHIVE.
#include "common/data/DataLayer.h"
#include "platform/pictures/Picture.h"
#include "platform/pictures/PictureLocale.h"
#include "platform/records/FaultInjection.h"
#include "platform/records/RecordImage.h"
#include "platform/testkit/TestDriver.h"
#include "taskmgr/export/Archive.h"
#include "taskmgr/export/ArchiveProcess.h"

#include <QApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>
#include <csignal>
#include <map>
#include <thread>

using namespace dlv;

namespace {

constexpr DayNumber kToday = 82000; // the driver's clock is set to it

struct Task {
    QString task;
    QString status = "Complete";
    DayNumber done = kToday - 400;
    QString dept = "Sales";
    QString memo, memo2;
};

void addTasks(const std::vector<Task>& tasks) {
    QVERIFY(todoRelation->open() != ErrorLevel::Fatal);
    QVERIFY(todoHandler->useFile() != ErrorLevel::Fatal);
    QCOMPARE(todoFile().stream(), 0);
    for (const Task& t : tasks) {
        todoFile().clearBuffer();
        TodoRecord& r = todoRecord();
        r.Task = t.task;
        r.Assigned = "Ann";
        r.TaskDept = t.dept;
        r.Status = t.status;
        r.Priority = "High";
        r.PRIORITY123 = 1;
        r.DateEntered = kToday - 500;
        r.DateComplete = t.done;
        r.UpdateDate = kToday - 2;
        r.UpdateTime = clockOf(9, 30);
        r.OTHER = "other";
        todoFile().setNotes(Tod::memo, t.memo);
        todoFile().setNotes(Tod::memo2, t.memo2);
        QCOMPARE(todoFile().add(), 0);
    }
    QCOMPARE(todoFile().flush(), 0);
    todoRelation->close();
}

// Description -> how often it stands in the file.
std::map<QString, int> countIn(RecordFile& f, int field) {
    std::map<QString, int> out;
    if (f.open() != 0 && f.lastError() != RecordError::FileAlreadyOpen)
        return out;
    f.setPhysical();
    while (f.next() == 0)
        ++out[RecordImage::text(f.layout(), f.buffer(), field).trimmed()];
    f.close();
    return out;
}

QStringList names(const std::map<QString, int>& m) {
    QStringList out;
    for (const auto& [k, n] : m)
        for (int i = 0; i < n; ++i)
            out << k;
    return out;
}

// The child of the kill test: archives the default range of the data in its working folder,
// telling the parent on standard output where it is ("copy" or "remove" before each slice,
// "done" at the end), with small random pauses between the slices.
int archiveChild() {
    TestDriver::Options o;
    o.ownFolders = false;
    o.today = kToday;
    TestDriver d(o);
    DataLayerInit();
    archiveSlices().records = 1000; // several slices, so kills fall between them too
    d.start([] { ArchiveProc(); });
    d.runUntilIdle();
    d.press(d.window("Archive"), "?BUTTON4");
    for (int i = 0; i < 100000; ++i) {
        while (d.hasPendingDialog())
            d.answer(1);
        const char* step = d.findWindow("ArchiveRemoveProcess") ? "remove"
                           : d.findWindow("ArchiveProcess")     ? "copy"
                                                                : nullptr;
        if (!step)
            break;
        std::printf("%s\n", step);
        std::fflush(stdout);
        std::this_thread::sleep_for(
            std::chrono::microseconds(QRandomGenerator::global()->bounded(3000)));
        d.advance(1);
    }
    std::printf("done\n");
    std::fflush(stdout);
    DataLayerKill();
    return 0;
}

} // namespace

class TestArchive : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDriver> d;

    Window& openArchive(int request = 0) {
        d->start([request] {
            globalRequest() = request;
            ArchiveProc();
        });
        d->runUntilIdle();
        return d->window("Archive");
    }

    // "Archive Tasks Now", both steps run to their end.
    void archiveNow(Window& w) {
        d->press(w, "?BUTTON4");
        for (int i = 0; i < 3000; ++i) {
            if (d->hasPendingDialog())
                return;
            if (!d->findWindow("ArchiveProcess") && !d->findWindow("ArchiveRemoveProcess"))
                return;
            d->advance(1);
        }
    }

    QStringList inTodo() { return names(countIn(todoFile(), Tod::Task)); }
    QStringList inArchive() { return names(countIn(archiveFile(), Arc::TASK)); }

private slots:
    void initTestCase() { setPictureLocale(PictureLocale{}); }
    void init() {
        TestDriver::Options o;
        o.today = kToday;
        d = std::make_unique<TestDriver>(o);
        DataLayerInit();
    }
    void cleanup() {
        FaultInjection::disarmAll();
        while (d->hasPendingDialog())
            d->answer(1);
        if (Window* w = d->findWindow("Archive"))
            d->closeBox(*w);
        d->runUntilIdle();
        DataLayerKill();
        d.reset();
    }

    void windowAndDefaults() {
        Window& w = openArchive();
        QCOMPARE(w.caption(), QString("Archive Process..."));
        QCOMPARE(w.designSize(), QSize(269, 136));
        QCOMPARE(d->text(w, "?ARCHIVESTARTDATE"), QString("1/1/1980"));
        QCOMPARE(d->text(w, "?ARCHIVEENDDATE"),
                 formatPicture("@D17B", Value(kToday - 365)).trimmed());
        QVERIFY(!d->visible(w, "?OK"));
        QVERIFY(!d->visible(w, "?CLOSE"));
        d->press(w, "?CANCEL");
        QVERIFY(!d->findWindow("Archive"));
    }

    void refusedRequests_data() {
        QTest::addColumn<int>("request");
        QTest::addColumn<QString>("text");
        QTest::newRow("insert") << 1 << "This form cannot be used to insert a record";
        QTest::newRow("change") << 2 << "This form cannot be used to update a record";
        QTest::newRow("delete") << 3 << "This form cannot be used to delete a record";
    }
    void refusedRequests() {
        QFETCH(int, request);
        QFETCH(QString, text);
        d->scriptButton(ButtonOk);
        d->start([request] {
            globalRequest() = request;
            ArchiveProc();
        });
        d->runUntilIdle();
        QVERIFY(!d->findWindow("Archive"));
        QCOMPARE(d->lastMessage().caption, QString("Invalid Request"));
        QCOMPARE(d->lastMessage().text, text);
    }

    // The default range ends 365 days ago, both ends included; only complete tasks go.
    void defaultRange() {
        addTasks({{"365 days ago", "Complete", kToday - 365},
                  {"364 days ago", "Complete", kToday - 364},
                  {"in 1980", "Complete", 65382},
                  {"before 1980", "Complete", 65381},
                  {"pending, old", "Pending", kToday - 900},
                  {"on hold, old", "On Hold", kToday - 900},
                  {"recurring, old", "Recurring", kToday - 900},
                  {"complete, no date", "Complete", 0}});
        Window& w = openArchive();
        archiveNow(w);
        QVERIFY(!d->hasPendingDialog());
        QCOMPARE(inArchive(), (QStringList{"365 days ago", "in 1980"}));
        QCOMPARE(inTodo(), (QStringList{"364 days ago", "before 1980", "complete, no date",
                                        "on hold, old", "pending, old", "recurring, old"}));
        // One opening archives once: all but Close stay disabled until the window closes.
        for (const char* c :
             {"?BUTTON4", "?POPCALENDAR", "?POPCALENDAR:2", "?ARCHIVESTARTDATE", "?ARCHIVEENDDATE",
              "?ARCHIVESTARTDATE:PROMPT", "?ARCHIVEENDDATE:PROMPT"})
            QVERIFY2(!d->enabled(w, c), c);
        QVERIFY(d->enabled(w, "?CANCEL"));
    }

    // The range archived is the one shown, even when the last date typed was not left yet.
    void typedRange() {
        addTasks({{"a", "Complete", kToday - 10}, {"b", "Complete", kToday - 20}});
        Window& w = openArchive();
        d->type(w, "?ARCHIVESTARTDATE", formatPicture("@D17", Value(kToday - 15)));
        d->typeKeys(w, "?ARCHIVEENDDATE", formatPicture("@D17", Value(kToday)));
        archiveNow(w);
        QCOMPARE(inArchive(), QStringList{"a"});
        QCOMPARE(inTodo(), QStringList{"b"});
    }

    void emptyRanges_data() {
        QTest::addColumn<bool>("cancelEnd"); // the end date's calendar cancelled: blank
        QTest::newRow("start after end") << false;
        QTest::newRow("blank end date") << true;
    }
    void emptyRanges() {
        QFETCH(bool, cancelEnd);
        addTasks({{"old", "Complete", kToday - 400}});
        Window& w = openArchive();
        if (cancelEnd) {
            d->press(w, "?POPCALENDAR:2");
            Window& cal = d->window("PopupCalendar");
            QCOMPARE(cal.caption(), QString("Archive End Date"));
            d->key(cal, KeyEsc);
            QCOMPARE(d->text(w, "?ARCHIVEENDDATE"), QString());
        } else {
            d->type(w, "?ARCHIVESTARTDATE", formatPicture("@D17", Value(kToday - 300)));
        }
        d->scriptButton(ButtonOk);
        archiveNow(w);
        QCOMPARE(d->lastMessage().caption, QString("No Records"));
        QVERIFY(!d->findWindow("ArchiveRemoveProcess"));
        QCOMPARE(inTodo(), QStringList{"old"});
        QCOMPARE(inArchive(), QStringList{});
    }

    // Both notes arrive whole; the change stamp stays behind; a second run finds nothing.
    void copyCarriesTheTask() {
        const QString memo = QString(7000, 'm');
        const QString memo2 = QString::fromUtf8("zweite Notiz „ä“\r\nline two");
        addTasks({{"with notes", "Complete", kToday - 400, "Admin", memo, memo2}});
        Window& w = openArchive();
        archiveNow(w);
        QCOMPARE(inTodo(), QStringList{});
        QCOMPARE(archiveFile().open(), 0);
        archiveFile().setPhysical();
        QCOMPARE(archiveFile().next(), 0);
        const ArchiveRecord& a = archiveRecord();
        QCOMPARE(a.TASK.str(), QString("with notes"));
        QCOMPARE(a.TaskDept.str(), QString("Admin"));
        QCOMPARE(a.STATUS.str(), QString("Complete"));
        QCOMPARE(a.DATECOMPLETE.get(), kToday - 400);
        QCOMPARE(a.DATEENTERED.get(), kToday - 500);
        QCOMPARE(a.OTHER.str(), QString("other"));
        QCOMPARE(int(a.PRIORITY123.get()), 1);
        QCOMPARE(a.AUTONUMBER.get(), 0u);
        QCOMPARE(archiveFile().notes(Arc::memo), memo);
        QCOMPARE(archiveFile().notes(Arc::memo2), memo2);
        archiveFile().close();
        d->press(w, "?CANCEL");
        // A second run of the same range archives nothing.
        Window& again = openArchive();
        d->scriptButton(ButtonOk);
        archiveNow(again);
        QCOMPARE(d->lastMessage().caption, QString("No Records"));
        QCOMPARE(inArchive(), QStringList{"with notes"});
    }

    // A failed add is reported and the task stays in TODO only; the others move.
    void failedAdd() {
        addTasks({{"first", "Complete", kToday - 400, "A"},
                  {"second", "Complete", kToday - 400, "B"},
                  {"third", "Complete", kToday - 400, "C"}});
        FaultInjection::arm("add", 2, RecordError::FileSystemError, "ARCHIVE.TPS");
        d->scriptButton(ButtonOk);
        Window& w = openArchive();
        archiveNow(w);
        QCOMPARE(d->lastMessage().caption, QString("Error!"));
        QCOMPARE(d->lastMessage().text, QString("Cannot add record!||(#90 - File System Error)"));
        QCOMPARE(inArchive(), (QStringList{"first", "third"}));
        QCOMPARE(inTodo(), QStringList{"second"});
    }

    // An ARCHIVE that can only be read: every add fails, nothing leaves TODO.
    void readOnlyArchive() {
        addTasks(
            {{"first", "Complete", kToday - 400, "A"}, {"second", "Complete", kToday - 400, "B"}});
        FaultInjection::arm("openWrite", 1, RecordError::AccessDenied, "ARCHIVE.TPS");
        FaultInjection::arm("openWrite", 2, RecordError::AccessDenied, "ARCHIVE.TPS");
        for (int i = 0; i < 4; ++i)
            d->scriptButton(ButtonOk);
        Window& w = openArchive();
        archiveNow(w);
        int errors = 0;
        for (const PendingDialog& m : d->shownMessages())
            errors += m.caption == "Error!";
        QCOMPARE(errors, 2);
        QCOMPARE(inTodo(), (QStringList{"first", "second"}));
        QCOMPARE(inArchive(), QStringList{});
    }

    // A failed write-back stops the copy step; what was copied is removed by the second step.
    void failedWriteBack() {
        addTasks({{"first", "Complete", kToday - 400, "A"},
                  {"second", "Complete", kToday - 400, "B"},
                  {"third", "Complete", kToday - 400, "C"}});
        FaultInjection::arm("put", 2, RecordError::RecordChanged, "TODO.TPS");
        d->scriptButton(ButtonOk);
        Window& w = openArchive();
        archiveNow(w);
        QCOMPARE(d->lastMessage().caption, QString("Record was not updated"));
        QCOMPARE(d->lastMessage().text,
                 QString("An error (Record Changed By Another Station) was experienced when "
                         "making changes to the Process:View file."));
        QCOMPARE(inArchive(), (QStringList{"first", "second"}));
        QCOMPARE(inTodo(), QStringList{"third"});
    }

    // A task changed after its copy was made stays in TODO, and its copy leaves ARCHIVE.
    void changedBetweenTheSteps() {
        addTasks({{"first", "Complete", kToday - 400, "A"},
                  {"second", "Complete", kToday - 400, "B"},
                  {"third", "Complete", kToday - 400, "C"}});
        // The third add fails: its message holds the copy step while another window changes
        // the second task.
        FaultInjection::arm("add", 3, RecordError::FileSystemError, "ARCHIVE.TPS");
        Window& w = openArchive();
        d->press(w, "?BUTTON4");
        for (int i = 0; i < 100 && !d->hasPendingDialog(); ++i)
            d->advance(1);
        QVERIFY(d->hasPendingDialog());
        d->start([] {
            todoRelation->open();
            todoHandler->useFile();
            todoRecord().Task = "second";
            QCOMPARE(todoFile().get(Tod::KEYTASK), 0);
            todoFile().setNotes(Tod::memo, "changed meanwhile");
            QCOMPARE(todoFile().put(), 0);
            todoRelation->close();
        });
        d->runUntilIdle();
        d->answer(1);
        archiveNow(w);
        QCOMPARE(inArchive(), QStringList{"first"});
        QCOMPARE(inTodo(), (QStringList{"second", "third"}));
    }

    // Cancel on the copy step: no removal; the next run removes what was copied, once.
    void cancelledCopyAndTheNextRun() {
        std::vector<Task> tasks;
        // More than one slice takes.
        const ArchiveSlices usual = archiveSlices();
        archiveSlices().records = 1000;
        struct Restore {
            ArchiveSlices s;
            ~Restore() { archiveSlices() = s; }
        } restore{usual};
        for (int i = 0; i < 6000; ++i)
            tasks.push_back({QString("task %1").arg(i, 4, 10, QChar('0'))});
        addTasks(tasks);
        Window& w = openArchive();
        d->press(w, "?BUTTON4");
        d->advance(1); // one slice
        Window& progress = d->window("ArchiveProcess");
        QCOMPARE(progress.caption(), QString("Processing Records"));
        QCOMPARE(d->text(progress, "?PROGRESS:USERSTRING"), QString("Archiving Task Data"));
        d->press(progress, "?Progress:Cancel");
        QVERIFY(!d->findWindow("ArchiveProcess"));
        QVERIFY(!d->findWindow("ArchiveRemoveProcess"));
        const int copied = inArchive().size();
        QVERIFY(copied > 0 && copied < 6000);
        QCOMPARE(inTodo().size(), 6000);
        d->press(w, "?CANCEL");
        archiveNow(openArchive());
        QCOMPARE(inTodo(), QStringList{});
        QCOMPARE(inArchive().size(), 6000);
        QCOMPARE(countIn(archiveFile(), Arc::TASK).size(), std::size_t(6000)); // none twice
    }

    // Killed at random points of both steps, every task is in TODO or in ARCHIVE, never twice
    // in ARCHIVE, never in neither; a run to the end then leaves each archived task once.
    void killedAtRandomPoints() {
        std::vector<Task> tasks;
        QStringList inRange, stays;
        for (int i = 0; i < 2400; ++i) {
            const QString name = QString("task %1").arg(i, 4, 10, QChar('0'));
            Task t{name, "Complete", kToday - 400 - i % 50, QString("D%1").arg(i % 7)};
            if (i % 6 == 1)
                t.done = kToday - 100; // complete, but after the range
            if (i % 6 == 2)
                t.status = "Pending";
            if (i % 5 == 0)
                t.memo = QString("notes of %1\r\nsecond line").arg(name);
            (i % 6 == 1 || i % 6 == 2 ? stays : inRange) << name;
            tasks.push_back(t);
        }
        const QString config = d->profileFolder();
        auto runChild = [&](const char* killIn, bool kill) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("DLV_ARCHIVE_CHILD", "1");
            env.insert("XDG_CONFIG_HOME", config);
            env.insert("QT_QPA_PLATFORM", "offscreen");
            child.setProcessEnvironment(env);
            child.setWorkingDirectory(d->workFolder());
            child.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(child.waitForStarted());
            // The kill falls after a random number of slices of the chosen step, at a random
            // moment of the slice or of the pause after it.
            int slices = QRandomGenerator::global()->bounded(2);
            QByteArray out;
            bool killed = false;
            while (kill && !killed && child.state() != QProcess::NotRunning) {
                child.waitForReadyRead(200);
                while (child.canReadLine()) {
                    const QByteArray line = child.readLine().trimmed();
                    out += line + ' ';
                    if (line == killIn && slices-- == 0) {
                        std::this_thread::sleep_for(
                            std::chrono::microseconds(QRandomGenerator::global()->bounded(120000)));
                        ::kill(pid_t(child.processId()), SIGKILL);
                        killed = true;
                        break;
                    }
                }
            }
            QVERIFY(child.state() == QProcess::NotRunning || child.waitForFinished(60000));
            out += child.readAllStandardOutput();
            if (!kill)
                QVERIFY2(out.contains("done"), out.constData());
            if (qEnvironmentVariableIsSet("DLV_KILL_TRACE"))
                qInfo("%s killed=%d: %s; todo %d archive %d", killIn, killed, out.constData(),
                      int(inTodo().size()), int(inArchive().size()));
        };
        // What is wrong with the files now; empty when every task is where it may be.
        auto problem = [&]() -> QString {
            const auto todo = countIn(todoFile(), Tod::Task);
            const auto archive = countIn(archiveFile(), Arc::TASK);
            for (const QString& t : inRange + stays) {
                const int a = archive.count(t) ? archive.at(t) : 0;
                const int o = todo.count(t) ? todo.at(t) : 0;
                if (a + o == 0)
                    return t + " is lost";
                if (a > 1 || o > 1)
                    return t + " is doubled";
            }
            for (const QString& t : stays)
                if (archive.count(t))
                    return t + " was archived";
            return {};
        };
        for (int round = 0; round < 12; ++round) {
            QCOMPARE(todoFile().create(), 0);
            QCOMPARE(archiveFile().create(), 0);
            addTasks(tasks);
            // Killed once, or twice before the run that goes to the end.
            for (int k = 0; k < 1 + round % 2; ++k) {
                runChild(round % 3 == 0 ? "copy" : "remove", true);
                const QString p = problem();
                QVERIFY2(p.isEmpty(), qPrintable(QString("round %1: %2").arg(round).arg(p)));
            }
            runChild("", false);
            QCOMPARE(problem(), QString());
            QCOMPARE(inArchive(), inRange);
            QCOMPARE(inTodo(), stays);
        }
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("DLV_ARCHIVE_CHILD")) {
        QApplication app(argc, argv);
        return archiveChild();
    }
    QApplication app(argc, argv);
    TestArchive t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_archive.moc"
