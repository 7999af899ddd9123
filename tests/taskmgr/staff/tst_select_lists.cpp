// The select-only staff and department lists as the browses call them: choosing hands the row's
// own record back, closing answers cancelled, without the select request the list only shows
// the names, and the locator.
#include "tests/taskmgr/staff/StaffFixture.h"

#include "common/SelectDept.h"
#include "common/Selectstaff.h"
#include "helptips/Kelvor.h"
#include "platform/ui/ListWidget.h"
#include "taskmgr/lookupDept.h"
#include "taskmgr/lookupName.h"

#include <QHeaderView>
#include <QTableView>

using namespace dlv;

namespace {

// Any name other than "Selectstaff" gives the department list, so callers pass only the two select
// lists; headingsFit sorts out the lookup lists before it asks here.
void (*bodyOf(const QString& procedure))() {
    return procedure == QLatin1String("Selectstaff") ? &SelectstaffProc : &SelectDeptProc;
}

// Fills the table that the list named by `procedure` shows, with the same fall-through to
// departments as bodyOf. It must run before the list starts, as the rows are written on a thread
// that is waited for.
void addNames(StaffFixture& f, const QString& procedure, const QStringList& names) {
    procedure == QLatin1String("Selectstaff") ? f.addStaff(names) : f.addDepts(names);
}

// Reads the highlighted row from the control, not from the table's buffer, so it can be asked
// while the list is still open. Row numbers count from 1.
QString selectedName(StaffFixture& f, Window& w) {
    const int row = f.d.control(w, "?Browse:1").selected();
    return f.d.row(w, "?Browse:1", row).value(0).trimmed();
}

} // namespace

// The tests share one course: fill the table, start the list through the fixture with a request,
// drive the window found by the procedure's name, then read the Run. Its response and chosen name
// are set only once the procedure has returned, so `ended` is checked before them or the list is
// left open on purpose.
class TestSelectLists : public QObject {
    Q_OBJECT
private slots:
    // The heading of a list's column shows whole, in the select lists as in the maintenance
    // lists.
    void headingsFit_data() {
        QTest::addColumn<QString>("procedure");
        QTest::newRow("Selectstaff") << "Selectstaff";
        QTest::newRow("SelectDept") << "SelectDept";
        QTest::newRow("lookupName") << "lookupName";
        QTest::newRow("lookupDept") << "lookupDept";
    }
    // The tables stay empty, since only the heading's width matters here.
    void headingsFit() {
        QFETCH(QString, procedure);
        StaffFixture f;
        StaffFixture::Run run;
        // The maintenance lists have procedures of their own, so they are picked out first; bodyOf
        // would take either name for SelectDept.
        void (*body)() = procedure == "lookupName"   ? &lookupNameProc
                         : procedure == "lookupDept" ? &lookupDeptProc
                                                     : bodyOf(procedure);
        f.start(run, body, SelectRecord);
        Window& w = f.d.window(procedure);
        // The driver hands out a plain widget, while the header can be reached only through the
        // list's own view; the cast also proves that the control is a list.
        auto* list = dynamic_cast<ListWidget*>(f.d.control(w, "?Browse:1").widget());
        QVERIFY(list);
        QHeaderView* h = list->view()->horizontalHeader();
        const QString heading = list->view()->model()->headerData(0, Qt::Horizontal).toString();
        QVERIFY(!heading.isEmpty());
        // The section needs the text's width plus 8 pixels of margin: a heading 60 pixels wide
        // needs at least 68.
        QVERIFY2(h->sectionSize(0) >= h->fontMetrics().horizontalAdvance(heading) + 8,
                 qPrintable(QStringLiteral("%1: %2 px for '%3'")
                                .arg(procedure)
                                .arg(h->sectionSize(0))
                                .arg(heading)));
        f.d.press(w, "?Close");
        QVERIFY(run.ended);
    }

