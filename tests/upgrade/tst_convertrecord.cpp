// The record mappings on their own: the derived priority number and completion date of version
// 1.5 records, and the plain copy of version-2.0 records with a blank change stamp.
#include "platform/base/Text.h"
#include "platform/records/RecordImage.h"
#include "tests/upgrade/UpgradeData.h"
#include "upgrade/ConvertRecord.h"

#include <QtTest>
#include <cstring>

using namespace dlv;
using namespace upgradetest;

class TestConvertRecord : public QObject {
    Q_OBJECT

private slots:
    // Only the exact spellings High and Medium earn 1 and 2; Low, blank text and anything
    // unrecognised end up as 3. Case and leading blanks count, trailing blanks don't: "High   "
    // gives 1, while "high" and " High" give 3.
    void priorityNumber_data() {
        QTest::addColumn<QString>("priority");
        QTest::addColumn<int>("number");
        QTest::newRow("High") << "High" << 1;
        QTest::newRow("Medium") << "Medium" << 2;
        QTest::newRow("Low") << "Low" << 3;
        QTest::newRow("blank") << "" << 3;
        QTest::newRow("high") << "high" << 3;
        QTest::newRow("HIGH") << "HIGH" << 3;
        QTest::newRow("medium") << "medium" << 3;
        QTest::newRow("trailing blanks") << "High   " << 1;
        QTest::newRow("leading blank") << " High" << 3;
        QTest::newRow("other text") << "Urgent" << 3;
    }

    void priorityNumber() {
        QFETCH(QString, priority);
        QFETCH(int, number);
        TaskRecord15 in;
        // Clearing through the layout gives the fields this test leaves alone a defined blank or
        // zero value before the mapping reads them.
        RecordImage::clear(taskRecord15Layout(), reinterpret_cast<char*>(&in));
        in.PRIORITY = priority;
        TaskRecord20 out;
        ConvertRecord15(in, out, testToday());
        QCOMPARE(int(out.PRIORITY123.get()), number);
        QCOMPARE(out.PRIORITY.str(), rtrimmed(priority)); // the text itself goes across
    }

    // Today's date is filled in only when the status is exactly "Complete" and the stored date is
    // 0. A date already stored is kept whatever the status, as the pending row with a date shows.
    void completionDate_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("expected");
        const int today = testToday(), earlier = d0();
        QTest::newRow("complete without date") << "Complete" << 0 << today;
        QTest::newRow("complete with date") << "Complete" << earlier << earlier;
        QTest::newRow("complete in lower case") << "complete" << 0 << 0;
        QTest::newRow("complete in capitals") << "COMPLETE" << 0 << 0;
        QTest::newRow("pending") << "Pending" << 0 << 0;
        QTest::newRow("pending with date") << "Pending" << earlier << earlier;
        QTest::newRow("blank status") << "" << 0 << 0;
    }

    void completionDate() {
        QFETCH(QString, status);
        QFETCH(int, stored);
        QFETCH(int, expected);
        TaskRecord15 in;
        RecordImage::clear(taskRecord15Layout(), reinterpret_cast<char*>(&in));
        in.STATUS = status;
        in.DATECOMPLETE = stored;
        TaskRecord20 out;
        ConvertRecord15(in, out, testToday());
        QCOMPARE(int(out.DATECOMPLETE.get()), expected);
        QCOMPARE(out.STATUS.str(), status);
    }

    // Whatever the buffers held before, the new record starts cleared; the 2.0 mapping keeps
    // the stored priority number and leaves the change stamp blank.
    void mappingsStartFromClearedRecords() {
        TaskRecord15 in15;
        RecordImage::clear(taskRecord15Layout(), reinterpret_cast<char*>(&in15));
        in15.TASK = QStringLiteral("Only a name");
        TaskRecord20 out20;
        // The 0x7f filler makes a field the mapping forgot to set stand out, since it would read
        // back as neither blank nor zero.
        std::memset(&out20, 0x7f, sizeof out20);
        ConvertRecord15(in15, out20, testToday());
        QCOMPARE(out20.TASK.str(), QStringLiteral("Only a name"));
        QCOMPARE(out20.OTHER2.str(), QString());
        QCOMPARE(out20.ESTIMATEDCOST.get().toString(), QStringLiteral("0"));
        QCOMPARE(int(out20.ALARMDATE.get()), 0);

        TaskRecord20 in20;
        RecordImage::clear(taskRecord20Layout(), reinterpret_cast<char*>(&in20));
        in20.TASK = QStringLiteral("Kept number");
        in20.PRIORITY = QStringLiteral("High");
        // The number disagrees with the text on purpose: deriving it from "High" would give 1, so
        // finding 3 afterwards proves the stored number was copied.
        in20.PRIORITY123 = 3;
        // A complete task with no date would get today's date from the 1.5 mapping. This mapping
        // is given no date, and DateComplete has to stay 0.
        in20.STATUS = QStringLiteral("Complete");
        TodoRecord cur;
        std::memset(&cur, 0x7f, sizeof cur);
        ConvertRecord22(in20, cur);
        QCOMPARE(cur.Task.str(), QStringLiteral("Kept number"));
        QCOMPARE(int(cur.PRIORITY123.get()), 3);
        QCOMPARE(int(cur.DateComplete.get()), 0);
        QCOMPARE(int(cur.UpdateDate.get()), 0);
        QCOMPARE(int(cur.UpdateTime.get()), 0);
        QCOMPARE(cur.OTHER.str(), QString());
    }

    // The old layouts are told apart from each other and from the current one when opened.
    void layoutsAreDistinct() {
        QVERIFY(taskRecord15Layout().signature() != taskRecord20Layout().signature());
        QVERIFY(taskRecord20Layout().signature() != todoLayout().signature());
        QVERIFY(taskRecord15Layout().signature() != todoLayout().signature());
        // The 2.0 record is two bytes longer than the 1.5 one and has one more key. A change to
        // either layout that shifts these totals fails here.
        QCOMPARE(taskRecord15Layout().recordSize, std::size_t(286));
        QCOMPARE(taskRecord20Layout().recordSize, std::size_t(288));
        QCOMPARE(taskRecord15Layout().keys.size(), std::size_t(10));
        QCOMPARE(taskRecord20Layout().keys.size(), std::size_t(11));
    }
};

QTEST_MAIN(TestConvertRecord)
#include "tst_convertrecord.moc"
