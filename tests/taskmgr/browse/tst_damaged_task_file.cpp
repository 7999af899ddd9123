// A damaged task file as the program meets it: at start (the check of its first open), and by a
// read or write that meets damage the check could not see (the browse and its counting walk, a
// report, an insert). Each failure is told once, naming the file and saying it is damaged; the
// window that needed the file ends; the file is left byte for byte as it was.
#include "tests/support/DamagedFile.h"
#include "tests/taskmgr/browse/TaskFixture.h"

#include "taskmgr/KVViewToo.h"
#include "taskmgr/ProgramMain.h"
#include "taskmgr/Updatetodo.h"
#include "taskmgr/reports/All_Staff_Assigned_Rept.h"

#include <QDir>

using namespace dlv;
using namespace dlvtest;

Q_DECLARE_METATYPE(dlvtest::Damage)

namespace {

// Tasks written by another run of the program: this run has not checked the file yet.
void seedTasks(int n) {
    QDir().mkdir("seed");
    {
        RecordFile seed(todoLayout(), "seed/TODO");
        seed.setCreate(true);
        QCOMPARE(seed.open(), 0);
        for (int i = 1; i <= n; ++i) {
            seed.clearBuffer();
            auto& t = seed.record<TodoRecord>();
            t.Task = QStringLiteral("Task %1 with a longer description").arg(i, 3, 10, QChar('0'));
            t.Status = "Pending";
            t.Priority = "Medium";
            seed.setNotes(Tod::memo, QString(120, u'm'));
            QCOMPARE(seed.add(), 0);
        }
        QCOMPARE(seed.close(), 0);
    }
    QVERIFY(QFile::rename("seed/TODO.TPS", "TODO.TPS"));
}

QStringList answerAll(TestDriver& d) {
    QStringList told;
    for (int i = 0; i < 10 && d.hasPendingDialog(); ++i) {
        const PendingDialog p = d.pendingDialogs().front();
        told << p.caption + ": " + p.text;
        d.answer(1);
    }
    return told;
}

const QString kDamagedAtOpen =
    QStringLiteral("File Access Error: File ToDo could not be opened.  Error: File Is Damaged.");
const QString kDamagedAtRead =
    QStringLiteral("File Read Error: Error: (File Is Damaged) reading ToDo.");

} // namespace

class TestDamagedTaskFile : public QObject {
    Q_OBJECT

    static void damages() {
        QTest::addColumn<Damage>("damage");
        QTest::newRow("record page") << Damage::RecordPage;
        QTest::newRow("key page") << Damage::KeyPage;
        QTest::newRow("cut by a page") << Damage::CutByAPage;
    }

private slots:
    // The program starts on a damaged task file: the browse and the alarm window each say so
    // once and end, the frame stays, and nothing is written.
    void damagedFileAtStartIsToldAndLeftAsItWas_data() { damages(); }
    void damagedFileAtStartIsToldAndLeftAsItWas() {
        QFETCH(Damage, damage);
        TestDriver d;
        seedTasks(60);
        QVERIFY(damageFile("TODO.TPS", damage, Tod::KEYTASK));
        const QByteArray before = fileBytes("TODO.TPS");
        d.startMain([] { ProgramMain(); });
        d.runUntil([&] { return d.hasPendingDialog(); });
        const QStringList told = answerAll(d);
        QVERIFY2(!told.isEmpty(), "nothing was told");
        QVERIFY2(told.size() <= 2, qPrintable(told.join(" / "))); // once per window that opened it
        for (const QString& t : told)
            QCOMPARE(t, kDamagedAtOpen);
        d.runUntilIdle();
        QVERIFY(!d.findWindow("KVViewToo"));
        QVERIFY(d.frame());
        d.press(*d.frame(), "?EXIT");
        answerAll(d);
        QVERIFY(d.allEnded());
        QCOMPARE(fileBytes("TODO.TPS"), before);
    }

