// The pop-up calendar's month grid, keys, month moves, clicks and the limits of its years.
#include "common/PopupCalendar.h"
#include "platform/base/Services.h"

#include <QtTest>

using namespace dlv;
using Key = PopupCalendar::Key;

namespace {
// Checks the calendar's logic without a window, by building a PopupCalendar on a known date and
// feeding it keys, button calls and mouse releases. The calls that can end the calendar return
// true when they do, and result() then gives the answer. In between, the tests compare the working
// date, the month shown, the 42-cell grid and the place of the active box, which must all agree
// after each move. The clock is fixed before every test, so that today is a known day.
DayNumber ymd(int y, int m, int d) {
    return dayNumberOf(y, m, d);
}
// Centre of the cell in column c, row r (1-based), in dialog units.
int cx(int c) {
    // Columns are 12 units apart, so 6 past the left edge is well inside the cell: column 1 starts
    // at 5 and gives 11, column 6 starts at 65 and gives 71.
    return PopupCalendar::kColumnX[c - 1] + 6;
}
int cy(int r) {
    return PopupCalendar::kRowY[r - 1] + 6;
}
} // namespace

class TestCalendarLogic : public QObject {
    Q_OBJECT
private slots:
    // Today is 21 December 2026 for each test here; without a fixed clock the tests that fall back
    // on today would depend on the day they run.
    void init() { setClock(std::make_shared<FakeClock>(ymd(2026, 12, 21), clockOf(10, 0))); }
    void cleanup() { setClock(nullptr); }

    void startsOnTodayWithoutDate_data() {
        QTest::addColumn<int>("passed");
        QTest::newRow("none") << 0;
        QTest::newRow("before 1801") << 3;
        QTest::newRow("negative") << -40;
        QTest::newRow("after 9999") << int(lastSupportedDay() + 1);
    }
    void startsOnTodayWithoutDate() {
        QFETCH(int, passed);
        PopupCalendar cal(QString(), passed);
        QCOMPARE(cal.workingDate(), ymd(2026, 12, 21));
        QCOMPARE(cal.monthShown(), 12);
        QCOMPARE(cal.grid()[cal.activeCell() - 1].actualDate, ymd(2026, 12, 21));
        cal.press(Key::Right);
        // Right moves to 22 December and Home comes back to the 21st: after an unusable date Home
        // returns to today, not to the value passed in.
        cal.press(Key::Home);
        QCOMPARE(cal.workingDate(), ymd(2026, 12, 21));
    }

    void title() {
        QCOMPARE(PopupCalendar().title(), QString("Calendar"));
        QCOMPARE(PopupCalendar("   ").title(), QString("Calendar"));
        QCOMPARE(PopupCalendar("Due Date Calendar  ").title(), QString("Due Date Calendar"));
    }

    void march2001() {
        PopupCalendar cal("Start Date Calendar", ymd(2001, 3, 15));
        // 1 March 2001 was a Thursday: column 5 of the first row.
        QCOMPARE(cal.grid()[4].actualDate, ymd(2001, 3, 1));
        QCOMPARE(cal.grid()[3].actualDate, 0);
        // Each cell takes three characters of the month text, so the fifth cell starts at (5 - 1)
        // * 3 = 12.
        QCOMPARE(cal.monthText().mid(12, 3), QString(" 1 "));
        // Four empty cells come before the 1st, so the 15th is cell 15 + 4 = 19. That is two full
        // rows and five more, hence column 5 at x 53 and row 3 at y 51.
        QCOMPARE(cal.activeCell(), 19);
        QCOMPARE(cal.activeX(), 53);
        QCOMPARE(cal.activeY(), 51);
        QVERIFY(cal.press(Key::Enter));
        QCOMPARE(cal.result(), ymd(2001, 3, 15));
    }

