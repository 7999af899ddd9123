// The pop-up calendar's window driven as a user would: keys, buttons, a click that picks a
// day and a second one that confirms it, and the answer handed back to the caller.
#include "common/PopupCalendar.h"
#include "platform/testkit/TestDriver.h"
#include "platform/ui/Window.h"

#include <QtTest>

using namespace dlv;

namespace {
struct Call {
    DayNumber result = -1;
    bool ended = false;
};
Window& open(TestDriver& d, Call& c, const QString& caption, DayNumber date) {
    d.start([&c, caption, date] {
        c.result = PopupCalendar::call(caption, date);
        c.ended = true;
    });
    d.runUntilIdle();
    return d.window("PopupCalendar");
}
DayNumber ymd(int y, int m, int d) {
    return dayNumberOf(y, m, d);
}
} // namespace

class TestCalendarWindow : public QObject {
    Q_OBJECT
private slots:
    void keys_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("expected");
        const int start = ymd(2001, 3, 15);
        QTest::newRow("enter") << QList<int>{KeyEnter} << start;
        QTest::newRow("esc") << QList<int>{KeyRight, KeyEsc} << 0;
        QTest::newRow("right, down") << QList<int>{KeyRight, KeyDown, KeyEnter} << start + 8;
        QTest::newRow("left, up") << QList<int>{KeyLeft, KeyUp, KeyEnter} << start - 8;
        QTest::newRow("page down") << QList<int>{KeyPageDown, KeyEnter} << ymd(2001, 4, 15);
        QTest::newRow("page up") << QList<int>{KeyPageUp, KeyEnter} << ymd(2001, 2, 15);
        QTest::newRow("ctrl page down")
            << QList<int>{KeyCtrl | KeyPageDown, KeyEnter} << ymd(2002, 3, 15);
        QTest::newRow("ctrl page up")
            << QList<int>{KeyCtrl | KeyPageUp, KeyEnter} << ymd(2000, 3, 15);
        QTest::newRow("home") << QList<int>{KeyPageDown, KeyRight, KeyHome, KeyEnter} << start;
    }
    void keys() {
        QFETCH(QList<int>, keys);
        QFETCH(int, expected);
        TestDriver d;
        Call c;
        Window& w = open(d, c, "Due Date Calendar", ymd(2001, 3, 15));
        QCOMPARE(w.caption(), QString("Due Date Calendar"));
        for (int k : keys)
            d.key(w, k);
        QVERIFY(c.ended);
        QCOMPARE(c.result, expected);
        QVERIFY(d.findWindow("PopupCalendar") == nullptr);
    }

    void monthShownAndBox() {
        TestDriver d;
        Call c;
        Window& w = open(d, c, {}, ymd(2001, 12, 10));
        QCOMPARE(w.caption(), QString("Calendar"));
        QCOMPARE(d.text(w, "?DAYCELL7:TEXT"), QString("1"));
        QCOMPARE(d.text(w, "?DAYCELL6:TEXT"), QString());
        QCOMPARE(d.text(w, "?DAYCELL36:TEXT"), QString("30"));
        QCOMPARE(d.text(w, "?DAYCELL37:TEXT"), QString("31"));
        QCOMPARE(d.control(w, "?DAYCELL1:TEXT").textColor(), 0x000080);
        QCOMPARE(d.control(w, "?DAYCELL2:TEXT").textColor(), -1);
        // 10 December 2001 is a Monday in the third row.
        QCOMPARE(d.control(w, "?ACTIVEDAY").position().topLeft(), QPoint(17, 51));
        d.key(w, KeyRight);
        QCOMPARE(d.control(w, "?ACTIVEDAY").position().topLeft(), QPoint(29, 51));
        d.press(w, "?MONTHPLUS");
        QCOMPARE(d.text(w, "?DAYCELL3:TEXT"), QString("1")); // January 2002 starts on Tuesday
        d.press(w, "?MONTHMINUS");
        d.press(w, "?GOTODAY");
        d.press(w, "?OKBUTTON");
        QCOMPARE(c.result, today());
    }

    // A click picks the day under the pointer; a second one confirms only at the very same
    // point, another point of the same day picks it again.
    void clickPicksAndSecondClickConfirms() {
        TestDriver d;
        Call c;
        Window& w = open(d, c, {}, ymd(2001, 3, 15));
        // Points of the grid region, in dialog units from its top left (5,27).
        d.clickAt(w, "?REGION1", {2, 2}); // the first cell is empty: nothing
        QVERIFY(!c.ended);
        d.clickAt(w, "?REGION1", {62, 14}); // Friday 9 March
        QVERIFY(!c.ended);
        QCOMPARE(d.control(w, "?ACTIVEDAY").position().topLeft(), QPoint(65, 39));
        d.clickAt(w, "?REGION1", {66, 17}); // the same day, elsewhere: picked again
        QVERIFY(!c.ended);
        d.clickAt(w, "?REGION1", {2, 2}); // an empty cell forgets the point
        d.clickAt(w, "?REGION1", {66, 17});
        QVERIFY(!c.ended);
        d.key(w, KeyRight); // moving forgets it too
        d.clickAt(w, "?REGION1", {66, 17});
        QVERIFY(!c.ended);
        QCOMPARE(d.control(w, "?ACTIVEDAY").position().topLeft(), QPoint(65, 39));
        d.clickAt(w, "?REGION1", {66, 17});
        QVERIFY(c.ended);
        QCOMPARE(c.result, ymd(2001, 3, 9));
    }

    // A double click on a day is a pick and its confirmation.
    void doubleClickConfirms() {
        TestDriver d;
        Call c;
        Window& w = open(d, c, {}, ymd(2001, 3, 15));
        d.clickAt(w, "?REGION1", {26, 26}); // Tuesday 13 March, its first release picks it
        QVERIFY(!c.ended);
        d.key(w, KeyEsc);
        QCOMPARE(c.result, 0);
        Call c2;
        Window& w2 = open(d, c2, {}, ymd(2001, 3, 15));
        d.doubleClick(w2, "?DAYCELL13:TEXT"); // the day's number: the region over it takes it
        QVERIFY(c2.ended);
        QCOMPARE(c2.result, ymd(2001, 3, 9));
    }

    void cancelButtonAndCloseBox() {
        TestDriver d;
        Call c;
        Window& w = open(d, c, {}, ymd(2001, 3, 15));
        d.press(w, "?EXITNODATE");
        QCOMPARE(c.result, 0);
        Call c2;
        Window& w2 = open(d, c2, {}, ymd(2001, 3, 15));
        d.key(w2, KeyRight);
        d.closeBox(w2);
        QVERIFY(c2.ended);
        QCOMPARE(c2.result, ymd(2001, 3, 16));
    }

    void zeroStartsOnToday() {
        TestDriver d;
        Call c;
        Window& w = open(d, c, {}, 0);
        d.key(w, KeyEnter);
        QCOMPARE(c.result, today());
    }
};

QTEST_MAIN(TestCalendarWindow)
#include "tst_calendar_window.moc"
