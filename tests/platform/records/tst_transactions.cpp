// Transactions over several files: commit and roll back together, reads inside see their own
// changes, a held lock makes begin time out with "locked", streamed batches.
#include "platform/records/FaultInjection.h"
#include "platform/records/RecordTransaction.h"
#include "platform/records/RecordView.h"
#include "tests/platform/records/TestLayout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

using namespace dlv;
using namespace dlvtest;

namespace {

// Checks that changes to a staff file and a task file, both in one item layout, are kept or
// dropped together. Before each test init builds new files with Ann and the tasks t1 to t4, three
// of which name her in differing letter case. rename drives the tests of commit, failure midway
// and failure at commit, and groupsOfTasks then reads back what the task file holds. The other
// tests begin transactions themselves to look at duplicates, lock waits, second declarations and
// an early close.
int addItem(RecordFile& f, const QString& name, const QString& group) {
    f.clearBuffer();
    f.record<ItemRecord>().Name = name;
    f.record<ItemRecord>().Group = group;
    static std::int16_t rank = 0; // keeps the unique rank-and-group key out of the way
    f.record<ItemRecord>().Rank = ++rank;
    return f.add();
}

} // namespace

class TestTransactions : public QObject {
    Q_OBJECT

    LayoutDef staffLayout = itemLayout("STAFF");
    LayoutDef todoLayout = itemLayout("TODO");
    std::unique_ptr<RecordFile> staff, todo;

    // Renames the staff record `from` to `to` and cascades into the tasks, as one transaction.
    int rename(const QString& from, const QString& to, bool failMidway) {
        // The early returns below leave without a commit, so the destructor of t undoes whatever
        // was written up to then.
        RecordTransaction t;
        if (int e = t.begin({staff.get(), todo.get()}, 2000))
            return e;
        staff->clearBuffer();
        staff->record<ItemRecord>().Name = from;
        if (int e = staff->get(kName))
            return e;
        staff->record<ItemRecord>().Name = to;
        if (int e = staff->put())
            return e;
        // For Ann the range takes t1, t2 and t4, since the group key ignores letter case. Each put
        // moves the current record out of that range, and the view must still reach the rows after
        // it.
        RecordView v(*todo);
        v.setKeyOrder(kGroup);
        v.setRangeEqual(QVariantList{from});
        int n = 0;
        for (int e = v.start(); e == 0; e = v.next()) {
            // n counts only when failMidway is set. The first task is written at n = 1 and the
            // return comes at n = 2, before the second put, so staff and one task are already
            // changed by then.
            if (failMidway && ++n == 2)
                return RecordError::FileSystemError; // t rolls back on destruction
            todo->record<ItemRecord>().Group = to;
            if (int w = todo->put())
                return w;
        }
        return t.commit();
    }

    QStringList groupsOfTasks() {
        QStringList out;
        todo->setOrder(kName);
        while (todo->next() == 0)
            out << todo->record<ItemRecord>().Group.str();
        return out;
    }

private slots:
    void init() {
        // A fault armed by one test must not reach the next one.
        FaultInjection::disarmAll();
        // This empties the whole working directory, hidden files included, so the tests need a
        // directory of their own.
        for (const QString& f : QDir().entryList(QDir::Files | QDir::Hidden))
            QFile::remove(f);
        staff = std::make_unique<RecordFile>(staffLayout);
        todo = std::make_unique<RecordFile>(todoLayout);
        staff->setCreate(true);
        todo->setCreate(true);
        QCOMPARE(staff->open(), 0);
        QCOMPARE(todo->open(), 0);
        QCOMPARE(addItem(*staff, "Ann", ""), 0);
        QCOMPARE(addItem(*todo, "t1", "Ann"), 0);
        QCOMPARE(addItem(*todo, "t2", "ANN"), 0);
        QCOMPARE(addItem(*todo, "t3", "Bob"), 0);
        QCOMPARE(addItem(*todo, "t4", "ann"), 0);
    }
    void cleanup() {
        todo.reset();
        staff.reset();
    }

    void cascadeCommitsTogether() {
        QCOMPARE(rename("Ann", "Anne", false), 0);
        QCOMPARE(groupsOfTasks(), QStringList({"Anne", "Anne", "Bob", "Anne"}));
        staff->clearBuffer();
        staff->record<ItemRecord>().Name = "anne";
        QCOMPARE(staff->get(kName), 0);
        // Other connections see the committed state.
        RecordFile other(todoLayout);
        QCOMPARE(other.open(), 0);
        RecordView v(other);
        v.setKeyOrder(kGroup);
        v.setRangeEqual(QVariantList{"anne"});
        QCOMPARE(v.count(), 3);
    }

