// The generic record process: orders, ranges, filters on bound values, the estimate, Cancel,
// and the guard that gives a thread its file state back.
#include "platform/classlib/data/RecordProcess.h"
#include "platform/records/RecordErrors.h"
#include "platform/records/RecordImage.h"

#include <QTemporaryDir>
#include <QTest>

using namespace dlv;

namespace {

LayoutDef itemsLayout() {
    LayoutDef l;
    l.table = "ITEMS";
    l.prefix = "ITM";
    // 20 + 10 + 4 bytes make up the 34. The memo is not part of the record buffer and is read and
    // written through the file's notes.
    l.recordSize = 34;
    l.fields = {{"ITM:Name", FieldType::Text, 0, 20},
                {"ITM:Grp", FieldType::Text, 20, 10},
                {"ITM:Num", FieldType::Long, 30, 4}};
    l.notes = {{"ITM:memo", 100}};
    // The group comes first and the name second, so records of one group lie together, sorted by
    // name. That lets a range fix the group alone.
    l.keys = {{"ITM:KeyGrp", "Group - Name", {{1}, {0}}, false, false},
              {"ITM:KeyNum", "Number", {{2}}, false, false}};
    return l;
}

struct Item {
    const char* name;
    const char* grp;
    int num;
};

} // namespace

class TestRecordProcess : public QObject {
    Q_OBJECT
    std::unique_ptr<RecordFile> file;
    // The current directory is moved here before the file is created, so ITEMS.TPS stays out of
    // the working directory. The directory is removed together with the test object.
    QTemporaryDir dir;

    // Runs the process to its end and returns the names in the order they came. The callback it
    // installs refers to the local list, so set another one before running the same process again.
    QStringList walk(RecordProcess& p) {
        QStringList names;
        p.onRecord = [&] {
            names << RecordImage::text(file->layout(), file->buffer(), 0);
            return true;
        };
        // An error becomes one more entry in the list, so a broken run cannot pass for a short or
        // an empty selection.
        if (p.runAll() != 0)
            names << QStringLiteral("error %1").arg(p.error());
        return names;
    }

private slots:
    void init() {
        QDir::setCurrent(dir.path());
        file = std::make_unique<RecordFile>(itemsLayout());
        file->setCreate(true);
        QCOMPARE(file->open(), 0);
        // Groups are written in mixed case on purpose: "Fruit" and "fruit" must count as one
        // group, or Apple and Pear would not be sorted by name within it.
        const std::vector<Item> items = {{"Pear", "fruit", 5}, {"Apple", "Fruit", 3},
                                         {"Leek", "veg", 9},   {"Kale", "Veg", 1},
                                         {"Rice", "grain", 7}, {"Oats", "grain", 2}};
        for (const Item& it : items) {
            // The buffer is cleared for each item so that nothing of the one before is carried
            // over, and the notes are set before add() so that they are stored with the record.
            file->clearBuffer();
            RecordImage::setText(file->layout(), file->buffer(), 0, it.name);
            RecordImage::setText(file->layout(), file->buffer(), 1, it.grp);
            RecordImage::setInteger(file->layout(), file->buffer(), 2, it.num);
            file->setNotes(0, QStringLiteral("notes of %1").arg(it.name));
            QCOMPARE(file->add(), 0);
        }
    }
    // The file has to be closed before it can be removed, and removing it lets the next data row
    // begin with the same six records.
    void cleanup() {
        file->close();
        file.reset();
        RecordFile::removeFile("ITEMS.TPS");
    }

