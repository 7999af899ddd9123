// The layout check over every window of the main program: each window is opened as the user
// opens it in the running program (menus, buttons, rows), and at its design size, on each tab of
// its sheets and enlarged to twice its size it must show every control inside its container,
// no unintended overlap, whole texts, list rows a click reaches, and real pictures.
//
// A NEW WINDOW IS ADDED WITH ONE LINE in `openings()` below: a name, then how the user reaches
// it from the running program, returning the window to check, e.g.
//     {"BrowseOverDueTasks", [](Run& r) { return r.menu("?BROWSEOVERDUEPENDINGTODOTASKS",
//                                                       "BrowseOverDueTasks"); }},
// Run (over the testkit's OpeningSteps) offers menu(item, procedure), press(window, control,
// procedure), doubleClick(window, list, procedure), taskForm(), waitFor(procedure) and the
// driver itself (r.d); the program runs with staff, departments and 40 tasks.
#include "common/data/DataLayer.h"
#include "helptips/Kelvor.h"
#include "platform/testkit/LayoutCheck.h"
#include "platform/testkit/OpeningSteps.h"
#include "platform/testkit/TestDriver.h"
#include "taskmgr/Main.h"
#include "taskmgr/ProgramMain.h"
#include "taskmgr/Settings.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>
#include <functional>

using namespace dlv;

