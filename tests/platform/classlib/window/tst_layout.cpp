// Window positions kept in the profile file, and the resizer's placement and minimum size.
#include "platform/classlib/Resizer.h"
#include "platform/classlib/WindowProcedure.h"
#include "platform/classlib/WindowStateStore.h"
#include "platform/profile/ProfileFile.h"
#include "platform/testkit/TestDriver.h"

#include <QtTest>

using namespace dlv;

namespace {

// The design is 200 x 100 units, and the tests below calculate with these figures: the list is 192
// wide, so a window 60 wider must give it 252.
WindowDesc sized(WindowKind kind = WindowKind::Dialog) {
    WindowDesc w;
    w.caption = "Sized";
    w.at = {10, 10, 200, 100};
    w.kind = kind;
    w.attrs = WinResizable;
    w.add({.use = "?List", .kind = ControlKind::List, .at = {4, 4, 192, 70}});
    w.add({.use = "?Count", .kind = ControlKind::Entry, .at = {4, 80, 40, 10}});
    w.add({.use = "?Close", .kind = ControlKind::Button, .text = "Close", .at = {150, 80, 46, 14}});
    return w;
}

// Its name serves twice: the driver finds the window by it, and the saved position goes into the
// profile section of the same name.
class Kept : public WindowProcedure {
public:
    Kept() : WindowProcedure("KVViewToo") { keepPosition = true; }
    Reply init() override {
        WindowProcedure::init();
        open(sized());
        setCloseControl("?Close");
        // Built only after open(), because it takes the open window and the rules need the control
        // numbers that window has given out.
        auto r = std::make_unique<Resizer>(window(), ResizeStrategy::Spread);
        r->setRule(window().number("?List"), Resizer::FixLeft | Resizer::FixTop | Resizer::Resize);
        r->setRule(window().number("?Count"),
                   Resizer::FixLeft | Resizer::FixBottom | Resizer::LockSize);
        // Tied to the right and bottom edges at a fixed size, so the button travels with the
        // corner while the list takes up the growth.
        r->setRule(window().number("?Close"),
                   Resizer::FixRight | Resizer::FixBottom | Resizer::LockSize);
        // Ownership passes to the procedure here; r is empty afterwards.
        setResizer(std::move(r));
        return Reply::GoOn;
    }
};

} // namespace

class TestLayout : public QObject {
    Q_OBJECT

private slots:
    void positionIsSavedOnCloseAndRestoredOnOpen() {
        TestDriver d;
        // The store is set for the whole program, not for one window, so each test that sets it
        // puts it back to null at its end.
        setWindowStateStore(std::make_shared<WindowStateStore>("DLV22.INI"));
        d.start([] { Kept().run(); });
        Window& w = d.window("KVViewToo");
        w.setGeometry({30, 40, 250, 120});
        d.runUntilIdle();
        // Read back after the events have run, so the comparison uses the place the window really
        // has and not the one asked for.
        const QRect moved = w.geometry();
        d.press(w, "?Close");
        QVERIFY(d.allEnded());
        ProfileFile ini("DLV22.INI");
        // The default of -1 tells a missing key from a stored 0.
        QCOMPARE(ini.intValue("KVViewToo", "Maximize", -1), 0LL);
        QCOMPARE(ini.intValue("KVViewToo", "XPos"), qlonglong(moved.x()));
        QCOMPARE(ini.intValue("KVViewToo", "YPos"), qlonglong(moved.y()));
        QCOMPARE(ini.intValue("KVViewToo", "Width"), qlonglong(moved.width()));
        QCOMPARE(ini.intValue("KVViewToo", "Height"), qlonglong(moved.height()));
        // The next window of the procedure opens where the last one was left.
        d.start([] { Kept().run(); });
        QCOMPARE(d.window("KVViewToo").geometry(), moved);
        d.press(d.window("KVViewToo"), "?Close");
        setWindowStateStore(nullptr);
    }

    void maximisedIsRememberedWithoutLosingTheLastPosition() {
        TestDriver d;
        setWindowStateStore(std::make_shared<WindowStateStore>("DLV22.INI"));
        ProfileFile ini("DLV22.INI");
        // Only XPos is written beforehand; the 5 shows later whether closing a maximised window
        // overwrites the stored place.
        ini.setIntValue("KVViewToo", "XPos", 5);
        d.start([] { Kept().run(); });
        Window& w = d.window("KVViewToo");
        w.maximize();
        d.runUntilIdle();
        d.press(w, "?Close");
        // Dropping the cached profile makes the next reads fetch the values again instead of
        // repeating what is held in memory.
        clearProfileCache();
        QCOMPARE(ini.intValue("KVViewToo", "Maximize"), 1LL);
        QCOMPARE(ini.intValue("KVViewToo", "XPos"), 5LL);
        setWindowStateStore(nullptr);
    }