    void december2001() {
        PopupCalendar cal({}, ymd(2001, 12, 10));
        const auto& g = cal.grid();
        for (int n = 1; n <= 42; ++n) {
            // 1 December 2001 was a Saturday, so the month starts in cell 7 and its 31 days end in
            // cell 37; the cells outside that hold date 0.
            const bool filled = n >= 7 && n <= 37;
            QCOMPARE(g[n - 1].actualDate != 0, filled);
        }
        QCOMPARE(g[6].actualDate, ymd(2001, 12, 1));
        QCOMPARE(g[35].actualDate, ymd(2001, 12, 30));
        QCOMPARE(g[36].actualDate, ymd(2001, 12, 31));
        // The text stops after the last day: 37 cells of three characters make 111. Cells 36 and
        // 37 therefore start at 35 * 3 = 105.
        QCOMPARE(cal.monthText().size(), 111);
        QCOMPARE(cal.monthText().mid(105, 6), QString("30 31 "));
        // Cell 36 follows five full rows, which puts the 30th in the first column of the sixth
        // row.
        QCOMPARE(g[35].x, short(5));
        QCOMPARE(g[35].y, short(87));
    }

    void monthAndYearMoves_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        // The day number is kept and its excess runs into the following month: 31 February 2001 is
        // three days past the 28th, so 3 March. In a leap year it is two days past the 29th, so 2
        // March.
        QTest::newRow("next month from 31 Jan")
            << ymd(2001, 1, 31) << int(Key::PgDn) << ymd(2001, 3, 3);
        QTest::newRow("next month from 31 Jan, leap")
            << ymd(2004, 1, 31) << int(Key::PgDn) << ymd(2004, 3, 2);
        // Going back can stay in the same month for the same reason: 31 March becomes 31 February,
        // which rolls forward to 3 March.
        QTest::newRow("previous month from 31 Mar")
            << ymd(2001, 3, 31) << int(Key::PgUp) << ymd(2001, 3, 3);
        QTest::newRow("previous month from 31 Mar, leap")
            << ymd(2004, 3, 31) << int(Key::PgUp) << ymd(2004, 3, 2);
        QTest::newRow("previous month from January")
            << ymd(2001, 1, 15) << int(Key::PgUp) << ymd(2000, 12, 15);
        QTest::newRow("next month from December")
            << ymd(2001, 12, 15) << int(Key::PgDn) << ymd(2002, 1, 15);
        QTest::newRow("year back from 29 Feb")
            << ymd(2004, 2, 29) << int(Key::CtrlPgUp) << ymd(2003, 3, 1);
        QTest::newRow("year on") << ymd(2004, 6, 5) << int(Key::CtrlPgDn) << ymd(2005, 6, 5);
        QTest::newRow("right from 31 Mar")
            << ymd(2001, 3, 31) << int(Key::Right) << ymd(2001, 4, 1);
        QTest::newRow("left from 1 Mar") << ymd(2001, 3, 1) << int(Key::Left) << ymd(2001, 2, 28);
        QTest::newRow("down") << ymd(2001, 3, 28) << int(Key::Down) << ymd(2001, 4, 4);
        QTest::newRow("up") << ymd(2001, 3, 5) << int(Key::Up) << ymd(2001, 2, 26);
        // The first and last supported days: a move past either end is ignored.
        QTest::newRow("left from 1 Jan 1801")
            << ymd(1801, 1, 1) << int(Key::Left) << ymd(1801, 1, 1);
        // A week back would be 27 December 1800. The whole move is dropped; the date is not pulled
        // to 1 January.
        QTest::newRow("up from 3 Jan 1801") << ymd(1801, 1, 3) << int(Key::Up) << ymd(1801, 1, 3);
        QTest::newRow("month back from Jan 1801")
            << ymd(1801, 1, 20) << int(Key::PgUp) << ymd(1801, 1, 20);
        QTest::newRow("year back from 1801")
            << ymd(1801, 6, 1) << int(Key::CtrlPgUp) << ymd(1801, 6, 1);
        QTest::newRow("right from 31 Dec 9999")
            << ymd(9999, 12, 31) << int(Key::Right) << ymd(9999, 12, 31);
        QTest::newRow("down from 28 Dec 9999")
            << ymd(9999, 12, 28) << int(Key::Down) << ymd(9999, 12, 28);
        QTest::newRow("month on from Dec 9999")
            << ymd(9999, 12, 1) << int(Key::PgDn) << ymd(9999, 12, 1);
        QTest::newRow("year on from 9999")
            << ymd(9999, 1, 1) << int(Key::CtrlPgDn) << ymd(9999, 1, 1);
        // The limit applies to the resulting date, so a move that starts near the end but lands on
        // 30 December 9999 still counts.
        QTest::newRow("month on from 30 Nov 9999 rolls into Dec")
            << ymd(9999, 11, 30) << int(Key::PgDn) << ymd(9999, 12, 30);
    }
    void monthAndYearMoves() {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, expected);
        PopupCalendar cal({}, from);
        // A move returns false even when it is ignored at a limit; true is kept for keys that
        // close the calendar.
        QVERIFY(!cal.press(Key(key)));
        QCOMPARE(cal.workingDate(), expected);
        const CivilDate c = civilOf(expected);
        QCOMPARE(cal.monthShown(), c.month);
        // activeCell() counts from 1 while the grid is indexed from 0.
        QCOMPARE(cal.grid()[cal.activeCell() - 1].actualDate, expected);
    }

    void boxMovesWithinMonth() {
        PopupCalendar cal({}, ymd(2001, 3, 3)); // Saturday, column 7 of row 1
        QCOMPARE(cal.activeX(), 77);
        QCOMPARE(cal.activeY(), 27);
        cal.press(Key::Right); // wraps to the first column of the next row
        QCOMPARE(cal.activeX(), 5);
        QCOMPARE(cal.activeY(), 39);
        cal.press(Key::Left);
        QCOMPARE(cal.activeX(), 77);
        QCOMPARE(cal.activeY(), 27);
        cal.press(Key::Down);
        QCOMPARE(cal.activeY(), 39);
        QCOMPARE(cal.workingDate(), ymd(2001, 3, 10));
    }

    void buttons() {
        PopupCalendar cal({}, ymd(2001, 3, 15));
        cal.monthPlus();
        QCOMPARE(cal.workingDate(), ymd(2001, 4, 15));
        cal.monthMinus();
        cal.monthMinus();
        QCOMPARE(cal.workingDate(), ymd(2001, 2, 15));
        cal.todayButton();
        QCOMPARE(cal.workingDate(), ymd(2026, 12, 21));
        // Home goes back to the date the calendar was opened with, even after the today button has
        // moved to another year.
        cal.press(Key::Home);
        QCOMPARE(cal.workingDate(), ymd(2001, 3, 15));
        QVERIFY(cal.cancelButton());
        QCOMPARE(cal.result(), 0);
    }

    void escReturnsZeroWhateverPicked() {
        PopupCalendar cal({}, ymd(2001, 3, 15));
        cal.release(cx(2), cy(2));
        // Column 2 of row 2 is cell 9, and with four empty cells in front that is 9 - 4 = 5 March.
        QCOMPARE(cal.workingDate(), ymd(2001, 3, 5));
        QVERIFY(cal.press(Key::Esc));
        QCOMPARE(cal.result(), 0);
    }

    void otherCloseReturnsWorkingDate() {
        PopupCalendar cal({}, ymd(2001, 3, 15));
        cal.press(Key::Right);
        // Closing by other means keeps the working date, where Esc and the cancel button give 0.
        QVERIFY(cal.closed());
        QCOMPARE(cal.result(), ymd(2001, 3, 16));
    }

    void hitAreas_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::newRow("left edge") << 5 << 27 << 1 << 1;
        // Column 1 covers x 5 to 16 and row 1 covers y 27 to 38; one unit more in either direction
        // belongs to the next cell.
        QTest::newRow("end of column 1") << 16 << 38 << 1 << 1;
        QTest::newRow("start of column 2") << 17 << 39 << 2 << 2;
        QTest::newRow("column 6 end") << 76 << 86 << 6 << 5;
        QTest::newRow("column 7") << 77 << 87 << 7 << 6;
        // The last column is one unit wider than the others, 77 to 89, while the last row keeps
        // its 12 units, 87 to 98.
        QTest::newRow("column 7 far edge") << 89 << 98 << 7 << 6;
        // Column and row are found independently and 0 means outside, so a point left of the grid
        // still has row 3.
        QTest::newRow("left of grid") << 4 << 51 << 0 << 3;
        QTest::newRow("right of grid") << 90 << 51 << 0 << 3;
        QTest::newRow("above grid") << 20 << 26 << 2 << 0;
        QTest::newRow("below grid") << 20 << 99 << 2 << 0;
    }
    void hitAreas() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, col);
        QFETCH(int, row);
        QCOMPARE(PopupCalendar::columnAt(x), col);
        QCOMPARE(PopupCalendar::rowAt(y), row);
    }

    void clicks() {
        PopupCalendar cal({}, ymd(2001, 3, 15));
        QVERIFY(!cal.release(cx(1), cy(1))); // empty cell: nothing changes
        QCOMPARE(cal.workingDate(), ymd(2001, 3, 15));
        // Cell 13 less the four empty ones is the 9th.
        QVERIFY(!cal.release(cx(6), cy(2))); // Friday 9 March
        QCOMPARE(cal.workingDate(), ymd(2001, 3, 9));
        QCOMPARE(cal.activeX(), 65);
        QCOMPARE(cal.activeY(), 39);
        QVERIFY(!cal.release(cx(6) + 1, cy(2))); // same cell, other spot: picks again
        QVERIFY(cal.release(cx(6) + 1, cy(2)));  // the very same spot confirms
        QCOMPARE(cal.result(), ymd(2001, 3, 9));
    }

    void emptyCellForgetsClick() {
        PopupCalendar cal({}, ymd(2001, 3, 15));
        cal.release(cx(6), cy(2));
        cal.release(cx(1), cy(1));
        // Without the click on the empty cell this release would be the second at the same spot
        // and would confirm the 9th.
        QVERIFY(!cal.release(cx(6), cy(2)));
        QVERIFY(!cal.finished());
    }

    // The remembered spot stands for the day it picked; once the working date moves by other
    // means a click there picks the new month's day instead of confirming an old one.
    void otherMovesForgetClick_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("next month") << int(Key::PgDn);
        QTest::newRow("right") << int(Key::Right);
        QTest::newRow("home") << int(Key::Home);
        QTest::newRow("next year") << int(Key::CtrlPgDn);
    }
    void otherMovesForgetClick() {
        QFETCH(int, key);
        PopupCalendar cal({}, ymd(2001, 3, 15));
        cal.release(cx(6), cy(2));
        cal.press(Key(key));
        const DayNumber moved = cal.workingDate();
        // The same spot is cell 13 of whatever month is now shown: after the move to April 2001
        // the working date is the 9th and the click picks the 13th.
        QVERIFY(!cal.release(cx(6), cy(2)));
        QVERIFY(!cal.finished());
        QVERIFY(cal.workingDate() != moved || key == int(Key::Home));
    }
    void todayButtonForgetsClick() {
        PopupCalendar cal({}, ymd(2001, 3, 15));
        cal.release(cx(6), cy(2));
        cal.todayButton();
        QVERIFY(!cal.release(cx(6), cy(2)));
        QVERIFY(!cal.finished());
    }
};

// No window is opened here, so the tests run without a GUI application object.
QTEST_GUILESS_MAIN(TestCalendarLogic)
#include "tst_calendar_logic.moc"
