// The marks of the export chooser's lists over the whole key-code table, from a fixed state:
// six rows, rows 2 and 5 marked, the anchor on row 2.
#include "common/ExportQueue.h"
#include "platform/threads/Event.h"

#include <QtTest>

using namespace dlv;

namespace {
// Rows count from 1 here, as setMark does, and the result comes out in ascending order, so the
// expected lists must be ascending too.
QList<int> marks(const ExportQueue& q) {
    QList<int> out;
    for (int i = 1; i <= q.rowCount(); ++i)
        if (q.marked(i))
            out << i;
    return out;
}
} // namespace

class TestExportQueue : public QObject {
    Q_OBJECT
private slots:
    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<int>("anchorAfter");
        const QList<int> before{2, 5};
        QTest::newRow("click") << 1 << 4 << 2 << true << QList<int>{4} << 4;
        // Space toggles only the current row: unmarking row 5 leaves row 2 marked, and the anchor
        // still moves to 5.
        QTest::newRow("space on marked") << 32 << 5 << 2 << true << QList<int>{2} << 5;
        QTest::newRow("space on unmarked") << 32 << 3 << 2 << true << QList<int>{2, 3, 5} << 3;
        QTest::newRow("ctrl click") << 513 << 4 << 2 << true << QList<int>{2, 4, 5} << 4;
        QTest::newRow("ctrl key") << 529 << 2 << 1 << true << QList<int>{5} << 2;
        // Each of these keys replaces the marks with the range from anchor to current row. Anchor
        // 2 and row 4 give 2, 3, 4, so row 5 loses its mark, and the anchor stays for the next
        // extension.
        for (int key : {257, 272, 289, 290, 291, 292, 294, 296, 803, 804})
            QTest::addRow("shift %d down", key)
                << key << 4 << 2 << true << QList<int>{2, 3, 4} << 2;
        QTest::newRow("shift up from the anchor")
            << 294 << 1 << 3 << true << QList<int>{1, 2, 3} << 3;
        // Anchor 0 means none is set: the current row becomes both the range and the new anchor.
        QTest::newRow("shift without anchor") << 296 << 3 << 0 << true << QList<int>{3} << 3;
        // A key that is not handled must leave marks and anchor untouched, hence the expected list
        // is the starting one.
        QTest::newRow("plain down") << 40 << 3 << 2 << false << before << 2;
        QTest::newRow("double click") << 5 << 3 << 2 << false << before << 2;
        QTest::newRow("enter") << 13 << 3 << 2 << false << before << 2;
        QTest::newRow("alt shift down") << (0x400 | 296) << 3 << 2 << false << before << 2;
        QTest::newRow("no current row") << 1 << 0 << 2 << false << before << 2;
    }
    void keys() {
        QFETCH(int, key);
        QFETCH(int, current);
        QFETCH(int, anchor);
        QFETCH(bool, handled);
        QFETCH(QList<int>, marked);
        QFETCH(int, anchorAfter);
        ExportQueue q;
        for (int i = 1; i <= 6; ++i)
            q.rows.push_back({0, 0, QString("Column %1").arg(i), "@s20"});
        q.setMark(2, true);
        q.setMark(5, true);
        // Set after the marks, so takeMarkKey meets exactly the row's values whatever setMark does
        // to them.
        q.current = current;
        q.anchor = anchor;
        QCOMPARE(q.takeMarkKey(key), handled);
        QCOMPARE(marks(q), marked);
        QCOMPARE(q.anchor, anchorAfter);
        // The shown mark always goes with the tested one.
        for (const ExportFieldRow& r : q.rows)
            QCOMPARE(r.FAKEMARK, r.MARK);
    }

    void markedRowsShowHighlighted() {
        ExportQueue q;
        q.rows.push_back({0, 0, "Plain", "@s5"});
        q.rows.push_back({0, 0, "Marked", "@s5"});
        q.setMark(2, true);
        // cell counts rows from 0 while setMark counts from 1, so the row marked as 2 is cell(1,
        // 0).
        QCOMPARE(q.cell(0, 0).text, QString("Plain"));
        QCOMPARE(q.cell(0, 0).backColor, -1);
        QVERIFY(q.cell(1, 0).backColor != -1);
        // Equal colours keep a mark visible when the cursor is on its row.
        QCOMPARE(q.cell(1, 0).selectedBackColor, q.cell(1, 0).backColor);
    }
};

QTEST_GUILESS_MAIN(TestExportQueue)
#include "tst_export_queue.moc"