    void noSectionLeavesTheDesignedPlace() {
        TestDriver d;
        WindowStateStore store("Other.INI");
        d.start([&] {
            Window w(sized(), "Fresh");
            w.open();
            const QRect before = w.geometry();
            // A failing QVERIFY returns from this lambda only, not from the test function around
            // it.
            QVERIFY(!store.restore(w, "Fresh"));
            QCOMPARE(w.geometry(), before);
        });
    }

    void resizerPlacesByRules_data() {
        QTest::addColumn<unsigned>("rule");
        QTest::addColumn<QRect>("expected");
        const QRect r(100, 50, 40, 20); // in a 200 x 100 design grown to 300 x 150
        // The centre (120, 60) scales by 1.5 to (180, 90); taking off half the size, 20 and 10,
        // gives (160, 80).
        QTest::newRow("spread: centre moves, size stays")
            << unsigned(Resizer::Default) << QRect(160, 80, 40, 20);
        // The window is 50 taller, so the distance to the bottom is kept by moving y from 50 to
        // 100, while x stays.
        QTest::newRow("fixed to left and bottom")
            << unsigned(Resizer::FixLeft | Resizer::FixBottom) << QRect(100, 100, 40, 20);
        // The window is 100 wider, so x goes from 100 to 200 to keep the distance to the right
        // edge.
        QTest::newRow("fixed right, locked")
            << unsigned(Resizer::FixRight | Resizer::FixTop | Resizer::LockSize)
            << QRect(200, 50, 40, 20);
        // Left and top stay, and the whole growth of 100 and 50 goes into the size: 40 + 100 and
        // 20 + 50.
        QTest::newRow("grows with the window")
            << unsigned(Resizer::FixLeft | Resizer::FixTop | Resizer::Resize)
            << QRect(100, 50, 140, 70);
        (void)r;
    }
    void resizerPlacesByRules() {
        QFETCH(unsigned, rule);
        QFETCH(QRect, expected);
        TestDriver d;
        QRect got;
        d.start([&] {
            Window w(sized(), "Sized");
            w.open();
            Resizer z(w, ResizeStrategy::Spread);
            // Both sizes are passed in, so the result is plain arithmetic on the rule; it is
            // carried out of the thread in got and compared there.
            got = z.place(QRect(100, 50, 40, 20), rule, QSize(200, 100), QSize(300, 150));
        });
        QCOMPARE(got, expected);
    }

    void resizerNeverGoesBelowTheDesignedSize() {
        TestDriver d;
        QRect got;
        QSize minimum;
        d.start([&] {
            Window w(sized(), "Sized");
            w.open();
            Resizer z(w, ResizeStrategy::Resize);
            minimum = z.minimum();
            got = z.place(QRect(100, 50, 40, 20), Resizer::Default, QSize(200, 100), QSize(50, 20));
            // One pixel of tolerance is left for the conversion from design units.
            QVERIFY(w.client()->minimumSize().width() >= w.pixelsX(200) - 1);
        });
        QCOMPARE(minimum, QSize(200, 100));
        QCOMPARE(got, QRect(100, 50, 40, 20)); // as designed, not shrunk
    }

    void sizedEventLaysTheControlsOut() {
        TestDriver d;
        d.start([] { Kept().run(); });
        Window& w = d.window("KVViewToo");
        const QRect close = w.control("?Close").position();
        d.resize(w, 260, 130);
        // The client area may differ a little from the size asked for, so the expected values
        // below start from the real width.
        const QSize now = w.clientSize();
        QVERIFY(now.width() >= 255);
        const QRect moved = w.control("?Close").position();
        QCOMPARE(moved.size(), close.size());
        // At a width of 260 both the button's right edge and the list's width must have gained 60.
        QCOMPARE(moved.right() - close.right(), now.width() - 200);
        QCOMPARE(w.control("?List").position().width(), 192 + now.width() - 200);
        d.press(w, "?Close");
    }
};

// Makes the application object that windows need; the moc include after it is required because the
// Q_OBJECT class stands in a source file.
QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