    // Escape leaves a select list as its close button does.
    void escapeCloses_data() {
        QTest::addColumn<QString>("procedure");
        QTest::newRow("Selectstaff") << "Selectstaff";
        QTest::newRow("SelectDept") << "SelectDept";
    }
    void escapeCloses() {
        QFETCH(QString, procedure);
        StaffFixture f;
        addNames(f, procedure, {"Ann", "Bob"});
        StaffFixture::Run run;
        f.start(run, bodyOf(procedure), SelectRecord);
        Window& w = f.d.window(procedure);
        // A row is highlighted first, so the cancelled answer shows that Escape drops a selection
        // rather than that there was none to return.
        f.d.selectRow(w, "?Browse:1", 2);
        f.d.key(w, KeyEsc);
        QVERIFY(run.ended);
        QCOMPARE(run.response, int(RequestCancelled));
    }

    void emptyTableCloses_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("staff, close button") << "Selectstaff" << false;
        QTest::newRow("staff, close box") << "Selectstaff" << true;
        QTest::newRow("dept, close button") << "SelectDept" << false;
    }

    // An empty table shows an empty list with the select button disabled; closing answers
    // cancelled.
    void emptyTableCloses() {
        QFETCH(QString, procedure);
        QFETCH(bool, closeBox);
        StaffFixture f;
        StaffFixture::Run run;
        f.start(run, bodyOf(procedure), SelectRecord);
        Window& w = f.d.window(procedure);
        QCOMPARE(f.d.rowCount(w, "?Browse:1"), 0);
        QVERIFY(f.d.visible(w, "?Select:2"));
        QVERIFY(!f.d.enabled(w, "?Select:2"));
        // There is no row 1 in the empty list, so the double click has nothing to choose and must
        // not end the procedure.
        f.d.doubleClickRow(w, "?Browse:1", 1);
        QVERIFY(!run.ended);
        closeBox ? f.d.closeBox(w) : f.d.press(w, "?Close");
        QVERIFY(run.ended);
        QCOMPARE(run.response, int(RequestCancelled));
    }

    void choosing_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("how");
        // Two lists times three ways of choosing gives six rows, each named after both, such as
        // "SelectDept, Enter".
        for (const char* p : {"Selectstaff", "SelectDept"})
            for (const char* how : {"select button", "double click", "Enter"})
                QTest::newRow(qPrintable(QString("%1, %2").arg(p, how))) << p << how;
    }

    // The chosen row comes back in the table's buffer with response completed.
    void choosing() {
        QFETCH(QString, procedure);
        QFETCH(QString, how);
        StaffFixture f;
        // Added out of name order on purpose: the list shows Ann, Bob, Cy, so row 2 is Bob, while
        // in the order of adding it would be Ann.
        addNames(f, procedure, {"Cy", "Ann", "Bob"});
        StaffFixture::Run run;
        f.start(run, bodyOf(procedure), SelectRecord);
        Window& w = f.d.window(procedure);
        QCOMPARE(f.d.rowCount(w, "?Browse:1"), 3);
        QVERIFY(f.d.enabled(w, "?Select:2"));
        if (how == "double click") {
            f.d.doubleClickRow(w, "?Browse:1", 2);
        } else {
            f.d.selectRow(w, "?Browse:1", 2);
            // Enter goes to the list control itself, so it is the list and not the focused button
            // that has to take it as a choice.
            how == "Enter" ? f.d.key(w, KeyEnter, "?Browse:1") : f.d.press(w, "?Select:2");
        }
        QVERIFY(run.ended);
        QCOMPARE(run.response, int(RequestCompleted));
        // The fixture reads the staff buffer first and the department's only when that is empty.
        // This works for SelectDept because no staff were added or loaded in this test.
        QCOMPARE(run.chosen, QString("Bob"));
    }

    // Two departments of the same name are both listed; the one chosen is that row's record.
    void likeNamedDepartmentsEachComeBackAsThemselves_data() {
        QTest::addColumn<int>("row");
        QTest::newRow("first") << 1;
        QTest::newRow("second") << 2;
    }
    void likeNamedDepartmentsEachComeBackAsThemselves() {
        QFETCH(int, row);
        StaffFixture f;
        f.addDepts({"Sales", "Sales"}); // cost centres 1 and 2
        StaffFixture::Run run;
        f.start(run, &SelectDeptProc, SelectRecord);
        Window& w = f.d.window("SelectDept");
        QCOMPARE(f.d.rowCount(w, "?Browse:1"), 2);
        f.d.doubleClickRow(w, "?Browse:1", row);
        QCOMPARE(run.response, int(RequestCompleted));
        QCOMPARE(run.chosen, QString("Sales"));
        // Cost centres count up from 1 in the order of adding, so row 1 must bring back centre 1
        // and row 2 centre 2. Fetching the record again by name alone would give the same one for
        // both rows, and one of the two cases would fail.
        QCOMPARE(run.chosenCentre, row);
    }

    // Without the select request the names show without a select button; nothing chooses, and
    // any close answers cancelled.
    void withoutSelectRequestOnlyShows_data() {
        QTest::addColumn<QString>("procedure");
        QTest::newRow("staff") << "Selectstaff";
        QTest::newRow("dept") << "SelectDept";
    }
    void withoutSelectRequestOnlyShows() {
        QFETCH(QString, procedure);
        StaffFixture f;
        addNames(f, procedure, {"Ann", "Bob"});
        StaffFixture::Run run;
        // Request 0 stands for a caller that set no select request; the rest of the start is the
        // same as in the choosing tests.
        f.start(run, bodyOf(procedure), 0);
        Window& w = f.d.window(procedure);
        QCOMPARE(f.d.rowCount(w, "?Browse:1"), 2);
        QVERIFY(!f.d.visible(w, "?Select:2"));
        // Both ways of choosing that need no button are tried on a filled row, and the list must
        // stay open after each.
        f.d.doubleClickRow(w, "?Browse:1", 2);
        f.d.key(w, KeyEnter, "?Browse:1");
        QVERIFY(!run.ended);
        f.d.closeBox(w);
        QVERIFY(run.ended);
        QCOMPARE(run.response, int(RequestCancelled));
    }

    // j, o: the first name at or after "jo" ignoring case (Joan before john); Backspace: the
    // first at or after "j".
    void incrementalLocator_data() {
        QTest::addColumn<QString>("procedure");
        QTest::newRow("staff") << "Selectstaff";
        QTest::newRow("dept") << "SelectDept";
    }
    void incrementalLocator() {
        QFETCH(QString, procedure);
        StaffFixture f;
        // Ignoring case, the list runs Al, Jack, Joan, john, Mary, Zoe. The lower-case "john"
        // would sort after Zoe if case counted.
        addNames(f, procedure, {"Mary", "john", "Joan", "Jack", "Al", "Zoe"});
        StaffFixture::Run run;
        f.start(run, bodyOf(procedure), SelectRecord);
        Window& w = f.d.window(procedure);
        f.d.key(w, 'J', "?Browse:1");
        f.d.key(w, 'O', "?Browse:1");
        QCOMPARE(selectedName(f, w), QString("Joan"));
        f.d.key(w, KeyBackspace, "?Browse:1");
        QCOMPARE(selectedName(f, w), QString("Jack"));
        // This Backspace removes the last character, and an empty locator goes back to the first
        // row, Al.
        f.d.key(w, KeyBackspace, "?Browse:1");
        QCOMPARE(selectedName(f, w), QString("Al"));
        // The locator is empty again, so Z starts a new search instead of adding to "jo".
        f.d.key(w, 'Z', "?Browse:1");
        QCOMPARE(selectedName(f, w), QString("Zoe"));
        // The row reached by typing must also be the one handed back, not merely the one
        // highlighted.
        f.d.press(w, "?Select:2");
        QCOMPARE(run.chosen, QString("Zoe"));
    }

    // The locator takes 40 characters; more are ignored, so 40 Backspaces empty it again.
    void locatorTakesFortyCharacters() {
        StaffFixture f;
        f.addStaff({"Al", "Zed"});
        StaffFixture::Run run;
        f.start(run, &SelectstaffProc, SelectRecord);
        Window& w = f.d.window("Selectstaff");
        for (int i = 0; i < 40; ++i)
            f.d.key(w, 'Z', "?Browse:1");
        // No name is at or after a run of Zs, since "Zed" sorts before "ZZ"; the highlight is then
        // on the last row.
        QCOMPARE(selectedName(f, w), QString("Zed"));
        // This is the 41st character. Were it kept, the 40 Backspaces below would leave one Z and
        // the highlight on Zed instead of Al.
        f.d.key(w, 'A', "?Browse:1");
        for (int i = 0; i < 40; ++i)
            f.d.key(w, KeyBackspace, "?Browse:1");
        QCOMPARE(selectedName(f, w), QString("Al"));
    }

    // A right-click on a button asks for that button's tip.
    void buttonTips_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("button");
        QTest::newRow("staff select") << "Selectstaff"
                                      << "?Select:2";
        QTest::newRow("staff close") << "Selectstaff"
                                     << "?Close";
        QTest::newRow("dept close") << "SelectDept"
                                    << "?Close";
    }
    void buttonTips() {
        QFETCH(QString, procedure);
        QFETCH(QString, button);
        SetWhatsThisText(QStringLiteral("&What's This?"));
        StaffFixture f;
        addNames(f, procedure, {"Ann"});
        StaffFixture::Run run;
        f.start(run, bodyOf(procedure), SelectRecord);
        Window& w = f.d.window(procedure);
        // The answer is scripted before the click because the menu asks for it as soon as it
        // opens; choice 1 is the menu's first entry.
        f.d.scriptPopup(1);
        // The click is sent straight to the widget through Qt, so the driver has to be run
        // afterwards for the logical threads to handle it.
        QTest::mouseClick(f.d.control(w, button).widget(), Qt::RightButton);
        f.d.runUntilIdle();
        const TipRequest tip = currentTipRequest();
        QCOMPARE(tip.TipControlName, button);
        QCOMPARE(tip.TipControlType, QString("BUTTON"));
        QCOMPARE(tip.TipProcedureName, procedure);
        QCOMPARE(tip.TipFileName, QString("Dolvan22.klv"));
        // Asking for a tip must not press the button: either "?Close" or "?Select:2" would have
        // ended the list.
        QVERIFY(!run.ended);
    }

    // The right-click menu ends with "What's This?", which asks for the list's tip.
    void rightClickWhatsThis() {
        StaffFixture f;
        f.addStaff({"Ann"});
        StaffFixture::Run run;
        f.start(run, &SelectstaffProc, SelectRecord);
        Window& w = f.d.window("Selectstaff");
        // Choices count the entries without the separator, so "&What's This?" is 2 although it is
        // the third part of the menu text.
        f.d.scriptPopup(2); // "&Select", "&What's This?"
        f.d.rightClickRow(w, "?Browse:1", 1);
        const PendingDialog popup = f.d.shown().back();
        QCOMPARE(popup.text, QString("&Select|-|&What's This?"));
        // Choice 1 would have selected the row and ended the list, so a list still open confirms
        // that the tip entry was taken.
        QVERIFY(!run.ended);
        const TipRequest tip = currentTipRequest();
        QCOMPARE(tip.TipControlName, QString("?Browse:1"));
        QCOMPARE(tip.TipControlType, QString("LIST"));
        QCOMPARE(tip.TipProcedureName, QString("Selectstaff"));
    }
};

QTEST_MAIN(TestSelectLists)
#include "tst_select_lists.moc"
