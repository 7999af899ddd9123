// The browse list in a window, driven as a user would: pages and scrolling, the reset rules,
// the counting hook with its cursor and quick scan, buttons by row count and mode, selecting,
// the action popup, the record toolbar, rows deleted meanwhile and editing in place.
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/EditInPlace.h"
#include "platform/classlib/data/ErrorReporter.h"
#include "platform/classlib/data/FileHandler.h"
#include "platform/classlib/data/RelationHandler.h"
#include "platform/classlib/WindowProcedure.h"
#include "platform/records/RecordImage.h"
#include "platform/testkit/TestDriver.h"
#include "platform/ui/Window.h"

#include <QtTest>

using namespace dlv;

namespace {

// The three fields fill the 40-byte record without gaps: 20 + 16 + 4. Their positions in this list
// are the field numbers used elsewhere, so 0 is the name and 1 the group, both in the key parts
// below and in the RecordImage calls of the fixture. Moving a field means changing all of those.
LayoutDef peopleLayout() {
    LayoutDef l;
    l.table = "PEOPLE";
    l.prefix = "PEO";
    l.recordSize = 40;
    l.fields = {{"PEO:Name", FieldType::Text, 0, 20},
                {"PEO:Grp", FieldType::Text, 20, 16},
                {"PEO:Num", FieldType::Long, 36, 4}};
    // The name key refuses duplicates without regard to case; editInPlace relies on that when it
    // enters "n001" beside N001. The group key sorts by group first and by name within it.
    l.keys = {{"PEO:KeyName", "PEO:KeyName", {{0}}, true, true, false, true},
              {"PEO:KeyGrp", "Group - Name", {{1}, {0}}}};
    return l;
}

// The zero padding makes text order the same as number order up to 999: N002 sorts before N010,
// where N2 would sort after N10. The tests can therefore compute which name stands on a row.
QString nameOf(int i) {
    return QString("N%1").arg(i, 3, 10, QChar('0'));
}

// Holds the file and what a test sets or reads back. It outlives the procedure, which is a local
// on its own thread, so the response, the chosen popup items and the selected name can still be
// checked after the window has gone.
struct Env {
    RecordFile file{peopleLayout()};
    ErrorReporter errors;
    FileHandler fh;
    RelationHandler rel;
    QString group;
    int walks = 0;
    // What the counting hook returns: 0 lets the walk succeed, another value makes it fail with
    // that error.
    int failWalk = 0;
    CursorKind cursorInWalk = CursorKind::Arrow;
    bool quickInWalk = false;
    QStringList chosen;
    bool edit = false;
    bool selecting = false;
    int response = -1;
    QString selectedName;
    // The handlers are given pointers to members of this same object, so an Env must stay where it
    // was built. The file and the error reporter are declared first and therefore exist before the
    // handlers are set up.
    Env() {
        fh.init(&file, &errors);
        fh.setFileName("People");
        fh.setCreate(true);
        // The numbers 0 and 1 follow the order of the keys in peopleLayout.
        fh.addKey(0, "PEO:KeyName");
        fh.addKey(1, "Group - Name");
        rel.init(&fh, true);
    }
};

WindowDesc peopleWindow() {
    WindowDesc w;
    w.caption = "People";
    w.at = {0, 0, 220, 150};
    w.kind = WindowKind::MdiChild;
    ControlDesc list;
    list.use = "?Browse:1";
    list.kind = ControlKind::List;
    list.at = {4, 4, 200, 100};
    list.attrs = AttrPaged | AttrVScroll;
    // The two columns, 80 and 60 wide, stand in the same order as the addField calls in
    // PeopleBrowse::init: name, then group.
    list.format = "80L(2)|M~Name~@s20@60L(2)|M~Group~@s16@";
    w.add(list);
    for (const char* b : {"?Insert", "?Change", "?Delete", "?Select", "?Close"}) {
        ControlDesc c;
        c.use = b;
        c.kind = ControlKind::Button;
        c.text = QString(b).mid(1);
        // The list is already in the window, so the size is 1 for the first button and grows by
        // one with each add. The buttons start at x = 4, 44, 84, 124 and 164, and the last one
        // ends at 200, inside the width of 220.
        c.at = {4 + 40 * int(w.controls.size() - 1), 120, 36, 14};
        w.add(c);
    }
    return w;
}

// The procedure under test. It sets up the list from the switches in Env, turns posted user events
// into resets on its own thread, and hands its findings back through Env.
class PeopleBrowse : public WindowProcedure {
public:
    explicit PeopleBrowse(Env& e) : WindowProcedure("PeopleBrowse"), env(e) {}
    // The file is opened first, then the window, and only then is the list set up, because it is
    // tied to a control of that window and to the open file. The switches edit and selecting are
    // read here once, so a test must set them before it opens the window.
    Reply init() override {
        WindowProcedure::init();
        env.rel.open();
        env.fh.useFile();
        open(peopleWindow());
        list.init(*this, "?Browse:1", env.file, &env.rel, &env.fh);
        BrowseOrder byName;
        byName.key = "PEO:KeyName";
        byName.locator = LocatorKind::Incremental;
        byName.locatorField = "PEO:Name";
        // Sort orders count from 1 in the order they are added: this one is 1, the order by group
        // is 2. chooseOrder returns that number from the member order.
        list.addSortOrder(byName);
        BrowseOrder byGroup;
        byGroup.key = "PEO:KeyGrp";
        byGroup.range = RangeKind::Equal;
        // The group is read at each call and not stored, so a test changes the range by assigning
        // env.group and then asking for a reset.
        byGroup.rangeValue = [this] { return QVariant(env.group); };
        list.addSortOrder(byGroup);
        list.addField("PEO:Name");
        list.addField("PEO:Grp");
        list.chooseOrder = [this] { return order; };
        // Stands in for a browse that counts its rows. It notes the cursor and the quick scan as
        // they are during the walk, since both are put back by the time a test could look at the
        // window.
        list.resetFromView = [this] {
            ++env.walks;
            env.cursorInWalk = window().cursor();
            env.quickInWalk = env.rel.quickScan();
            return env.failWalk;
        };
        list.popupChosen = [this](const QString& n) { env.chosen << n; };
        list.addPopupItem("kvseparator", "-");
        list.addPopupItem("whatsthis", "&What's This?");
        list.setControls("?Insert", "?Change", "?Delete", "?Select");
        list.setSelecting(env.selecting);
        list.setToolbarTarget(true);
        // Rows are either edited in the list or passed to an update procedure, never both. The
        // number 1 given to the list must match the one the procedure is registered under.
        if (env.edit) {
            editor = std::make_unique<EditInPlace>(list, &env.fh, &env.rel);
            editor->setArrowAction(EditInPlace::Arrow::SaveAndMove);
        } else {
            list.setUpdateProcedure(1);
            setUpdateProcedure(1, [this] {
                // A form that deletes the record it is given.
                if (globalRequest() == DeleteRecord && env.rel.remove() == ErrorLevel::Benign)
                    globalResponse() = RequestCompleted;
            });
        }
        setCloseControl("?Close");
        return Reply::GoOn;
    }
    // The unforced and the forced reset are reached through two user events, so a test can trigger
    // them by posting. The event then still goes to the base class, which does its own share of
    // the work.
    Reply takeWindowEvent() override {
        if (event().code == EventOpenWindow || event().code == EventUser)
            list.resetSort(false);
        else if (event().code == EventUser + 1)
            list.resetSort(true);
        return WindowProcedure::takeWindowEvent();
    }
    // The name is copied before the relation is closed, while the file buffer still holds the
    // picked record. On any other response selectedName keeps its old value.
    Reply kill() override {
        if (response() == RequestCompleted)
            env.selectedName = RecordImage::text(env.file.layout(), env.file.buffer(), 0);
        WindowProcedure::kill();
        env.rel.close();
        return Reply::GoOn;
    }
    Env& env;
    BrowseList list;
    // Declared after the list it is built on, so it is destroyed before it.
    std::unique_ptr<EditInPlace> editor;
    int order = 1;
};

// Runs the procedure on a thread of the test driver. The usual order is fill, set the switches in
// env, open, then drive the window.
struct Fixture {
    TestDriver d;
    Env env;
    // Set only while the procedure runs; it points to a local of the browse's thread and is null
    // before and after.
    PeopleBrowse* proc = nullptr;
    // Adds n records on a driver thread and waits until that thread reports the end. Odd numbers
    // get the group O'Brien and even ones Sales, so fill(10) gives five of each.
    void fill(int n) {
        bool done = false;
        d.start([&] {
            env.rel.open();
            env.fh.useFile();
            env.file.stream();
            for (int i = 1; i <= n; ++i) {
                // Clears what the previous record left, so that the number field, which is not set
                // here, is blank in each record.
                env.file.clearBuffer();
                RecordImage::setText(env.file.layout(), env.file.buffer(), 0, nameOf(i));
                RecordImage::setText(env.file.layout(), env.file.buffer(), 1,
                                     i % 2 ? "O'Brien" : "Sales");
                env.file.add();
            }
            env.file.flush();
            env.rel.close();
            done = true;
        });
        d.runUntil([&] { return done; });
    }
    // The thread stays inside run() as long as the window is open, which keeps p and the pointer
    // to it alive. Waiting for idle lets the window open and fill its list before the test looks
    // at it.
    Window& open() {
        d.start([this] {
            PeopleBrowse p(env);
            proc = &p;
            env.response = p.run();
            proc = nullptr;
        });
        d.runUntilIdle();
        return d.window("PeopleBrowse");
    }
    // Rows count from 1 but columns from 0, so this is the name shown on the given row.
    QString cell(Window& w, int row) { return d.row(w, "?Browse:1", row).value(0); }
    // A test may leave its window open or may have closed it already. The procedure has to end
    // before the members go, because its thread uses both env and proc.
    ~Fixture() {
        if (Window* w = d.findWindow("PeopleBrowse"))
            d.press(*w, "?Close");
        d.runUntilIdle();
    }
};

} // namespace