    // A key of -1 means that the order text is used instead, and an empty list means that no such
    // range is set.
    void selection_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QVariantList>("equal");
        QTest::addColumn<QVariantList>("between");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("key order") << 0 << "" << QVariantList() << QVariantList() << ""
                                   << QStringList{"Apple", "Pear", "Oats", "Rice", "Kale", "Leek"};
        QTest::newRow("fields order, descending")
            << -1 << "-ITM:Num" << QVariantList() << QVariantList() << ""
            << QStringList{"Leek", "Rice", "Pear", "Apple", "Oats", "Kale"};
        // One value for a key of two fields fixes the group and leaves the name open, so both
        // vegetables are found, in name order.
        QTest::newRow("equal range ignores case")
            << 0 << "" << QVariantList{"VEG"} << QVariantList() << ""
            << QStringList{"Kale", "Leek"};
        // Both ends belong to the range: 2 brings in Oats and 5 brings in Pear.
        QTest::newRow("between range") << 1 << "" << QVariantList() << QVariantList{2, 5} << ""
                                       << QStringList{"Oats", "Apple", "Pear"};
        QTest::newRow("start after end selects nothing")
            << 1 << "" << QVariantList() << QVariantList{5, 2} << "" << QStringList{};
        // The limit bound in the test is 4, which lets 5, 7 and 9 through. The names still come in
        // key order and not by number.
        QTest::newRow("filter with a bound value")
            << 0 << "" << QVariantList() << QVariantList() << "ITM:Num > Limit"
            << QStringList{"Pear", "Rice", "Leek"};
        QTest::newRow("filter on notes") << 0 << "" << QVariantList() << QVariantList()
                                         << "ITM:memo = 'notes of Kale'" << QStringList{"Kale"};
        // The range leaves Oats with 2 and Rice with 7, and the filter then drops Rice.
        QTest::newRow("range and filter") << 0 << "" << QVariantList{"grain"} << QVariantList()
                                          << "ITM:Num < 5" << QStringList{"Oats"};
    }
    void selection() {
        QFETCH(int, key);
        QFETCH(QString, order);
        QFETCH(QVariantList, equal);
        QFETCH(QVariantList, between);
        QFETCH(QString, filter);
        QFETCH(QStringList, names);
        RecordProcess p(*file);
        if (key >= 0)
            p.setKeyOrder(key);
        else
            QVERIFY(p.setOrder(order));
        if (!equal.isEmpty())
            p.setRangeEqual(equal);
        if (!between.isEmpty())
            p.setRangeBetween(between[0], between[1]);
        // The process is given the address of the variable, so the variable must live as long as
        // records are being tested.
        std::int32_t limit = 4;
        p.symbols().bindInteger("Limit", &limit);
        p.setFilter(filter);
        QCOMPARE(walk(p), names);
        QCOMPARE(p.hasRecords(), !names.isEmpty());
        // Records that the filter turns away are not counted. A finished run shows 100 percent
        // even when nothing was selected.
        QCOMPARE(p.recordsPassed(), names.size());
        QCOMPARE(p.percent(), 100);
    }

    void boundValuesAreReadAtEachTest() {
        // The filter reads the variable, not a text pasted into it: a quote does no harm.
        RecordProcess p(*file);
        p.setKeyOrder(0);
        // Pasted into the filter, this text would add a condition that is true for each record. As
        // a bound value it is just a name that no record has, so the result is empty.
        QString wanted = "O'Neil' or 1=1 or ITM:Name = '";
        p.symbols().bindText("Wanted", &wanted);
        p.setFilter("ITM:Name = Wanted");
        QCOMPARE(walk(p), QStringList());
        RecordProcess q(*file);
        q.setKeyOrder(0);
        wanted = "Rice";
        q.symbols().bindText("Wanted", &wanted);
        q.setFilter("ITM:Name = Wanted");
        QCOMPARE(walk(q), QStringList{"Rice"});
    }

    void badFilterIsAnError() {
        RecordProcess p(*file);
        p.setKeyOrder(0);
        p.setFilter("ITM:Nope = 1");
        // The filter is checked at the start: an unknown field gives -1 and a text in
        // filterError(), and no record is offered.
        QCOMPARE(p.start(), -1);
        QVERIFY(!p.filterError().isEmpty());
        QVERIFY(!p.hasRecords());
    }

    void slicesEstimateAndCancel() {
        RecordProcess p(*file);
        p.setKeyOrder(1); // by number: 1, 2, 3, 5, 7, 9
        // The percentage is taken from field 2, the number, and from where it lies between the
        // first and the last value of the selection.
        p.setStepField(2);
        int seen = 0;
        p.onRecord = [&] {
            ++seen;
            return true;
        };
        QCOMPARE(p.start(), 0);
        QVERIFY(p.hasRecords());
        QCOMPARE(p.percent(), 0);
        QVERIFY(p.step(2));
        QCOMPARE(seen, 2);
        // Number 2 between 1 and 9: an eighth of the way.
        QCOMPARE(p.percent(), 12);
        QVERIFY(p.step(2));
        // (5 - 1) / (9 - 1) is exactly one half, although four of the six records are done.
        QCOMPARE(p.percent(), 50); // number 5
        p.cancel();
        // After a cancel step() returns false and calls nothing, so the count stays at the four
        // records already seen.
        QVERIFY(!p.step(10));
        QCOMPARE(seen, 4);
        QVERIFY(p.cancelled());
        // Counting against a total instead.
        RecordProcess c(*file);
        c.setKeyOrder(0);
        // Three records of a stated total of 12 make 25 percent, whatever the real number of
        // records is.
        c.setStepByCount(12);
        c.onRecord = [] { return true; };
        QCOMPARE(c.start(), 0);
        c.step(3);
        QCOMPARE(c.percent(), 25);
        // A nominal total smaller than the view never shows more than 100.
        RecordProcess n(*file);
        n.setKeyOrder(0);
        n.setStepByCount(2);
        n.onRecord = [] { return true; };
        QCOMPARE(n.start(), 0);
        int highest = 0;
        // Six records against a total of 2 would reach 300 without a limit. The loop looks at the
        // percentage while step() says there is more, so the end value is checked separately.
        while (n.step(1))
            highest = std::max(highest, n.percent());
        QCOMPARE(highest, 100);
        QCOMPARE(n.percent(), 100);
    }

    void stateGuardPutsTheThreadStateBack() {
        file->clearBuffer();
        RecordImage::setText(file->layout(), file->buffer(), 0, "Pear");
        RecordImage::setText(file->layout(), file->buffer(), 1, "fruit");
        QCOMPARE(file->get(0), 0);
        const RecordPosition pos = file->position();
        // The buffer and the notes now differ from the stored record. The guard has to bring back
        // these unsaved edits, which reading the record again would lose.
        RecordImage::setText(file->layout(), file->buffer(), 1, "edited");
        file->setNotes(0, "unsaved");
        {
            // The guard is declared before the process and so is destroyed after it, putting the
            // state back when the process is done with the file.
            RecordProcess::StateGuard keep(*file);
            RecordProcess p(*file);
            p.setKeyOrder(0);
            QCOMPARE(walk(p).size(), 6);
            // Shows that the walk really moved the thread's buffer to other records, without which
            // the checks below would prove nothing.
            QVERIFY(RecordImage::text(file->layout(), file->buffer(), 0) != "Pear");
        }
        QCOMPARE(RecordImage::text(file->layout(), file->buffer(), 0), QStringLiteral("Pear"));
        QCOMPARE(RecordImage::text(file->layout(), file->buffer(), 1), QStringLiteral("edited"));
        QCOMPARE(file->notes(0), QStringLiteral("unsaved"));
        QCOMPARE(file->position(), pos);
        // The change check still compares against the record as it was read: the save works.
        QCOMPARE(file->put(), 0);
        // Neither the process nor the guard closes the file, which was open before them.
        QCOMPARE(file->isOpen(), true);
    }
};

QTEST_MAIN(TestRecordProcess)
#include "tst_record_process.moc"
