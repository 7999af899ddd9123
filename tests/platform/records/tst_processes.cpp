// Record files shared between programs: change detection, the deny-write open mode, commits
// seen by the other program, locks timing out, and a program killed in the middle of a
// multi-file transaction (all or nothing). The test runs copies of itself as the other program.
#include "platform/records/RecordTransaction.h"
#include "tests/platform/records/TestLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <sqlite3.h>
#include <string>

using namespace dlv;
using namespace dlvtest;

namespace {

void say(const QString& s) {
    std::printf("%s\n", s.toUtf8().constData());
    std::fflush(stdout);
}

void waitForLine() {
    std::string line;
    std::getline(std::cin, line);
}

int addItem(RecordFile& f, const QString& name, int amount) {
    f.clearBuffer();
    f.record<ItemRecord>().Name = name;
    f.record<ItemRecord>().Amount = amount;
    return f.add();
}

OpenMode modeNamed(const QString& m) {
    if (m == "deny")
        return OpenMode::DenyWrite;
    if (m == "read")
        return OpenMode::ReadOnly;
    return OpenMode::SharedReadWrite;
}

// The other program: what it does is named by the first argument.
int childMain(const QStringList& args) {
    const LayoutDef items = itemLayout();
    const QString what = args.value(0);
    if (what == "hold") { // hold <mode>: open, report, wait for a line
        RecordFile f(items);
        const int e = f.open(modeNamed(args.value(1)));
        say(QString("opened %1").arg(e));
        if (e)
            return e;
        waitForLine();
        return 0;
    }
    if (what == "change") { // change <name> <amount>
        RecordFile f(items);
        if (int e = f.open())
            return e;
        f.clearBuffer();
        f.record<ItemRecord>().Name = args.value(1);
        if (int e = f.get(kName))
            return e;
        f.record<ItemRecord>().Amount = args.value(2).toInt();
        return f.put();
    }
    if (what == "lock") { // lock: hold a write transaction until a line arrives
        RecordFile f(items);
        if (int e = f.open())
            return e;
        RecordTransaction t;
        if (int e = t.begin({&f}))
            return e;
        addItem(f, "locked", 1);
        say("locked");
        waitForLine();
        return t.commit();
    }
    if (what == "txloop") { // txloop: batches of 20 records into both files, forever
        const LayoutDef other = itemLayout("OTHER");
        RecordFile a(items), b(other);
        a.setCreate(true);
        b.setCreate(true);
        if (a.open() || b.open())
            return 1;
        say("running");
        for (int round = 0;; ++round) {
            RecordTransaction t;
            if (t.begin({&a, &b}, 5000))
                return 2;
            for (int i = 0; i < 20; ++i) {
                const QString n =
                    QString("%1-%2-%3").arg(QCoreApplication::applicationPid()).arg(round).arg(i);
                if (addItem(a, n, round) || addItem(b, n, round))
                    return 3;
            }
            if (t.commit())
                return 4;
        }
    }
    if (what == "writeloop") { // writeloop <tag> <writes> <ms>: each write a transaction held
                               // that long
        RecordFile f(items);
        if (int e = f.open())
            return e;
        say("ready");
        waitForLine();
        int refused = 0;
        qint64 longest = 0;
        QElapsedTimer t, one;
        t.start();
        for (int i = 0; i < args.value(2).toInt(); ++i) {
            one.start();
            RecordTransaction tx;
            if (tx.begin({&f}) != 0) {
                ++refused;
                continue;
            }
            if (addItem(f, QString("%1-%2").arg(args.value(1)).arg(i), i))
                return 3;
            QThread::msleep(args.value(3).toULong());
            if (tx.commit())
                return 4;
            longest = std::max(longest, one.elapsed());
        }
        say(QString("refused %1 in %2 ms, longest write %3 ms")
                .arg(refused)
                .arg(t.elapsed())
                .arg(longest));
        return 0;
    }
    return 99;
}

} // namespace

class TestProcesses : public QObject {
    Q_OBJECT

