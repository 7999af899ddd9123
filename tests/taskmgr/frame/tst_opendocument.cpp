// What the document opener hands to the desktop: trimmed, cut, host names as https addresses.
#include "platform/ui/Desktop.h"
#include "taskmgr/AboutDolvan.h"
#include "taskmgr/OpenDocument.h"

#include <QFile>
#include <QtTest>

class TestOpenDocument : public QObject {
    Q_OBJECT
private slots:
    void targets_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("opened");
        QTest::newRow("bare host") << "www.corvane.example"
                                   << "https://www.corvane.example";
        QTest::newRow("host with path") << "corvane.example/support"
                                        << "https://corvane.example/support";
        QTest::newRow("trailing blanks") << "www.corvane.example   "
                                         << "https://www.corvane.example";
        QTest::newRow("address kept") << "http://corvane.example"
                                      << "http://corvane.example";
        QTest::newRow("mail kept") << "mailto:info@corvane.example"
                                   << "mailto:info@corvane.example";
        // The name has a dot like a host name has. targets() creates the file first, and the name
        // must then be passed on without https in front.
        QTest::newRow("existing file kept") << "notes.txt"
                                            << "notes.txt";
        // The semicolon and blanks stay inside one recorded entry; nothing is split off as a
        // second command.
        QTest::newRow("shell text is one argument") << "x.example; rm -rf ~"
                                                    << "x.example; rm -rf ~";
        // The empty expectation is turned into an empty list in targets(), meaning that the shell
        // is not asked at all.
        QTest::newRow("blank opens nothing") << "    "
                                             << "";
    }
    void targets() {
        QFETCH(QString, target);
        QFETCH(QString, opened);
        // Made in the working directory for every row, though only the "notes.txt" row depends on
        // it.
        QFile f("notes.txt");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Takes the desktop's place and keeps what it is asked to open, so the comparison sees the
        // exact list.
        auto shell = std::make_shared<dlv::RecordingShell>();
        dlv::setShell(shell);
        OpenDocument(nullptr, target);
        QCOMPARE(shell->opened, opened.isEmpty() ? QStringList() : QStringList{opened});
        dlv::setShell(nullptr);
    }

    void longTargetIsCutTo255() {
        const QString t = QString(300, QLatin1Char('a'));
        // The limit holds for the returned text as a whole: 300 letters go in and 255 come back.
        QCOMPARE(documentTarget(t).size(), 255);
    }

    void aboutLinkIsAHostName() {
        QVERIFY(documentTarget(MakerWebAddress()).startsWith(QLatin1String("https://")));
    }
};

QTEST_MAIN(TestOpenDocument)
#include "tst_opendocument.moc"