    void failureRollsBackBoth() {
        QCOMPARE(rename("Ann", "Anne", true), RecordError::FileSystemError);
        QCOMPARE(groupsOfTasks(), QStringList({"Ann", "ANN", "Bob", "ann"}));
        staff->clearBuffer();
        staff->record<ItemRecord>().Name = "Ann";
        QCOMPARE(staff->get(kName), 0);
        // And the files work normally afterwards, outside any transaction.
        QCOMPARE(addItem(*todo, "t5", "x"), 0);
        QCOMPARE(todo->records(), 5);
    }

    void faultOnCommitRollsBack() {
        // By the time this fault strikes, staff and all three tasks have been written, so the
        // rollback has the whole cascade to undo.
        FaultInjection::arm("commit", 1, RecordError::FileSystemError);
        QCOMPARE(rename("Ann", "Anne", false), RecordError::FileSystemError);
        QCOMPARE(groupsOfTasks(), QStringList({"Ann", "ANN", "Bob", "ann"}));
    }

    void duplicateInsideATransaction() {
        RecordTransaction t;
        QCOMPARE(t.begin({staff.get(), todo.get()}), 0);
        // T1 clashes with t1 because the name key ignores case. The refused add does not end the
        // transaction: t9 still goes in after it, and the rollback removes it again.
        QCOMPARE(addItem(*todo, "T1", "z"), RecordError::DuplicateKey);
        QCOMPARE(todo->duplicateKey(), int(kName));
        QCOMPARE(addItem(*todo, "t9", "z"), 0);
        QCOMPARE(todo->records(), 5); // seen inside
        QCOMPARE(t.rollback(), 0);
        QCOMPARE(todo->records(), 4);
    }

    void beginTimesOutWhileAnotherHoldsTheLock() {
        RecordFile second(todoLayout); // a separate connection, as another program has
        QCOMPARE(second.open(), 0);
        RecordTransaction holder;
        QCOMPARE(holder.begin({&second}), 0);
        QCOMPARE(addItem(second, "held", ""), 0);
        RecordTransaction t;
        QElapsedTimer timer;
        timer.start();
        // Only the task file is held, yet begin fails as a whole: t stays inactive and can begin
        // again once the holder has committed. The lower bound of 250 ms leaves some slack under
        // the 300 ms wait for timer precision.
        QCOMPARE(t.begin({staff.get(), todo.get()}, 300), RecordError::FileLocked);
        QVERIFY(timer.elapsed() >= 250);
        QVERIFY(timer.elapsed() < 2000);
        QCOMPARE(staff->lastErrorText(), QString("File Is Already Locked"));
        QVERIFY(!t.active());
        // Reading goes on while the other holds its write lock.
        QCOMPARE(todo->records(), 4);
        QCOMPARE(holder.commit(), 0);
        QCOMPARE(todo->records(), 5); // its commit is seen at the next read
        QCOMPARE(t.begin({staff.get(), todo.get()}, 300), 0);
        QCOMPARE(t.commit(), 0);
    }

    void twoDeclarationsOfOneFileShareTheTransaction() {
        RecordFile link(todoLayout); // a second declaration with its own buffer, as a link file
        QCOMPARE(link.open(), 0);
        RecordTransaction t;
        QCOMPARE(t.begin({staff.get(), todo.get(), &link}), 0);
        QCOMPARE(addItem(*todo, "t8", ""), 0);
        link.clearBuffer();
        link.record<ItemRecord>().Name = "T8";
        QCOMPARE(link.get(kName), 0); // sees the transaction's own add
        QCOMPARE(t.rollback(), 0);
        link.record<ItemRecord>().Name = "T8";
        QCOMPARE(link.get(kName), RecordError::EntryNotFound);
    }

    void closeDuringTransactionWaitsForItsEnd() {
        RecordFile extra(todoLayout);
        QCOMPARE(extra.open(), 0);
        {
            RecordTransaction t;
            QCOMPARE(t.begin({staff.get(), &extra}), 0);
            QCOMPARE(addItem(extra, "t7", ""), 0);
            // The close reports success but takes effect only when t ends, since the add of t7
            // still has to be committed through this connection. The four tasks from init and t7
            // make the 5 counted below.
            QCOMPARE(extra.close(), 0);
            QVERIFY(extra.physicallyOpen());
            QCOMPARE(t.commit(), 0);
        }
        QVERIFY(!extra.physicallyOpen());
        QCOMPARE(todo->records(), 5);
    }
};

QTEST_GUILESS_MAIN(TestTransactions)
#include "tst_transactions.moc"