namespace {

struct Run : OpeningSteps {
    Window* browse() {
        Window* w = find(QStringLiteral("KVViewToo"));
        if (w)
            d.activate(*w);
        return w;
    }
    Window* taskForm() {
        if (!browse())
            return nullptr;
        d.press(*d.frame(), QStringLiteral("?TOOLBAR:INSERT"));
        return find(QStringLiteral("Updatetodo"));
    }
    // The tip of the task list: a right-click on it and "What's This?" from its menu.
    Window* tip() {
        Window* b = browse();
        if (!b)
            return nullptr;
        d.scriptPopup(4); // "&Insert", "&Change", "&Delete", "&What's This?"
        d.rightClickRow(*b, QStringLiteral("?Browse:1"), 1);
        return find(QStringLiteral("TipWindow"));
    }
};

struct Opening {
    const char* name;
    std::function<Window*(Run&)> open;
};

const std::vector<Opening>& openings() {
    static const std::vector<Opening> all = {
        {"Main", [](Run& r) { return r.d.frame(); }},
        {"StartUpSplash", [](Run& r) { return r.find("StartUpSplash"); }},
        {"AlarmStatus", [](Run& r) { return r.find("AlarmStatus"); }},
        {"KVViewToo", [](Run& r) { return r.browse(); }},
        {"KVViewToo all tasks",
         [](Run& r) { return r.press("KVViewToo", "?Button10", "KVViewToo"); }},
        {"KVViewToo on hold", [](Run& r) { return r.press("KVViewToo", "?Button8", "KVViewToo"); }},
        {"AboutDolvan", [](Run& r) { return r.menu("?ABOUT", "AboutDolvan"); }},
        {"ConfigOptions", [](Run& r) { return r.menu("?ALARMSOPTIONS", "ConfigOptions"); }},
        {"lookupName",
         [](Run& r) { return r.menu("?BROWSEMAINTAINLISTSSTAFFLIST", "lookupName"); }},
        {"lookupDept",
         [](Run& r) { return r.menu("?BROWSEMAINTAINLISTSDEPTCATEGORY", "lookupDept"); }},
        {"Updatetodo insert", [](Run& r) { return r.taskForm(); }},
        {"Updatetodo change",
         [](Run& r) { return r.doubleClick("KVViewToo", "?Browse:1", "Updatetodo"); }},
        {"Updatetodo alarm on",
         [](Run& r) {
             Window* f = r.taskForm();
             if (!f)
                 return f;
             r.d.chooseTab(*f, "?TAB3");
             r.d.press(*f, "?TOD:ACTIVEALARM");
             return f;
         }},
        {"lookupName select",
         [](Run& r) {
             r.taskForm();
             return r.press("Updatetodo", "?CALLLOOKUP", "lookupName");
         }},
        {"lookupDept select",
         [](Run& r) {
             r.taskForm();
             return r.press("Updatetodo", "?CALLLOOKUP:2", "lookupDept");
         }},
        {"Selectstaff",
         [](Run& r) {
             Window* b = r.browse();
             r.d.chooseTab(*b, "?Tab:3");
             return r.press("KVViewToo", "?CallLookup", "Selectstaff");
         }},
        {"SelectDept",
         [](Run& r) {
             Window* b = r.browse();
             r.d.chooseTab(*b, "?Tab:4");
             return r.press("KVViewToo", "?CallLookup:2", "SelectDept");
         }},
        {"PopupCalendar",
         [](Run& r) {
             r.taskForm();
             return r.press("Updatetodo", "?POPCALENDAR", "PopupCalendar");
         }},
        {"BrowseOverDueTasks",
         [](Run& r) { return r.menu("?BROWSEOVERDUEPENDINGTODOTASKS", "BrowseOverDueTasks"); }},
        {"LastUpdateBrowse", [](Run& r) { return r.menu("?LASTUPDATELIST", "LastUpdateBrowse"); }},
        {"TaskTree", [](Run& r) { return r.menu("?BROWSETASKTREE", "TaskTree"); }},
        {"TaskTree expanded",
         [](Run& r) {
             Window* w = r.menu("?BROWSETASKTREE", "TaskTree");
             if (w)
                 r.d.press(*w, "?Expand");
             return w;
         }},
        {"TipWindow", [](Run& r) { return r.tip(); }},
        {"TipWindow edit",
         [](Run& r) {
             SetTipEditMode(0); // the product never allows it; the window exists all the same
             Window* t = r.tip();
             if (t)
                 r.d.key(*t, KeyAlt | 'E');
             return t;
         }},
        {"Export", [](Run& r) { return r.menu("?FILEITEM28", "Export"); }},
        {"ExportByStatus",
         [](Run& r) { return r.menu("?FILEFILEMANAGEMENTEXPORTTASKSBYSTATUS", "ExportByStatus"); }},
        {"AskExportPicture",
         [](Run& r) {
             Window* e = r.menu("?FILEITEM28", "Export");
             if (!e)
                 return e;
             r.d.selectRow(*e, "?AllFieldsList", 1);
             r.d.press(*e, "?AddButton");
             return r.press("Export", "?PictureButton", "AskExportPicture");
         }},
        {"Archive", [](Run& r) { return r.menu("?FILEARCHIVE", "Archive"); }},
        {"Filtered_Rept_Window",
         [](Run& r) { return r.menu("?REPORTSFILTEREDREPORTS", "Filtered_Rept_Window"); }},
        {"ExportDataForm",
         [](Run& r) {
             return r.menu("?REPORTSSTANDARDREPORTSSIMPLETEXTREPORT", "ExportDataForm");
         }},
        {"Print Preview",
         [](Run& r) {
             r.menu("?REPORTSPENDINGTASKSBYASSIGNEDSTAFF", "_PreviewWindow_");
             return r.waitFor("_PreviewWindow_");
         }},
    };
    return all;
}

// Writes the staff, departments and tasks the windows show.
void writeData(TestDriver& d) {
    bool done = false;
    d.start([&] {
        DataLayerInit();
        staffRelation->open();
        staffHandler->useFile();
        for (const char* n : {"Ann Smith", "Bob O'Brien"}) {
            staffHandler->primeRecord();
            staffRecord().STAFFNAME = QString::fromLatin1(n);
            staffRecord().DEPARTMENT = QStringLiteral("Sales");
            staffFile().add();
        }
        staffRelation->close();
        deptRelation->open();
        deptHandler->useFile();
        for (const char* n : {"Sales", "Office Administration"}) {
            deptHandler->primeRecord();
            deptRecord().DEPTNAME = QString::fromLatin1(n);
            deptFile().add();
        }
        deptRelation->close();
        todoRelation->open();
        todoHandler->useFile();
        for (int i = 1; i <= 40; ++i) {
            todoHandler->primeRecord();
            TodoRecord& t = todoRecord();
            t.Task = QStringLiteral("Task number %1 with a longer description").arg(i);
            t.Assigned = i % 2 ? QStringLiteral("Ann Smith") : QStringLiteral("Bob O'Brien");
            t.TaskDept = QStringLiteral("Sales");
            t.Status = i % 7 == 0 ? QStringLiteral("On Hold") : QStringLiteral("Pending");
            t.DueDate = today() + (i % 5) - 2;
            t.ActiveAlarm = i % 3 ? QStringLiteral("No") : QStringLiteral("Yes");
            t.AlarmDate = today() + 1;
            todoFile().add();
        }
        todoRelation->close();
        DataLayerKill();
        done = true;
    });
    d.runUntil([&] { return done; });
}

} // namespace

class TestLayoutCheck : public QObject {
    Q_OBJECT

private slots:
    void everyWindow_data() {
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < openings().size(); ++i)
            QTest::newRow(openings()[i].name) << int(i);
    }
    void everyWindow() {
        QFETCH(int, index);
        const Opening& o = openings()[index];
        TestDriver d;
        writeData(d);
        d.startMain([] { ProgramMain(); });
        QVERIFY(d.frame());
        if (QString(o.name) != "StartUpSplash")
            d.advance(100); // the splash goes
        d.resize(*d.frame(), 527, 325);
        Run r{{d}};
        Window* w = o.open(r);
        QVERIFY2(w, o.name);
        QStringList faults = layoutFaultsAtEverySize(d, *w, QSize(527, 325));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_MAIN(TestLayoutCheck)
#include "tst_layout_check.moc"
