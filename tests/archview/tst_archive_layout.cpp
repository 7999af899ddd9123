// The layout check over every window of the archive viewer, each opened as the user opens it in
// the running program, at its design size on each tab of its sheets, enlarged and tiled: every
// control inside its container, no unintended overlap, whole texts, list rows a click reaches
// and real pictures. A new window is one line in `openings()`.
#include "ArchiveFixture.h"
#include "archview/ProgramMain.h"
#include "platform/profile/ProfileFile.h"
#include "platform/testkit/LayoutCheck.h"
#include "platform/testkit/OpeningSteps.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>

using namespace dlv;

namespace {

struct Run : OpeningSteps {
    Window* browseOn(const QString& tab) {
        Window* w = find(QStringLiteral("KVViewArchive"));
        if (w) {
            d.activate(*w);
            d.chooseTab(*w, tab);
        }
        return w;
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
        {"KVViewArchive", [](Run& r) { return r.browseOn("?TAB:3"); }},
        {"AboutDolvan", [](Run& r) { return r.menu("?ABOUT", "AboutDolvan"); }},
        {"Updatetodo",
         [](Run& r) {
             Window* b = r.browseOn("?TAB:3");
             r.d.doubleClickRow(*b, "?BROWSE:1", 1);
             return r.find("Updatetodo");
         }},
        {"Selectstaff",
         [](Run& r) {
             r.browseOn("?TAB:5");
             return r.press("KVViewArchive", "?CALLLOOKUPSTAFF", "Selectstaff");
         }},
        {"SelectDept",
         [](Run& r) {
             r.browseOn("?TAB:6");
             return r.press("KVViewArchive", "?CALLLOOKUPDEPT", "SelectDept");
         }},
        {"Filtered_Rept_Window",
         [](Run& r) { return r.menu("?REPORTSFILTEREDREPORTS", "Filtered_Rept_Window"); }},
        {"ExportDataForm",
         [](Run& r) {
             return r.menu("?REPORTSSTANDARDREPORTSSIMPLETEXTREPORT", "ExportDataForm");
         }},
        {"Export", [](Run& r) { return r.menu("?FILEITEM16", "Export"); }},
        {"Print Preview",
         [](Run& r) {
             r.menu("?REPORTSCOMPLETETASKSBYASSIGNEDSTAFF", "_PreviewWindow_");
             return r.waitFor("_PreviewWindow_");
         }},
    };
    return all;
}

// The staff, departments and archived tasks the windows show; the default staff member is a
// known one, so that the custom-report window opens without its select list.
void writeData(ArchiveFixture& f) {
    f.addNames({"Ann Smith", "Bob O'Brien"}, {"Sales", "Office Administration"});
    std::vector<Archived> rows;
    for (int i = 1; i <= 30; ++i)
        rows.push_back({QStringLiteral("Archived task number %1 with a longer description").arg(i),
                        i % 2 ? "Ann Smith" : "Bob O'Brien", "Office Administration", today() - i,
                        i % 3 ? "Medium" : "High", today() - 40 - i, today() - 20, "Complete",
                        i % 4 ? "" : "Notes of the task"});
    f.add(rows);
    putProfileString("Dolvan.INI", "ConfigOptions", "UpdateDefaultName", "Ann Smith");
}

} // namespace

class TestArchiveLayout : public QObject {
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
        ArchiveFixture f;
        writeData(f);
        TestDriver& d = f.d;
        d.startMain([] { ProgramMain(); });
        d.runUntilIdle();
        QVERIFY(d.frame());
        if (QString(o.name) != "StartUpSplash")
            d.advance(100); // the splash goes
        Run r{{d}};
        Window* w = o.open(r);
        QVERIFY2(w, o.name);
        QStringList faults = layoutFaultsAtEverySize(d, *w, QSize(420, 237));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        d.press(*d.frame(), "?EXIT");
        d.runUntilIdle();
    }
};

QTEST_MAIN(TestArchiveLayout)
#include "tst_archive_layout.moc"
