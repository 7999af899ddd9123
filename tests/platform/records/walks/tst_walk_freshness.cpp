// The record process over pages that carry whole records: what a callback writes, what another
// program commits between slices or while a callback waits, and that no read stays open then.
#include "platform/classlib/data/RecordProcess.h"
#include "platform/records/RecordErrors.h"
#include "tests/platform/records/TestLayout.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QtTest>
#include <sqlite3.h>

using namespace dlv;
using namespace dlvtest;

namespace {

// Another program: its own connection to the file, writing without the record layer.
struct OtherProgram {
    sqlite3* db = nullptr;
    OtherProgram() { sqlite3_open_v2("ITEMS.TPS", &db, SQLITE_OPEN_READWRITE, nullptr); }
    ~OtherProgram() { sqlite3_close(db); }
    // No busy wait: fails at once while a reader of ours holds the file.
    int exec(const QByteArray& sql) {
        sqlite3_busy_timeout(db, 0);
        return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
};

} // namespace

class TestWalkFreshness : public QObject {
    Q_OBJECT

    LayoutDef layout = itemLayout();
    std::unique_ptr<RecordFile> file;

    QString name() const { return file->record<ItemRecord>().Name.str(); }
    RecordPosition positionOf(const QString& n) {
        file->clearBuffer();
        file->record<ItemRecord>().Name = n;
        return file->get(kName) == 0 ? file->position() : 0;
    }

private slots:
    void init() {
        const QStringList all = QDir().entryList(QDir::Files | QDir::Hidden);
        for (const QString& f : all)
            QFile::remove(f);
        file = std::make_unique<RecordFile>(layout);
        file->setCreate(true);
        QCOMPARE(file->open(), 0);
        // 600 records "n000".."n599" over three pages and more, amounts 0..599.
        for (int i = 0; i < 600; ++i) {
            file->clearBuffer();
            auto& r = file->record<ItemRecord>();
            r.Name = QStringLiteral("n%1").arg(i, 3, 10, QChar('0'));
            r.Group = "g";
            r.Rank = static_cast<std::int16_t>(i);
            r.Amount = i;
            file->setNotes(0, QStringLiteral("memo %1").arg(i));
            QCOMPARE(file->add(), 0);
        }
    }
    void cleanup() { file.reset(); }

    // What the callback changes further on is what the walk then meets: a changed notes field,
    // a record the filter no longer takes, a deleted record; and the changed record can be
    // written back (its change check is against the record as the walk gave it).
    void callbackWritesAreSeen_data() {
        QTest::addColumn<QString>("change"); // notes, filter, erase
        QTest::newRow("notes of a later record") << "notes";
        QTest::newRow("a later record leaves the filter") << "filter";
        QTest::newRow("a later record deleted") << "erase";
    }
    void callbackWritesAreSeen() {
        QFETCH(QString, change);
        RecordProcess p(*file);
        p.setKeyOrder(kName);
        p.setFilter("ITM:Amount >= 0");
        QStringList seen;
        QString memoOf11;
        p.onRecord = [&] {
            seen << name();
            if (name() == "n011")
                memoOf11 = file->notes(0);
            if (name() == "n010") {
                RecordProcess::StateGuard keep(*file);
                file->clearBuffer();
                file->record<ItemRecord>().Name = "n011";
                if (file->get(kName) != 0)
                    return false;
                if (change == "notes")
                    file->setNotes(0, "rewritten");
                if (change == "filter")
                    file->record<ItemRecord>().Amount = -1;
                if ((change == "erase" ? file->erase() : file->put()) != 0)
                    return false;
            }
            if (name() == "n012") {
                file->setNotes(1, "visited");
                if (file->put() != 0)
                    return false;
            }
            return true;
        };
        QCOMPARE(p.runAll(), 0);
        QCOMPARE(seen.contains("n011"), change == "notes");
        if (change == "notes")
            QCOMPARE(memoOf11, QString("rewritten"));
        QCOMPARE(seen.size(), change == "notes" ? 600 : 599);
        QCOMPARE(seen.last(), QString("n599"));
        QVERIFY(positionOf("n012"));
        QCOMPARE(file->notes(1), QString("visited"));
    }

    // Between two slices control goes back to the event loop: no read is left open then, so
    // the other program writes at once, and what it committed is what the next slice reads.
    void otherProgramBetweenSlices() {
        const RecordPosition later = positionOf("n150");
        const RecordPosition gone = positionOf("n160");
        QVERIFY(later && gone);
        RecordProcess p(*file);
        p.setKeyOrder(kName);
        QStringList seen;
        QString memo;
        p.onRecord = [&] {
            seen << name();
            if (name() == "n150")
                memo = file->notes(0);
            return true;
        };
        QCOMPARE(p.start(), 0);
        QVERIFY(p.step(100));
        QCOMPARE(seen.size(), 100);
        OtherProgram other;
        QCOMPARE(other.exec("UPDATE records SET n0 = 'from the other program' WHERE pos = " +
                            QByteArray::number(later)),
                 SQLITE_OK);
        QCOMPARE(other.exec("DELETE FROM records WHERE pos = " + QByteArray::number(gone)),
                 SQLITE_OK);
        while (p.step(100))
            QCOMPARE(other.exec("BEGIN IMMEDIATE; COMMIT"), SQLITE_OK);
        QCOMPARE(p.error(), 0);
        QCOMPARE(memo, QString("from the other program"));
        QVERIFY(!seen.contains("n160"));
        QCOMPARE(seen.size(), 599);
        QCOMPARE(seen.removeDuplicates(), 0);
    }

    // A callback that waits (as for a message box) while the other program writes: no read is
    // open meanwhile, and the records after the wait are read as they are after it.
    void otherProgramDuringAWaitInTheSlice() {
        const RecordPosition later = positionOf("n030");
        QVERIFY(later);
        RecordProcess p(*file);
        p.setKeyOrder(kName);
        OtherProgram other;
        QString memo;
        int written = -1;
        p.onRecord = [&] {
            if (name() == "n020") {
                written = other.exec("UPDATE records SET n0 = 'during the wait' WHERE pos = " +
                                     QByteArray::number(later));
                QThread::msleep(300);
            }
            if (name() == "n030")
                memo = file->notes(0);
            return true;
        };
        QCOMPARE(p.start(), 0);
        QVERIFY(!p.step(1000, std::chrono::milliseconds(100000)));
        QCOMPARE(p.error(), 0);
        QCOMPARE(written, SQLITE_OK);
        QCOMPARE(memo, QString("during the wait"));
        QCOMPARE(p.recordsPassed(), 600);
    }
};

QTEST_GUILESS_MAIN(TestWalkFreshness)
#include "tst_walk_freshness.moc"
