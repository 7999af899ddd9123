// The last-change browse: the active tasks newest change first (date, then time, then
// description), the change date and time coloured by age, and changes shown on coming back.
#include "TaskFixture.h"

#include "taskmgr/LastUpdateBrowse.h"

using namespace dlv;

namespace {

// One task to seed. Two values stand for absence: a dayOffset of 99999 is stored as date 0 by
// addChanged, and a time of 0 goes in as it is.
struct Changed {
    QString task;
    int dayOffset = 0;  // days from today; 99999: never changed
    ClockTime time = 0; // 0: no time
    QString status = QStringLiteral("Pending");
};

void addChanged(TaskFixture& f, const std::vector<Changed>& tasks) {
    bool done = false;
    // The records are written in a procedure started through the driver, and the function waits
    // for it below, so tasks and done outlive the lambda that holds them by reference. A failed
    // QCOMPARE leaves just the lambda: done stays false and the last QVERIFY reports it.
    f.d.start([&] {
        todoRelation->open();
        todoHandler->useFile();
        for (const Changed& c : tasks) {
            todoHandler->primeRecord();
            TodoRecord& t = todoRecord();
            t.Task = c.task;
            t.Status = c.status;
            t.UpdateDate = c.dayOffset == 99999 ? 0 : today() + c.dayOffset;
            t.UpdateTime = c.time;
            QCOMPARE(todoFile().add(), 0);
        }
        todoRelation->close();
        done = true;
    });
    QVERIFY(f.d.runUntil([&] { return done; }));
}

Window& openLastUpdate(TaskFixture& f) {
    f.d.start([] { LastUpdateBrowseProc(); });
    // Running until idle lets the started procedure open its window before the window is looked up
    // by name.
    f.d.runUntilIdle();
    return f.d.window(QStringLiteral("LastUpdateBrowse"));
}

QStringList tasksShown(TestDriver& d, Window& w) {
    QStringList out;
    // Column 2, counted from 0, holds the description; date and time stand before it.
    for (const QStringList& r : d.rows(w, "?Browse:1"))
        out << r.value(2);
    return out;
}

// An hour has 360000 units, so a second has 100, and hour(9) gives 3240001. The added 1 keeps
// hour(0) apart from 0, which means no time.
constexpr ClockTime hour(int h) {
    return ClockTime(h) * 360000 + 1;
}

} // namespace

class TestLastUpdateBrowse : public QObject {
    Q_OBJECT
private slots:
    void ageColours_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("colour");
        QTest::newRow("today") << 0 << 0x008000;
        // The limit lies between this row and the next: 30 days back still has no colour of its
        // own, 31 days back is coloured like a task that was never changed.
        QTest::newRow("30 days ago") << -30 << -1;
        QTest::newRow("31 days ago") << -31 << 0xFF0000;
        QTest::newRow("never") << 99999 << 0xFF0000;
        QTest::newRow("tomorrow") << 1 << -1;
    }
    void ageColours() {
        QFETCH(int, offset);
        QFETCH(int, colour);
        TaskFixture f;
        // The time is the same in each data row, "never" included, so the differences in colour
        // come from the date.
        addChanged(f, {{"The task", offset, hour(9)}});
        Window& w = openLastUpdate(f);
        QCOMPARE(w.caption(), QString("Active Tasks by Update Time"));
        QCOMPARE(f.d.rowCount(w, "?Browse:1"), 1);
        Control& list = f.d.control(w, "?Browse:1");
        const ListCell date = list.source()->cell(0, 0);
        const ListCell time = list.source()->cell(0, 1);
        QCOMPARE(date.textColor, colour);
        QCOMPARE(time.textColor, colour);
        QCOMPARE(date.backColor, -1);
        QCOMPARE(date.selectedTextColor, -1);
        QCOMPARE(list.source()->cell(0, 2).textColor, -1);
    }

    // Newest first by date and time; equal stamps by description; never-changed tasks last with
    // blank date and time; only pending and recurring tasks.
    void order() {
        TaskFixture f;
        // "B same" goes in before "A same", so the order of adding cannot pass for the order by
        // description. "Held" and "Done" carry the latest stamps and would head the list if their
        // status did not keep them out.
        addChanged(f, {{"Old", -40, hour(8)},
                       {"Never", 99999, 0},
                       {"Today late", 0, hour(15)},
                       {"Today early", 0, hour(9)},
                       {"B same", -2, hour(10)},
                       {"A same", -2, hour(10), "Recurring"},
                       {"Held", 0, hour(16), "On Hold"},
                       {"Done", 0, hour(17), "Complete"}});
        Window& w = openLastUpdate(f);
        QCOMPARE(tasksShown(f.d, w),
                 (QStringList{"Today late", "Today early", "A same", "B same", "Old", "Never"}));
        // Rows are counted from 1 here, so 6 is "Never"; cell() in the other tests counts from 0.
        const QStringList never = f.d.row(w, "?Browse:1", 6);
        QCOMPARE(never.value(0).trimmed(), QString());
        QCOMPARE(never.value(1).trimmed(), QString());
        QVERIFY(!f.d.row(w, "?Browse:1", 1).value(1).trimmed().isEmpty());
    }

    // A change through the form stamps the task: it moves to the top, green.
    void changedTaskMovesToTheTop() {
        TaskFixture f;
        addChanged(f, {{"Recent", -1, hour(10)}, {"Stale", -60, hour(10)}});
        Window& w = openLastUpdate(f);
        QCOMPARE(tasksShown(f.d, w), (QStringList{"Recent", "Stale"}));
        // Row 2 is "Stale", whose change lies 60 days back. Saving the form must give it today's
        // date, which puts it above "Recent" of yesterday.
        f.d.doubleClickRow(w, "?Browse:1", 2);
        Window& form = f.d.window("Updatetodo");
        f.d.type(form, "?TOD:TASK", "Stale no more");
        f.d.press(form, "?OK");
        QVERIFY(!f.d.findWindow("Updatetodo"));
        QCOMPARE(tasksShown(f.d, w), (QStringList{"Stale no more", "Recent"}));
        QCOMPARE(f.d.control(w, "?Browse:1").source()->cell(0, 0).textColor, 0x008000);
    }

    // Coming back to the window reads the table again.
    void gainingFocusShowsChangesMadeElsewhere() {
        TaskFixture f;
        addChanged(f, {{"First", -1, hour(10)}});
        Window& w = openLastUpdate(f);
        // A second window takes the focus, so that w can gain it again later.
        Window& browse = f.openBrowse();
        addChanged(f, {{"Made elsewhere", 0, hour(11)}});
        // The new task is in the table, but the list still shows one row: it is the activation
        // below that brings the second.
        QCOMPARE(f.d.rowCount(w, "?Browse:1"), 1);
        f.d.activate(browse);
        f.d.activate(w);
        QCOMPARE(tasksShown(f.d, w), (QStringList{"Made elsewhere", "First"}));
    }

    void popupEndsWithWhatsThis() {
        TaskFixture f;
        addChanged(f, {{"One", 0, hour(9)}});
        Window& w = openLastUpdate(f);
        // The answer is scripted before the click because the popup asks for it as soon as it
        // opens.
        f.d.scriptPopup(0);
        f.d.rightClickRow(w, "?Browse:1", 1);
        QCOMPARE(f.d.shown().back().text, QString("&Insert|&Change|&Delete|-|&What's This?"));
    }
};

QTEST_MAIN(TestLastUpdateBrowse)
#include "tst_last_update_browse.moc"