    // Damage after the check: the browse's counting walk meets it, tells it once, and the browse
    // ends.
    void countingWalkMeetsDamage() {
        TaskFixture f;
        f.add({{"One", "Pending", 2, "Low"}, {"Two", "Pending", -2, "Low"}});
        std::vector<TaskRow> more;
        for (int i = 0; i < 60; ++i)
            more.push_back({QString("More %1 and a longer description").arg(i), "Pending", 1,
                            "High", "", "", "Show", "No", QString(120, u'm')});
        f.add(more);
        QVERIFY(damageFile("TODO.TPS", Damage::RecordPage));
        const QByteArray before = fileBytes("TODO.TPS");
        f.d.start([] { KVViewTooProc(); });
        f.d.runUntil([&] { return f.d.hasPendingDialog(); });
        QCOMPARE(answerAll(f.d), QStringList{kDamagedAtRead});
        f.d.runUntilIdle();
        QVERIFY(!f.d.findWindow("KVViewToo"));
        QCOMPARE(fileBytes("TODO.TPS"), before);
    }

    // A report whose walk meets damage says so once and prints nothing.
    void reportMeetsDamage() {
        TaskFixture f;
        std::vector<TaskRow> tasks;
        for (int i = 0; i < 60; ++i)
            tasks.push_back({QString("Task %1 and a longer description").arg(i), "Pending", 1,
                             "High", "", "", "Show", "No", QString(120, u'm')});
        f.add(tasks);
        QVERIFY(damageFile("TODO.TPS", Damage::RecordPage));
        const QByteArray before = fileBytes("TODO.TPS");
        bool ended = false;
        f.d.start([&] {
            All_Staff_Assigned_ReptProc();
            ended = true;
        });
        f.d.runUntil([&] { return ended || f.d.hasPendingDialog(); });
        QCOMPARE(answerAll(f.d), QStringList{kDamagedAtRead});
        f.d.runUntil([&] { return ended; });
        QVERIFY(ended);
        QVERIFY(!f.d.findWindow("ReportPreview"));
        QCOMPARE(fileBytes("TODO.TPS"), before);
    }

    // An insert whose key meets damage is refused with the insert message saying so; the form
    // keeps what was typed, and the file is not written.
    void insertMeetsDamage() {
        TaskFixture f;
        std::vector<TaskRow> tasks;
        for (int i = 0; i < 60; ++i)
            tasks.push_back({QString("Task %1 and a longer description").arg(i), "Pending", 1});
        f.add(tasks);
        QVERIFY(damageFile("TODO.TPS", Damage::KeyPage, Tod::KEYTASK));
        const QByteArray before = fileBytes("TODO.TPS");
        bool ended = false;
        f.d.start([&] {
            todoRelation->open();
            todoHandler->primeRecord();
            globalRequest() = InsertRecord;
            UpdatetodoProc();
            todoRelation->close();
            ended = true;
        });
        f.d.runUntilIdle();
        Window& w = f.d.window("Updatetodo");
        f.d.type(w, "?TOD:TASK", "Typed before the damage was found");
        f.d.press(w, "?OK");
        const QStringList told = answerAll(f.d);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.front().startsWith("Record Insert Error: ") &&
                     told.front().endsWith("Error: File Is Damaged."),
                 qPrintable(told.front()));
        QCOMPARE(f.d.text(w, "?TOD:TASK"), QString("Typed before the damage was found"));
        // Tried again, it is refused again, and still nothing reaches the file.
        f.d.press(w, "?OK");
        QCOMPARE(answerAll(f.d).size(), 1);
        QCOMPARE(fileBytes("TODO.TPS"), before);
        f.d.scriptButton(ButtonNo);
        f.d.press(w, "?CANCEL");
        QVERIFY(ended);
    }
};

QTEST_MAIN(TestDamagedTaskFile)
#include "tst_damaged_task_file.moc"
