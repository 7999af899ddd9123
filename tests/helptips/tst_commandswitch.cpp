// Command-line switches: "/name" found ignoring case, nothing else counts.
#include "helptips/CommandSwitch.h"

#include <QtTest>

// Runs argument lists and switch names through a table of rows and compares the answer of the
// lookup with the expected one. The arguments set for a row stay in force until they are cleared,
// so cleanup clears them after each row.
class TestCommandSwitch : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { clearCommandSwitchArguments(); }

    void lookup_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("exact") << QStringList{"/kvdebug"} << "kvdebug" << true;
        QTest::newRow("other case") << QStringList{"/KvDeBuG"} << "kvdebug" << true;
        QTest::newRow("asked with slash") << QStringList{"/EditTips"} << "/edittips" << true;
        QTest::newRow("among others") << QStringList{"x.tps", "/klv", "/kvq"} << "kvq" << true;
        QTest::newRow("absent") << QStringList{"/klv"} << "klvdbg" << false;
        QTest::newRow("prefix is not the switch")
            << QStringList{"/kvdebugging"} << "kvdebug" << false;
        QTest::newRow("longer name not found in shorter")
            << QStringList{"/kvd"} << "kvdebug" << false;
        QTest::newRow("no slash") << QStringList{"kvdebug"} << "kvdebug" << false;
        QTest::newRow("dash is no switch") << QStringList{"-kvdebug"} << "kvdebug" << false;
        // What follows the lone slash equals the empty name, yet this must not count as a switch.
        QTest::newRow("empty name") << QStringList{"/"} << "" << false;
    }
    void lookup() {
        QFETCH(QStringList, args);
        QFETCH(QString, name);
        QFETCH(bool, found);
        setCommandSwitchArguments(args);
        QCOMPARE(CommandSwitch(name), found);
    }

    void programPathIsNoSwitch() {
        // The application's own arguments are used when none were set; its path never matches.
        const QString self = QCoreApplication::arguments().first();
        // A path can end in a slash and the file name, which is the very form of a switch, so a
        // plain search through all arguments would find it.
        QVERIFY(!CommandSwitch(QFileInfo(self).fileName()));
        QVERIFY(!CommandSwitch("kvdebug"));
    }
};

QTEST_MAIN(TestCommandSwitch)
#include "tst_commandswitch.moc"
