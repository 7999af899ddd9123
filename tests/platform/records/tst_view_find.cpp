// Finding the first row of a view that passes a test, as the rows are read: within a range, in
// either direction, past the first pages, and none; and reads batched under one transaction.
#include "platform/records/RecordView.h"
#include "tests/platform/records/TestLayout.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace dlv;
using namespace dlvtest;

class TestViewFind : public QObject {
    Q_OBJECT

    LayoutDef layout = itemLayout();
    std::unique_ptr<RecordFile> file;

    static int amountOf(const char* image) {
        return reinterpret_cast<const ItemRecord*>(image)->Amount;
    }

private slots:
    void init() {
        for (const QString& f : QDir().entryList(QDir::Files | QDir::Hidden))
            QFile::remove(f);
        file = std::make_unique<RecordFile>(layout);
        file->setCreate(true);
        QCOMPARE(file->open(), 0);
        // 300 records; the group "many" holds 250 of them, one of which has amount 7.
        for (int i = 0; i < 300; ++i) {
            file->clearBuffer();
            auto& r = file->record<ItemRecord>();
            r.Name = QString("n%1").arg(i, 3, 10, QChar('0'));
            r.Group = i < 250 ? "many" : "few";
            r.Amount = i == 240 ? 7 : 1000 + i;
            r.Number = std::uint32_t(i + 1);
            r.Rank = std::int16_t(i);
            QCOMPARE(file->add(), 0);
        }
    }
    void cleanup() { file.reset(); }

    void findFirst_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<int>("amount");
        QTest::addColumn<QString>("found");
        QTest::newRow("deep in the range") << "MANY" << false << 7 << "n240";
        QTest::newRow("first row") << "many" << false << 1000 << "n000";
        QTest::newRow("backwards") << "many" << true << 1249 << "n249";
        QTest::newRow("other group has none") << "few" << false << 7 << "";
        QTest::newRow("no such group") << "none" << false << 7 << "";
    }
    void findFirst() {
        QFETCH(QString, group);
        QFETCH(bool, reversed);
        QFETCH(int, amount);
        QFETCH(QString, found);
        RecordView v(*file);
        v.setKeyOrder(kGroup, reversed);
        QVERIFY(v.setRangeEqual(QVariantList{group}));
        RecordView::Row row;
        int tested = 0;
        const int e = v.findFirst(
            [&](const char* image) {
                ++tested;
                return amountOf(image) == amount;
            },
            row);
        if (found.isEmpty()) {
            QCOMPARE(e, int(RecordError::NotAvailable));
            return;
        }
        QCOMPARE(e, 0);
        QCOMPARE(reinterpret_cast<const ItemRecord*>(row.image.constData())->Name.str(), found);
        // The read stops at the row found: nothing after it is tested.
        const int index = found.mid(1).toInt();
        QCOMPARE(tested, reversed ? 250 - index : index + 1);
        QCOMPARE(file->getPosition(row.position), 0);
    }

    // Reads batched under one transaction see the file as usual, and a write after the batch
    // takes its own transaction again.
    void readBatch() {
        {
            RecordFile::ReadBatch batch(*file);
            RecordView v(*file);
            v.setKeyOrder(kGroup);
            QVERIFY(v.setRangeEqual(QVariantList{"few"}));
            QCOMPARE(v.count(), 50);
            std::vector<RecordView::Row> page;
            QCOMPARE(v.readFirst(5, page), 0);
            QCOMPARE(int(page.size()), 5);
        }
        file->clearBuffer();
        file->record<ItemRecord>().Name = "after";
        file->record<ItemRecord>().Group = "few";
        file->record<ItemRecord>().Number = 1000;
        file->record<ItemRecord>().Rank = 1000;
        QCOMPARE(file->add(), 0);
        RecordView v(*file);
        v.setKeyOrder(kGroup);
        QVERIFY(v.setRangeEqual(QVariantList{"few"}));
        QCOMPARE(v.count(), 51);
    }
};

QTEST_MAIN(TestViewFind)
#include "tst_view_find.moc"
