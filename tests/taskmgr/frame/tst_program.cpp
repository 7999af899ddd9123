// Both programs as built: they come up, and the end of the session (SIGTERM or SIGHUP from the
// session) closes them with exit code 0 and the frame's position written to DLV22.INI.
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

class TestProgram : public QObject {
    Q_OBJECT

    static QString programPath(const QString& name) {
        // The test runs from <build>/tests/taskmgr/frame; the programs live in <build>/taskmgr.
        return QDir(QCoreApplication::applicationDirPath() + "/../../../taskmgr").filePath(name);
    }

private slots:
    void endOfSessionEndsWithCodeZero_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("signal");
        QTest::newRow("dolvan-i, SIGTERM") << "dolvan-i" << int(SIGTERM);
        QTest::newRow("dolvan, SIGHUP") << "dolvan" << int(SIGHUP);
    }
    void endOfSessionEndsWithCodeZero() {
        QFETCH(QString, program);
        QFETCH(int, signal);
        const QString exe = programPath(program);
        QVERIFY2(QFileInfo::exists(exe), qPrintable(exe));
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("data");
        QDir(dir.path()).mkpath("config");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", dir.path() + "/config");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path() + "/data");
        p.start(exe, {});
        QVERIFY(p.waitForStarted());
        QTest::qWait(1500); // the frame is up and waits for input
        QCOMPARE(p.state(), QProcess::Running);
        ::kill(pid_t(p.processId()), signal);
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QSettings ini(dir.path() + "/config/dolvan/DLV22.INI", QSettings::IniFormat);
        QCOMPARE(ini.value("Main/Width").toString(), QString("527"));
        QCOMPARE(ini.value("Main/Height").toString(), QString("325"));
    }
};

QTEST_MAIN(TestProgram)
#include "tst_program.moc"
