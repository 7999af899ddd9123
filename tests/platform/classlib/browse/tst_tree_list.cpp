// The tree list in a window, driven by the user's clicks and keys: an expand box selects its
// row and then reports expanded or contracted, the alert keys reach the program, and the
// queue is what the list shows.
#include "platform/classlib/TreeList.h"
#include "platform/classlib/WindowProcedure.h"
#include "platform/testkit/TestDriver.h"
#include "platform/ui/Ctl.h"
#include "platform/ui/Window.h"

#include <QtTest>

using namespace dlv;

namespace {

// One event as the window saw it. The selected row is stored while the event is being handled, so
// a test can tell that the row was selected before the event came and not merely by the time the
// test looks.
struct Seen {
    int code = 0;
    int key = 0;
    int selected = 0;
};

class TreeProc : public WindowProcedure {
public:
    TreeList tree;
    std::vector<Seen> seen;
    TreeProc() : WindowProcedure(QStringLiteral("TreeProc")) {}
    Reply init() override {
        WindowProcedure::init();
        WindowDesc w;
        w.caption = "Tree";
        w.at = {0, 0, 200, 150};
        w.kind = WindowKind::Dialog;
        w.add(
            Ctl::list("?Tree", {4, 4, 190, 120})
                .attrs(AttrTree | AttrVScroll)
                .columns({ListColumn{.width = 180, .colours = true, .icon = true, .tree = true}}));
        w.add(Ctl::button("?Close", {150, 130, 40, 14}, "Close"));
        open(w);
        // Every test ends by pressing ?Close, which ends the window through this setting and lets
        // the started thread finish.
        setCloseControl("?Close");
        tree.init(*this, "?Tree");
        // Level 0 is a heading. Below that the size of the number is the depth and a minus sign
        // marks a contracted node, so -1 is a closed node and 1 an open one at the same depth.
        auto& q = tree.queue();
        q.push_back({.text = "Heading", .level = 0});
        q.push_back({.text = "Closed node", .normalFg = 0x8000, .level = -1, .position = 7});
        q.push_back({.text = "Open node", .level = 1, .loaded = true, .position = 8});
        q.push_back({.text = "Task", .normalFg = 255, .icon = 2, .level = 2, .position = 9});
        q.push_back({.text = "Leaf", .level = 1, .position = 10});
        tree.refresh();
        return Reply::GoOn;
    }
    Reply takeFieldEvent() override {
        // Plain selection changes are left out, so moving the selection adds nothing to seen and
        // its last entry is the box click or the key.
        if (field() == tree.listControl() && event().code != EventNewSelection)
            seen.push_back({event().code, keyCode(), tree.selectedRow()});
        return WindowProcedure::takeFieldEvent();
    }
};

} // namespace

class TestTreeList : public QObject {
    Q_OBJECT
private slots:
    void showsTheQueue() {
        TestDriver d;
        TreeProc* p = nullptr;
        // The procedure lives on the stack of the started thread. p is valid from runUntilIdle()
        // until the window closes, and is set back to null once run() returns.
        d.start([&] {
            TreeProc proc;
            p = &proc;
            proc.run();
            p = nullptr;
        });
        d.runUntilIdle();
        Window& w = d.window("TreeProc");
        QCOMPARE(d.rowCount(w, "?Tree"), 5);
        // The driver counts rows from 1 and the tree's cell() and level() count from 0, so row 4
        // here and index 3 below are the same entry, "Task".
        QCOMPARE(d.row(w, "?Tree", 4), QStringList{"Task"});
        const ListCell c = p->tree.cell(3, 0);
        QCOMPARE(c.textColor, 255);
        QCOMPARE(c.icon, 2);
        // The heading is drawn at the list's top level; the contracted node keeps its sign.
        QCOMPARE(p->tree.level(0), 1);
        // The shown level is one deeper than the queue's with the sign kept: 0 gives 1, -1 gives
        // -2 and 2 gives 3. Adding one without regard to the sign would turn -1 into 0 and lose
        // the contracted mark.
        QCOMPARE(p->tree.level(1), -2);
        QCOMPARE(p->tree.level(3), 3);
        d.press(w, "?Close");
        QVERIFY(d.allEnded());
    }

    void boxesAndKeys_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("key");
        // Row 2 is the entry with level -1, so its box expands; row 3 has level 1, so its box
        // contracts. A key of 0 means that the key code is not compared.
        QTest::newRow("box of a contracted node") << "box" << 2 << int(EventExpanded) << 0;
        QTest::newRow("box of an open node") << "box" << 3 << int(EventContracted) << 0;
        QTest::newRow("ctrl+right") << "ctrl+right" << 2 << int(EventAlertKey) << int(KeyCtrlRight);
        QTest::newRow("ctrl+left") << "ctrl+left" << 3 << int(EventAlertKey) << int(KeyCtrlLeft);
    }
    void boxesAndKeys() {
        QFETCH(QString, action);
        QFETCH(int, row);
        QFETCH(int, code);
        QFETCH(int, key);
        TestDriver d;
        TreeProc* p = nullptr;
        d.start([&] {
            TreeProc proc;
            p = &proc;
            proc.run();
            p = nullptr;
        });
        d.runUntilIdle();
        Window& w = d.window("TreeProc");
        // The selection starts on a row that no data row uses, so finding row 2 or 3 selected
        // later proves that the click on the box moved it.
        d.selectRow(w, "?Tree", 1);
        if (action == "box") {
            d.clickTreeBox(w, "?Tree", row);
        } else {
            d.selectRow(w, "?Tree", row);
            d.key(w, action == "ctrl+right" ? KeyCtrlRight : KeyCtrlLeft, "?Tree");
        }
        QVERIFY(p);
        QVERIFY(!p->seen.empty());
        const Seen s = p->seen.back();
        QCOMPARE(s.code, code);
        if (key)
            QCOMPARE(s.key, key);
        // The row of the box is selected before the event arrives.
        QCOMPARE(s.selected, row);
        d.press(w, "?Close");
    }

    void refreshKeepsTheSelectionWithinTheRows() {
        TestDriver d;
        TreeProc* p = nullptr;
        d.start([&] {
            TreeProc proc;
            p = &proc;
            proc.run();
            p = nullptr;
        });
        d.runUntilIdle();
        Window& w = d.window("TreeProc");
        d.selectRow(w, "?Tree", 5);
        // Row 5 no longer exists once three entries are left, so the selection falls back to the
        // last row, 3. With an empty queue it becomes 0, which stands for no row, and there is no
        // entry to point to.
        p->tree.queue().resize(3);
        p->tree.refresh();
        QCOMPARE(p->tree.selectedRow(), 3);
        p->tree.queue().clear();
        p->tree.refresh();
        QCOMPARE(p->tree.selectedRow(), 0);
        QVERIFY(p->tree.selectedEntry() == nullptr);
        d.press(w, "?Close");
    }
};

QTEST_MAIN(TestTreeList)
#include "tst_tree_list.moc"