class TestBrowseList : public QObject {
    Q_OBJECT
private slots:
    void pagesAndScrolling() {
        Fixture f;
        f.fill(60);
        Window& w = f.open();
        // The number of visible rows depends on the window's measures, so the expected names are
        // worked out from it instead of being fixed.
        const int page = f.d.rowCount(w, "?Browse:1");
        // With all 60 rows on one page nothing would scroll and the checks below would prove
        // nothing.
        QVERIFY(page >= 3 && page < 60);
        QCOMPARE(f.cell(w, 1), nameOf(1));
        f.d.key(w, KeyPageDown, "?Browse:1");
        QCOMPARE(f.cell(w, 1), nameOf(page + 1));
        f.d.key(w, KeyPageUp, "?Browse:1");
        QCOMPARE(f.cell(w, 1), nameOf(1));
        f.d.key(w, KeyCtrl | KeyEnd, "?Browse:1");
        QCOMPARE(f.cell(w, page), nameOf(60));
        f.d.key(w, KeyDown, "?Browse:1"); // at the end nothing moves
        QCOMPARE(f.cell(w, page), nameOf(60));
        f.d.key(w, KeyCtrl | KeyHome, "?Browse:1");
        QCOMPARE(f.cell(w, 1), nameOf(1));
        // From the last visible row, Down has to scroll by exactly one: the top goes from N001 to
        // N002 and the bottom to the name after the old page.
        f.d.selectRow(w, "?Browse:1", page);
        f.d.key(w, KeyDown, "?Browse:1");
        QCOMPARE(f.cell(w, 1), nameOf(2));
        QCOMPARE(f.cell(w, page), nameOf(page + 1));
        // The incremental locator moves to the first name that begins with the typed text.
        for (int k : {int('N'), int('0'), int('4'), int('2')})
            f.d.key(w, k, "?Browse:1");
        QCOMPARE(f.cell(w, 1), nameOf(42));
        // The record toolbar acts on the list.
        f.d.post(w.thread(), EventAccepted, BrowseList::ToolTop);
        QCOMPARE(f.cell(w, 1), nameOf(1));
        f.d.post(w.thread(), EventAccepted, BrowseList::ToolBottom);
        QCOMPARE(f.cell(w, page), nameOf(60));
        QCOMPARE(f.env.walks, 1); // scrolling never walks the view again
    }

