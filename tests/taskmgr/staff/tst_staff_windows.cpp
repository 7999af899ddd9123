// The staff and department windows keep their position and size under their procedure's
// section, and the lists cannot be made smaller than designed.
#include "tests/taskmgr/staff/StaffFixture.h"

#include "platform/classlib/WindowStateStore.h"
#include "platform/profile/ProfileFile.h"
#include "common/SelectDept.h"
#include "common/Selectstaff.h"
#include "common/StaffDeptPair.h"
#include "taskmgr/UpdateDept.h"
#include "taskmgr/Updatestaff.h"
#include "taskmgr/lookupDept.h"
#include "taskmgr/lookupName.h"

using namespace dlv;

namespace {

using Body = void (*)();

// What the position and size tests need to run one window: the procedure to start, the request to
// start it with and the control whose press ends it.
struct Case {
    Body body;
    int request;
    QString closer; // the control that closes it
};

// A name that matches no branch falls through to the UpdateDept case, so a new procedure needs a
// branch here as well as a row in the data function. The two update forms run with ViewRecord and
// close by ?CANCEL, the lists and lookups by ?Close.
Case caseOf(const QString& procedure) {
    if (procedure == "lookupName")
        return {&lookupNameProc, 0, "?Close"};
    if (procedure == "lookupDept")
        return {&lookupDeptProc, SelectRecord, "?Close"};
    if (procedure == "Selectstaff")
        return {&SelectstaffProc, SelectRecord, "?Close"};
    if (procedure == "SelectDept")
        return {&SelectDeptProc, 0, "?Close"};
    if (procedure == "Updatestaff")
        return {&UpdatestaffProc, ViewRecord, "?CANCEL"};
    return {&UpdateDeptProc, ViewRecord, "?CANCEL"};
}

} // namespace

class TestStaffWindows : public QObject {
    Q_OBJECT
private slots:
    void positionKeptPerProcedure_data() {
        QTest::addColumn<QString>("procedure");
        for (const char* p :
             {"lookupName", "lookupDept", "Selectstaff", "SelectDept", "Updatestaff", "UpdateDept"})
            QTest::newRow(p) << p;
    }

    // Moved and closed, a window opens again where it was left, from its own section.
    void positionKeptPerProcedure() {
        QFETCH(QString, procedure);
        const Case c = caseOf(procedure);
        StaffFixture f;
        // Installed before the first start and kept through the second, so the second window can
        // read back what the first one left.
        setWindowStateStore(std::make_shared<WindowStateStore>("DLV22.INI"));
        f.addStaff({"Ann"});
        f.addDepts({"Sales"});
        // Loads both records whichever window is under test, so the same lambda serves all six
        // rows and both runs.
        const auto prepare = [] {
            StaffFixture::loadStaff("Ann");
            StaffFixture::loadDept("Sales");
        };
        StaffFixture::Run first;
        f.start(first, c.body, c.request, prepare);
        Window& w = f.d.window(procedure);
        QRect moved = w.geometry();
        // A window at (100, 50) goes to (117, 61), so one that reopened at its old place would
        // fail the comparison below.
        moved.translate(17, 11);
        w.setGeometry(moved);
        f.d.runUntilIdle();
        // Read again after the idle run, so the later comparison uses the place the window really
        // took and not the one asked for.
        moved = w.geometry();
        f.d.press(w, c.closer);
        QVERIFY(first.ended);
        // The section carries the procedure's own name. The check stands before the second start,
        // so the second run cannot have written the value.
        QVERIFY(!getProfileString("DLV22.INI", procedure, "XPos").isEmpty());

        StaffFixture::Run second;
        f.start(second, c.body, c.request, prepare);
        Window& again = f.d.window(procedure);
        QCOMPARE(again.geometry().topLeft(), moved.topLeft());
        f.d.press(again, c.closer);
        QVERIFY(second.ended);
        setWindowStateStore(nullptr);
    }

    // The control numbers the help tables and callers know them by.
    void controlNumbers() {
        StaffFixture f;
        const std::pair<const char*, int> list[] = {
            {"?Browse:1", ListBrowse}, {"?Select:2", ListSelect}, {"?Insert:3", ListInsert},
            {"?Change:3", ListChange}, {"?Delete:3", ListDelete}, {"?Close", ListClose}};
        for (const StaffDeptPair* p : {&staffPair(), &deptPair()}) {
            // Built straight from the definition with no procedure running. Staff and department
            // lists must number these controls alike, so one table serves both.
            Window w(staffDeptListWindow(*p));
            for (const auto& [use, n] : list)
                QCOMPARE(w.number(use), n);
        }
        const std::pair<const char*, int> select[] = {
            {"?Browse:1", SelectBrowse}, {"?Select:2", SelectSelect}, {"?Close", SelectClose}};
        for (const StaffDeptPair* p : {&staffPair(), &deptPair()}) {
            Window w(staffDeptSelectWindow(*p));
            for (const auto& [use, n] : select)
                QCOMPARE(w.number(use), n);
        }
        // The two forms number their buttons differently: ?OK is 4 for staff and 3 for a
        // department, so each form has its own checks.
        Window staff(Updatestaff::formWindow());
        QCOMPARE(staff.number("?STA:STAFFNAME"), 3);
        QCOMPARE(staff.number("?OK"), 4);
        QCOMPARE(staff.number("?CANCEL"), 5);
        Window dept(UpdateDept::formWindow());
        QCOMPARE(dept.number("?CURRENTTAB"), 1);
        QCOMPARE(dept.number("?DEP:DEPTNAME"), 2);
        QCOMPARE(dept.number("?OK"), 3);
        QCOMPARE(dept.number("?CANCEL"), 4);
    }

    void listsKeepTheirDesignedSizeAsMinimum_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QSize>("design");
        QTest::newRow("lookupName") << "lookupName" << QSize(189, 152);
        QTest::newRow("Selectstaff") << "Selectstaff" << QSize(189, 137);
    }
    void listsKeepTheirDesignedSizeAsMinimum() {
        QFETCH(QString, procedure);
        QFETCH(QSize, design);
        const Case c = caseOf(procedure);
        StaffFixture f;
        StaffFixture::Run run;
        f.start(run, c.body, c.request);
        Window& w = f.d.window(procedure);
        // Smaller than either design both ways, so the minimum decides the result. With the
        // tolerance of 2, lookupName must keep at least 187 by 150 and Selectstaff 187 by 135.
        f.d.resize(w, 60, 40);
        QVERIFY2(
            w.clientSize().width() >= design.width() - 2 &&
                w.clientSize().height() >= design.height() - 2,
            qPrintable(QString("%1x%2").arg(w.clientSize().width()).arg(w.clientSize().height())));
        f.d.resize(w, 300, 260);
        // Growing must still work: the design size is a lower limit and not a fixed size.
        QVERIFY(w.clientSize().width() > design.width());
        // The buttons stay inside the window, below the list.
        const QRect list = f.d.control(w, "?Browse:1").position();
        // This rectangle and the list's are read after the last resize, so they describe the
        // enlarged layout.
        const QRect close = f.d.control(w, "?Close").position();
        QVERIFY(close.right() <= w.clientSize().width());
        QVERIFY(close.bottom() <= w.clientSize().height());
        QVERIFY(list.bottom() < close.top());
        f.d.press(w, "?Close");
        QVERIFY(run.ended);
    }
};

QTEST_MAIN(TestStaffWindows)
#include "tst_staff_windows.moc"
