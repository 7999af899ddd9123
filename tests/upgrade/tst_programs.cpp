// The real upgrade15 and upgrade22 executables on task files in a folder of their own: exit
// codes, the messages in order (on the offscreen platform they go to standard error), the files
// left, and the second stage found beside upgrade15, missing or failing.
#include "platform/base/Services.h"
#include "tests/upgrade/UpgradeData.h"
#include "tests/upgrade/UpgradeTexts.h"
#include "upgrade/ProcessRunner.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace dlv;
using namespace upgradetest;

namespace {

struct Ran {
    int exitCode = -99;
    QString errors;
};

Ran runProgram(const QString& program, const QString& folder) {
    QProcess p;
    p.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(program, {});
    Ran r;
    if (!p.waitForFinished(120000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -98;
    r.errors = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A message as the console service prints it.
QString printed(const QString& shown) {
    const int nl = shown.indexOf(u'\n');
    QString text = shown.mid(nl + 1);
    text.replace(u'|', u'\n');
    return QStringLiteral("[%1] %2\n").arg(shown.left(nl), text);
}

// The messages, in this order, and no others of the upgraders'.
void checkMessages(const QString& errors, const QStringList& expected) {
    int at = 0;
    for (const QString& m : expected) {
        const int found = errors.indexOf(printed(m), at);
        QVERIFY2(
            found >= 0,
            qPrintable(
                QStringLiteral("missing or out of order: %1\nin:\n%2").arg(printed(m), errors)));
        at = found + printed(m).size();
    }
    const QStringList captions = {"[Data Conversion", "[v1.5 Data", "[v2.2 Data"};
    int count = 0;
    for (const QString& c : captions)
        count += errors.count(c);
    QCOMPARE(count, expected.size());
}

// A folder holding a copy of upgrade15 and, when given, a stand-in for upgrade22.
QString binWith(QTemporaryDir& bin, const QString& secondStageScript) {
    const QString target = bin.filePath(QStringLiteral("upgrade15"));
    QFile::copy(QStringLiteral(UPGRADE15_PATH), target);
    if (!secondStageScript.isEmpty()) {
        QFile s(bin.filePath(QStringLiteral("upgrade22")));
        s.open(QIODevice::WriteOnly);
        s.write(secondStageScript.toUtf8());
        s.close();
        s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return target;
}

} // namespace

class TestPrograms : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString oldCwd_;

    QString folder() const { return dir_->path(); }

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        oldCwd_ = QDir::currentPath();
        QDir::setCurrent(dir_->path());
    }
    void cleanup() {
        QDir::setCurrent(oldCwd_);
        dir_.reset();
    }

    void v15FileThroughBothPrograms() {
        QCOMPARE(writeTaskFile(Version::V15, v15Tasks(), QStringLiteral("Todo.tps")), 0);
        plantEarlierVersionFiles();
        const DayNumber before = SystemClock().today();
        const Ran r = runProgram(QStringLiteral(UPGRADE15_PATH), folder());
        const DayNumber after = SystemClock().today();
        QCOMPARE(r.exitCode, 0);
        checkMessages(r.errors, {kSuccess, kSuccess});

        const ReadResult now = readTaskFile(Version::Current, QStringLiteral("Todo.tps"));
        QCOMPARE(now.error, 0);
        QVERIFY(now.tasks == currentFrom15(before) || now.tasks == currentFrom15(after));
        QCOMPARE(readTaskFile(Version::V15, QStringLiteral("oldTod15.tps")).tasks, v15Tasks());
        const ReadResult mid = readTaskFile(Version::V20, QStringLiteral("oldtodo2.TPS"));
        QVERIFY(mid.tasks == v20From15(before) || mid.tasks == v20From15(after));
        QVERIFY(!exists(QStringLiteral("CONV0001.TPS")));
        QCOMPARE(survivingEarlierFiles(), QStringList());
    }

    void noTaskFile() {
        const Ran r = runProgram(QStringLiteral(UPGRADE15_PATH), folder());
        QCOMPARE(r.exitCode, 0);
        checkMessages(r.errors, {kNotV15, kNotRequired});
        QVERIFY(!exists(QStringLiteral("TODO.TPS")));
        QVERIFY(!exists(QStringLiteral("oldTod15.tps")));
        QVERIFY(!exists(QStringLiteral("oldtodo2.TPS")));
        QVERIFY(!exists(QStringLiteral("CONV0001.TPS")));
    }

    void v20FileThroughUpgrade22() {
        QCOMPARE(writeTaskFile(Version::V20, v20Tasks()), 0);
        const Ran r = runProgram(QStringLiteral(UPGRADE22_PATH), folder());
        QCOMPARE(r.exitCode, 0);
        checkMessages(r.errors, {kSuccess});
        QCOMPARE(readTaskFile(Version::Current).tasks, v20Tasks());
    }

    // A task file another program holds open for writing is not converted, and the program
    // says so with a non-zero exit code.
    void taskFileHeldByAnotherProgram() {
        QCOMPARE(writeTaskFile(Version::V20, v20Tasks()), 0);
        const QByteArray before = fileBytes(QStringLiteral("TODO.TPS"));
        {
            RecordFile holder(taskRecord20Layout(), QStringLiteral("TODO.TPS"));
            QCOMPARE(holder.open(OpenMode::SharedReadWrite), 0);
            const Ran r = runProgram(QStringLiteral(UPGRADE22_PATH), folder());
            QCOMPARE(r.exitCode, 1);
            checkMessages(r.errors, {failed(5, QStringLiteral("Access Denied"))});
            holder.close();
        }
        QCOMPARE(fileBytes(QStringLiteral("TODO.TPS")), before);
        QVERIFY(!exists(QStringLiteral("CONV0001.TPS")));
    }

    // Outside a logical thread the runner blocks until the program ends; arguments go across
    // as a list, never through a shell line.
    void runnerOutsideALogicalThread() {
        ProcessRunner runner;
        QCOMPARE(
            runner.run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 4")}),
            4);
        QCOMPARE(runner.run(QStringLiteral("/bin/sh"),
                            {QStringLiteral("-c"), QStringLiteral("test \"$0\" = 'a b;c'"),
                             QStringLiteral("a b;c")}),
                 0);
        QCOMPARE(runner.run(folder() + QStringLiteral("/no-such-program"), {}),
                 ProgramRunner::CouldNotRun);
        QCOMPARE(runner.run(QStringLiteral("/bin/sh"),
                            {QStringLiteral("-c"), QStringLiteral("kill -KILL $$")}),
                 ProgramRunner::Crashed);
    }

    void secondStage_data() {
        QTest::addColumn<QString>("script"); // "" no upgrade22 beside upgrade15
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("missing") << "" << 2 << QStringList{secondStageFailed(-1)};
        QTest::newRow("failing") << "#!/bin/sh\nexit 3\n" << 2 << QStringList{secondStageFailed(3)};
        QTest::newRow("crashing") << "#!/bin/sh\nkill -SEGV $$\n"
                                  << 2 << QStringList{secondStageFailed(-2)};
        QTest::newRow("succeeding") << "#!/bin/sh\nexit 0\n" << 0 << QStringList{kSuccess};
    }

    // upgrade15 runs the upgrade22 beside it, by its path, and says it succeeded only when
    // upgrade22 ran and ended with 0.
    void secondStage() {
        QFETCH(QString, script);
        QFETCH(int, exitCode);
        QFETCH(QStringList, messages);
        QCOMPARE(writeTaskFile(Version::V15, v15Tasks()), 0);
        QTemporaryDir bin;
        const QString upgrade15 = binWith(bin, script);
        const Ran r = runProgram(upgrade15, folder());
        QCOMPARE(r.exitCode, exitCode);
        checkMessages(r.errors, messages);
        // The first stage's work stands: the task file is of the 2.0 layout.
        QCOMPARE(readTaskFile(Version::V20).error, 0);
        QVERIFY(exists(QStringLiteral("oldTod15.tps")));
        QVERIFY(!exists(QStringLiteral("CONV0001.TPS")));
    }
};

QTEST_MAIN(TestPrograms)
#include "tst_programs.moc"