    void resetRules() {
        Fixture f;
        f.fill(10);
        f.env.group = "Sales";
        Window& w = f.open();
        QCOMPARE(f.env.walks, 1);
        // Seen from inside the walk: wait cursor and quick scan on. The two checks that follow
        // show both restored afterwards.
        QCOMPARE(f.env.cursorInWalk, CursorKind::Wait);
        QVERIFY(f.env.quickInWalk);
        QCOMPARE(w.cursor(), CursorKind::Arrow);
        QVERIFY(!f.env.rel.quickScan());
        // The resets run on the browse's own thread, as the window's steps run them.
        const auto reset = [&](bool force) { f.d.post(w.thread(), EventUser + (force ? 1 : 0)); };
        reset(false);
        QCOMPARE(f.env.walks, 1); // same order, same range: shown as it is
        reset(true);
        QCOMPARE(f.env.walks, 2);
        f.proc->order = 2;
        reset(false);
        QCOMPARE(f.env.walks, 3);
        // Among N001 to N010 the even numbers are in Sales, which gives five rows starting with
        // N002.
        QCOMPARE(f.d.rowCount(w, "?Browse:1"), 5);
        QCOMPARE(f.cell(w, 1), nameOf(2));
        f.env.group = "O'Brien"; // a new range value re-reads without force
        reset(false);
        QCOMPARE(f.env.walks, 4);
        QCOMPARE(f.cell(w, 1), nameOf(1));
        // A fatal walk leaves the rows as they were, and the cursor and quick scan come back.
        f.env.failWalk = RecordError::FileSystemError;
        // The range has to change as well, since an unforced reset with the same range would not
        // walk at all. Had the new rows been taken, the first would be N002 and not N001.
        f.env.group = "Sales";
        reset(false);
        QCOMPARE(f.cell(w, 1), nameOf(1));
        QCOMPARE(w.cursor(), CursorKind::Arrow);
        QVERIFY(!f.env.rel.quickScan());
    }