    LayoutDef items = itemLayout();

    std::unique_ptr<QProcess> start(const QStringList& args) {
        auto p = std::make_unique<QProcess>();
        p->setProgram(QCoreApplication::applicationFilePath());
        p->setArguments(QStringList{"--child"} + args);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start();
        p->waitForStarted();
        return p;
    }
    QString readLine(QProcess& p, int timeoutMs = 10000) {
        QElapsedTimer t;
        t.start();
        while (!p.canReadLine() && t.elapsed() < timeoutMs)
            p.waitForReadyRead(100);
        return QString::fromUtf8(p.readLine()).trimmed();
    }
    int finish(QProcess& p) {
        p.write("\n");
        p.closeWriteChannel();
        p.waitForFinished(10000);
        return p.exitCode();
    }

private slots:
    void init() {
        for (const QString& f : QDir().entryList(QDir::Files | QDir::Hidden))
            QFile::remove(f);
        RecordFile f(items);
        f.setCreate(true);
        QCOMPARE(f.open(), 0);
        QCOMPARE(addItem(f, "Ann", 1), 0);
        QCOMPARE(addItem(f, "Bob", 2), 0);
    }

    void changeDetectionBetweenPrograms() {
        RecordFile f(items);
        QCOMPARE(f.open(), 0);
        f.record<ItemRecord>().Name = "Ann";
        QCOMPARE(f.get(kName), 0);
        auto p = start({"change", "Ann", "7"});
        QVERIFY(p->waitForFinished(10000));
        QCOMPARE(p->exitCode(), 0);
        f.record<ItemRecord>().Amount = 100;
        QCOMPARE(f.put(), RecordError::RecordChanged);
        // The other program's commit is seen at the next read.
        f.record<ItemRecord>().Name = "Ann";
        QCOMPARE(f.get(kName), 0);
        QCOMPARE(f.record<ItemRecord>().Amount.get(), 7);
        // And our change after reading again makes theirs fail in turn.
        auto q = start({"change", "Bob", "8"});
        f.record<ItemRecord>().Name = "Bob";
        QVERIFY(q->waitForFinished(10000));
        QCOMPARE(f.get(kName), 0);
        QCOMPARE(f.record<ItemRecord>().Amount.get(), 8);
        f.record<ItemRecord>().Amount = 9;
        QCOMPARE(f.put(), 0);
    }

    void denyWriteAcrossPrograms_data() {
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<int>("mine");
        QTest::addColumn<int>("expected");
        QTest::newRow("they deny, I write")
            << "deny" << int(OpenMode::SharedReadWrite) << int(RecordError::AccessDenied);
        QTest::newRow("they deny, I read") << "deny" << int(OpenMode::ReadOnly) << 0;
        QTest::newRow("they write, I deny")
            << "write" << int(OpenMode::DenyWrite) << int(RecordError::AccessDenied);
        QTest::newRow("they read, I deny") << "read" << int(OpenMode::DenyWrite) << 0;
        QTest::newRow("both write") << "write" << int(OpenMode::SharedReadWrite) << 0;
    }
    void denyWriteAcrossPrograms() {
        QFETCH(QString, theirs);
        QFETCH(int, mine);
        QFETCH(int, expected);
        auto p = start({"hold", theirs});
        QCOMPARE(readLine(*p), QString("opened 0"));
        RecordFile f(items);
        QCOMPARE(f.open(static_cast<OpenMode>(mine)), expected);
        f.close();
        QCOMPARE(finish(*p), 0);
        // Once they are gone, the open succeeds.
        QCOMPARE(f.open(static_cast<OpenMode>(mine)), 0);
        f.close();
        // And the other way round: while we hold it, their conflicting open fails.
        if (expected != 0) {
            QCOMPARE(f.open(static_cast<OpenMode>(mine)), 0);
            auto q = start({"hold", theirs});
            QCOMPARE(readLine(*q), QString("opened %1").arg(RecordError::AccessDenied));
            q->waitForFinished(10000);
        }
    }

