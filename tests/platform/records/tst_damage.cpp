// Damaged and foreign files in the record layer: found by the check at a file's first open in a
// run, or by the first read that meets the damage; told apart from empty files, files of no
// record format and folders that have gone; never written into, left byte for byte.
#include "platform/records/RecordFile.h"
#include "tests/platform/records/TestLayout.h"
#include "tests/support/DamagedFile.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace dlv;
using namespace dlvtest;

Q_DECLARE_METATYPE(dlvtest::Damage)

namespace {

int addItem(RecordFile& f, const QString& name, int amount) {
    f.clearBuffer();
    f.record<ItemRecord>().Name = name;
    f.record<ItemRecord>().Amount = amount;
    f.setNotes(0, QString(90, u'n'));
    return f.add();
}

// A file of several pages in every table and key, brought in from elsewhere (so this run has
// not checked it yet).
void makeItems(const QString& name, const LayoutDef& layout) {
    {
        RecordFile f(layout, "MADE.TPS");
        f.setCreate(true);
        QCOMPARE(f.open(), 0);
        for (int i = 0; i < 300; ++i)
            QCOMPARE(addItem(f, QString("item %1").arg(i, 3, 10, QChar('0')), i), 0);
        QCOMPARE(f.close(), 0);
    }
    QVERIFY(QFile::rename("MADE.TPS", name));
}

} // namespace

class TestDamage : public QObject {
    Q_OBJECT
    LayoutDef items = itemLayout();

    static void damages() {
        QTest::addColumn<Damage>("damage");
        QTest::newRow("record page") << Damage::RecordPage;
        QTest::newRow("key page") << Damage::KeyPage;
        QTest::newRow("cut by a page") << Damage::CutByAPage;
    }

private slots:
    void init() {
        for (const QString& f : QDir().entryList(QDir::Files | QDir::Hidden))
            QFile::remove(f);
    }

    // The first open of the run checks the file: damage is found before anything is read.
    void damageIsFoundAtTheFirstOpen_data() { damages(); }
    void damageIsFoundAtTheFirstOpen() {
        QFETCH(Damage, damage);
        const QString name = QString("D%1.TPS").arg(int(damage));
        makeItems(name, items);
        QVERIFY(damageFile(name, damage, kName));
        const QByteArray before = fileBytes(name);
        RecordFile f(items, name);
        QCOMPARE(f.open(), RecordError::DamagedFile);
        QCOMPARE(f.lastErrorText(), QString("File Is Damaged"));
        QVERIFY(!f.physicallyOpen());
        // For the rest of the run, every open is refused the same way.
        QCOMPARE(f.open(OpenMode::ReadOnly), RecordError::DamagedFile);
        QCOMPARE(fileBytes(name), before);
    }

    // Damage that comes after the check (another program, a failing disk) is found by the read
    // that meets it; from then on nothing writes to the file.
    void damageFoundByAReadClosesTheFileForWriting_data() { damages(); }
    void damageFoundByAReadClosesTheFileForWriting() {
        QFETCH(Damage, damage);
        const QString name = QString("R%1.TPS").arg(int(damage));
        makeItems(name, items);
        RecordFile f(items, name);
        QCOMPARE(f.open(), 0); // checked: sound
        QCOMPARE(f.close(), 0);
        QVERIFY(damageFile(name, damage, kName));
        const QByteArray before = fileBytes(name);
        // Checked once a run: what the open reads itself may meet the damage already.
        int e = f.open();
        // In key order (the key's pages) and then in physical order (the record pages).
        if (e == 0 && f.setOrder(kName) == 0)
            while ((e = f.next()) == 0) {
            }
        if (e == RecordError::NotAvailable && f.setPhysical() == 0)
            while ((e = f.next()) == 0) {
            }
        if (e == RecordError::NotAvailable) // the cut page held neither: a write finds it
            e = addItem(f, "new", 1);
        QCOMPARE(e, RecordError::DamagedFile);
        if (f.isOpen()) {
            QCOMPARE(addItem(f, "after", 2), RecordError::DamagedFile);
            QCOMPARE(f.stream(), RecordError::DamagedFile);
            QCOMPARE(f.close(), 0);
        }
        QCOMPARE(f.open(), RecordError::DamagedFile);
        QCOMPARE(fileBytes(name), before);
    }

    // Each kind of unusable file gets its own words, and is left as it is.
    void unusableFilesAreToldApart_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << RecordError::EmptyFile << "File Is Empty";
        QTest::newRow("text file") << QByteArray("Dear Ann,\nthe tasks are in the other file.\n")
                                   << RecordError::NotRecordFile << "Not A Record File";
        QTest::newRow("junk") << QByteArray(8192, 'j') << RecordError::NotRecordFile
                              << "Not A Record File";
        QByteArray header("SQLite format 3\0", 16);
        QTest::newRow("database header, garbage after")
            << header + QByteArray(8176, '\x5a') << RecordError::DamagedFile << "File Is Damaged";
    }
    void unusableFilesAreToldApart() {
        QFETCH(QByteArray, content);
        QFETCH(int, error);
        QFETCH(QString, text);
        const QString name = QString("U%1.TPS").arg(QTest::currentDataTag()).remove(' ');
        QFile out(name);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
        out.close();
        RecordFile f(items, name);
        f.setCreate(true); // a file that is there is never made anew
        QCOMPARE(f.open(), error);
        QCOMPARE(f.lastErrorText(), text);
        QCOMPARE(fileBytes(name), content);
    }

    void anotherProgramsDatabaseIsNoRecordFile() {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open("OTHER.TPS", &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('x')", nullptr,
                     nullptr, nullptr);
        sqlite3_close(db);
        RecordFile f(items, "OTHER");
        QCOMPARE(f.open(), RecordError::NotRecordFile);
    }

    void aFolderThatIsGoneIsSaid() {
        QVERIFY(QDir().mkdir("shared"));
        RecordFile f(items, "shared/ITEMS");
        f.setCreate(true);
        QCOMPARE(f.open(), 0);
        QCOMPARE(f.close(), 0);
        QVERIFY(QDir("shared").removeRecursively());
        QCOMPARE(f.open(), RecordError::PathNotFound);
        QCOMPARE(f.lastErrorText(), QString("Folder Not Found"));
        QCOMPARE(f.create(), RecordError::PathNotFound);
    }

};

QTEST_MAIN(TestDamage)
#include "tst_damage.moc"