    // Nothing is filled in, so the list is empty: what needs a row is disabled, while Insert stays
    // available. In selecting mode Select is shown even then, only disabled.
    void buttonsFollowRowsAndMode() {
        Fixture f;
        f.env.selecting = true;
        Window& w = f.open();
        QCOMPARE(f.d.rowCount(w, "?Browse:1"), 0);
        QVERIFY(!f.d.enabled(w, "?Change"));
        QVERIFY(!f.d.enabled(w, "?Delete"));
        QVERIFY(f.d.enabled(w, "?Insert"));
        QVERIFY(!f.d.control(w, "?Select").hidden());
        QVERIFY(!f.d.enabled(w, "?Select"));
        f.d.press(w, "?Close");
        QCOMPARE(f.env.response, int(RequestCancelled));
    }

    // In selecting mode a double click picks the row and ends the procedure. The name arrives
    // through kill, which reads it from the file buffer.
    void selectPicksTheRow() {
        Fixture f;
        f.fill(5);
        f.env.selecting = true;
        Window& w = f.open();
        QVERIFY(f.d.enabled(w, "?Select"));
        f.d.selectRow(w, "?Browse:1", 3);
        f.d.doubleClickRow(w, "?Browse:1", 3);
        QVERIFY(f.d.findWindow("PeopleBrowse") == nullptr);
        QCOMPARE(f.env.response, int(RequestCompleted));
        QCOMPARE(f.env.selectedName, nameOf(3));
    }

    void maintenanceHidesSelect() {
        Fixture f;
        f.fill(2);
        Window& w = f.open();
        QVERIFY(f.d.control(w, "?Select").hidden());
        QVERIFY(f.d.enabled(w, "?Change"));
    }

    void popupHasAddedItems() {
        Fixture f;
        f.fill(3);
        Window& w = f.open();
        // The answer is queued before the right click, because the popup opens and is answered
        // within that click.
        f.d.scriptPopup(4); // Insert, Change, Delete, What's This? (separators not counted)
        f.d.rightClickRow(w, "?Browse:1", 2);
        QCOMPARE(f.d.shown().back().text, QString("&Insert|&Change|&Delete|-|&What's This?"));
        QCOMPARE(f.env.chosen, QStringList{"whatsthis"});
    }

