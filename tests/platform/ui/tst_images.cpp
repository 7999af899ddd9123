// Image lookup from wherever a program runs: the project's images are built in, found by name
// ignoring case and the .ico/.gif/.png difference; unknown names get a placeholder.
#include "platform/ui/Images.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QtTest>

using namespace dlv;

class TestImages : public QObject {
    Q_OBJECT

private slots:
    void builtInImagesAreFoundFromAnEmptyFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("icon named as an .ico") << "Trash01.ico"
                                               << "Trash01.gif";
        QTest::newRow("other case") << "VCRUP.ICO"
                                    << "VCRUP.gif";
        QTest::newRow("no extension") << "siren1"
                                      << "Siren1.gif";
        QTest::newRow("picture") << "ABOUT32I.GIF"
                                 << "about32i.gif";
        QTest::newRow("alarm form of the name") << "~Note16.ico"
                                                << "Note16.gif";
    }
    void builtInImagesAreFoundFromAnEmptyFolder() {
        QFETCH(QString, name);
        QFETCH(QString, file);
        // The test runs in a fresh folder, far from the source tree: only the built-in copy
        // can answer.
        QVERIFY(!QDir::current().exists("resources"));
        const QString path = imagePath(name);
        QVERIFY2(path.startsWith(":/"), qPrintable(path));
        QCOMPARE(QFileInfo(path).fileName(), file);
        QVERIFY(imageExists(name));
        QVERIFY(!QImage(path).isNull());
    }

    void aPictureNextToTheProgramComesBeforeTheBuiltInOne() {
        QDir().mkpath("resources/icons");
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save("resources/icons/Dolvan.png"));
        QCOMPARE(imagePath("dolvan.ico"),
                 QDir::current().absoluteFilePath("resources/icons/Dolvan.png"));
    }

    void anUnknownNameGivesAPlaceholder() {
        QVERIFY(imagePath("NoSuchImage.ico").isEmpty());
        QVERIFY(!imageExists("NoSuchImage.ico"));
        QCOMPARE(imagePixmap("NoSuchImage.ico").size(), QSize(16, 16));
    }
};

QTEST_MAIN(TestImages)
#include "tst_images.moc"