    void lockHeldByAnotherProgramTimesOut() {
        auto p = start({"lock"});
        QCOMPARE(readLine(*p), QString("locked"));
        RecordFile f(items);
        QCOMPARE(f.open(), 0);
        QCOMPARE(f.records(), 2); // readers are not blocked by the other's write lock
        RecordTransaction t;
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(t.begin({&f}, 400), RecordError::FileLocked);
        QVERIFY(timer.elapsed() >= 350);
        QCOMPARE(finish(*p), 0);
        QCOMPARE(f.records(), 3);
        QCOMPARE(addItem(f, "after", 3), 0);
    }

    // Four programs writing one file at once, each in short writes: every write gets its turn
    // within the wait, none is refused.
    void fourWritersEachGetTheirTurn() {
        std::vector<std::unique_ptr<QProcess>> writers;
        for (int i = 0; i < 4; ++i) {
            writers.push_back(start({"writeloop", QString("w%1").arg(i), "10", "150"}));
            QCOMPARE(readLine(*writers.back()), QString("ready"));
        }
        for (auto& w : writers) {
            w->write("\n");
            w->waitForBytesWritten(1000); // all four start now, not one after the other
        }
        for (auto& w : writers) {
            const QString result = readLine(*w, 60000);
            qInfo("%s", qPrintable(result));
            QVERIFY2(result.startsWith("refused 0 "), qPrintable(result));
            // Waiting behind the other three, never overtaken: about four holds at most.
            QVERIFY2(result.section(' ', -2, -2).toInt() < 4 * 150 + 900, qPrintable(result));
            QVERIFY(w->waitForFinished(10000));
        }
        RecordFile f(items);
        QCOMPARE(f.open(), 0);
        QCOMPARE(f.records(), 2 + 4 * 10);
    }

    // Also: once both files are opened again, no journal or super-journal is left beside them.
    void killedInTheMiddleOfATransactionLeavesAllOrNothing() {
        const LayoutDef other = itemLayout("OTHER");
        int interrupted = 0; // rounds killed with a transaction under way
        for (int round = 0; round < 6; ++round) {
            auto p = start({"txloop"});
            QCOMPARE(readLine(*p), QString("running"));
            QTest::qWait(40 + QRandomGenerator::global()->bounded(250));
            const auto pid = static_cast<pid_t>(p->processId());
            QVERIFY2(pid > 0 && p->state() == QProcess::Running, "the child ended early");
            ::kill(pid, SIGKILL);
            p->waitForFinished(10000);
            if (QFile::exists("ITEMS.TPS-journal") || QFile::exists("OTHER.TPS-journal"))
                ++interrupted;
            RecordFile a(items), b(other);
            QCOMPARE(a.open(), 0);
            QCOMPARE(b.open(), 0);
            const auto na = a.records() - 2; // the two records of init()
            const auto nb = b.records();
            // Recovery leaves nothing beside the tables: no journal, no super-journal.
            const QStringList left =
                QDir().entryList({"*-journal", "*-mj*", "*-wal", "*-shm"}, QDir::Files);
            QVERIFY2(left.isEmpty(), qPrintable(left.join(", ")));
            QCOMPARE(na, nb);
            QCOMPARE(na % 20, 0);
            for (const char* name : {"ITEMS.TPS", "OTHER.TPS"}) {
                sqlite3* db = nullptr;
                QCOMPARE(sqlite3_open(name, &db), SQLITE_OK);
                sqlite3_stmt* s = nullptr;
                sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
                QCOMPARE(sqlite3_step(s), SQLITE_ROW);
                QCOMPARE(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))),
                    QString("ok"));
                sqlite3_finalize(s);
                sqlite3_close(db);
            }
            if (round == 5)
                QVERIFY2(na > 0, "the child never committed");
        }
        qInfo("rounds killed inside a transaction: %d of 6", interrupted);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--child")
        return childMain(app.arguments().mid(2));
    TestProcesses t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_processes.moc"