    // Delete re-reads the row by its stored position: one deleted meanwhile is not another.
    void deleteByPosition() {
        Fixture f;
        f.fill(4);
        Window& w = f.open();
        f.d.selectRow(w, "?Browse:1", 2);
        f.d.press(w, "?Delete");
        // Without N002 the rows are N001, N003 and N004, so row 2 now shows N003, the record the
        // other thread deletes next.
        QCOMPARE(f.d.rowCount(w, "?Browse:1"), 3);
        QCOMPARE(f.cell(w, 2), nameOf(3));
        // Another thread deletes the selected row's record; Delete then finds it gone.
        bool done = false;
        f.d.start([&] {
            f.env.rel.open();
            f.env.fh.useFile();
            // The name goes into the buffer first, since the read through key 0 looks for what the
            // buffer holds. Only a record really found is erased.
            RecordImage::setText(f.env.file.layout(), f.env.file.buffer(), 0, nameOf(3));
            if (f.env.file.get(0) == 0)
                f.env.file.erase();
            f.env.rel.close();
            done = true;
        });
        f.d.runUntil([&] { return done; });
        f.d.selectRow(w, "?Browse:1", 2);
        f.d.press(w, "?Delete");
        // The list still showed N003 when Delete was pressed. The row disappears, and N004 below
        // it must remain.
        QCOMPARE(f.d.rowCount(w, "?Browse:1"), 2);
        QCOMPARE(f.cell(w, 1), nameOf(1));
        QCOMPARE(f.cell(w, 2), nameOf(4));
    }

    void editInPlace() {
        Fixture f;
        f.fill(3);
        f.env.edit = true;
        Window& w = f.open();
        // Insert adds a row and edits it; Enter saves.
        f.d.key(w, KeyInsert, "?Browse:1");
        QVERIFY(w.find("?EditInPlace"));
        f.d.typeKeys(w, "?EditInPlace", "Anne");
        f.d.key(w, KeyEnter, "?EditInPlace");
        QVERIFY(!w.find("?EditInPlace"));
        QCOMPARE(f.d.rowCount(w, "?Browse:1"), 4);
        // Anne sorts before the N names, so the saved row moves to the top wherever it was
        // inserted.
        QCOMPARE(f.cell(w, 1), QString("Anne"));
        // A duplicate name is refused: the message, and the editor keeps the text.
        f.d.key(w, KeyInsert, "?Browse:1");
        f.d.typeKeys(w, "?EditInPlace", "n001");
        // The button for the message is queued before Enter, since the message comes up while that
        // key is being handled.
        f.d.scriptButton(ButtonOk);
        f.d.key(w, KeyEnter, "?EditInPlace");
        QCOMPARE(f.d.lastMessage().caption, QString("Duplicate Key Error"));
        QVERIFY(w.find("?EditInPlace"));
        QCOMPARE(f.d.text(w, "?EditInPlace"), QString("n001"));
        f.d.key(w, KeyEsc, "?EditInPlace");
        QVERIFY(!w.find("?EditInPlace"));
        // Esc gives up the new row together with its editor, so the count is back at the four
        // saved ones.
        QCOMPARE(f.d.rowCount(w, "?Browse:1"), 4);
        // A double click edits the cell; Down saves and goes on with the row below.
        f.d.doubleClickRow(w, "?Browse:1", 2);
        QVERIFY(w.find("?EditInPlace"));
        // The rows are now Anne, N001, N002 and N003, so row 2 holds N001.
        QCOMPARE(f.d.text(w, "?EditInPlace"), nameOf(1));
        f.d.type(w, "?EditInPlace", "Bob");
        f.d.key(w, KeyDown, "?EditInPlace");
        QVERIFY(w.find("?EditInPlace"));
        // Bob sorts between Anne and N002 and so keeps row 2; the row below, where the editor
        // goes, is N002.
        QCOMPARE(f.cell(w, 2), QString("Bob"));
        QCOMPARE(f.d.text(w, "?EditInPlace"), nameOf(2));
        f.d.key(w, KeyEsc, "?EditInPlace");
        QCOMPARE(f.d.rowCount(w, "?Browse:1"), 4);
    }
};

// The list is tested in real windows, so this program needs the graphical application object that
// this macro creates.
QTEST_MAIN(TestBrowseList)
#include "tst_browse_list.moc"
