// The headless driver for GUI tests: runs procedures on their logical threads under the
// offscreen platform, finds windows and controls, acts as the user, answers dialogs, moves time.
//
//   TestDriver d;                                  // temp working + profile folder, fake clock
//   d.start([] { AboutDolvanProc(); });            // a procedure on a thread of its own
//   d.runUntilIdle();                              // every fiber waits, every Qt event handled
//   Window& w = d.window("AboutDolvan");           // innermost open window of that procedure
//   d.type(w, "?TOD:TASK", "Buy milk");            // typed and read back (accepted event)
//   d.press(w, "?OK");                             // a button, toolbar button or menu item
//   d.scriptButton(ButtonYes);                     // the next message box is answered Yes
//   QCOMPARE(d.lastMessage().text, "Save?");       // what was shown
//   d.answer(2);                                   // answer the oldest open dialog: 2nd button
//   d.scriptPopup(3); d.scriptFile("out.csv");     // popup item 3; a file dialog's choice
//   d.advance(1000);                               // ten seconds: fake clock and window timers
//   d.post(thread, EventUser + 1);                 // a program event to a thread
//   QCOMPARE(d.rows(w, "?Browse:1").size(), 3);    // a list's rows as shown
//   QVERIFY(d.allEnded());
//
// The user's actions are real input: a click goes to the point of the control, row, tab or menu
// item on its window through Qt's own delivery (whatever lies on top there receives it), keys go
// through the window to the focused widget (accelerators first), typing focuses the field with a
// click, selects what it holds and types over it. An action a user could not take (a control that
// does not show) fails the test. Every action runs the program until idle before it returns. Dialogs are the runtime's real,
// non-blocking ones; a scripted answer is given the moment the dialog opens, unscripted ones
// stay open (pendingDialogs()) until answer() is called. Standard message boxes go through
// dlv::message() and show here too (the driver installs the window message service).
//
// Also: startMain(ProgramMain) runs a whole program on thread 1 (press its frame's "?Exit" and
// check allEnded()); selectRow/doubleClickRow/rightClickRow/clickTreeBox for lists and trees;
// key(w, KeyF1) for keys (help requests land in helpRequests(), shell opens in
// shellRequests()); visible() is the program's hidden state, onScreen() what shows now. The
// driver restores the services, the working folder and the profile folder when it goes.
#pragma once

#include "platform/base/Services.h"
#include "platform/threads/Scheduler.h"
#include "platform/threads/TimerService.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/PendingDialogs.h"
#include "platform/ui/Window.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QTableView;
class QWidget;

namespace dlv {

class TestDriver {
public:
    struct Options {
        bool ownFolders = true; // a temporary working folder and profile folder of its own
        DayNumber today = 0;    // 0: 21 December 2026
        ClockTime now = 0;      // 0: 12:00
    };
    TestDriver();
    explicit TestDriver(Options o);
    ~TestDriver();
    TestDriver(const TestDriver&) = delete;
    TestDriver& operator=(const TestDriver&) = delete;

    QString workFolder() const;
    QString profileFolder() const;

    // Starting code on logical threads.
    ThreadId start(std::function<void()> body, std::size_t stackSize = 25000);
    ThreadId startMain(std::function<void()> programMain); // thread 1, as the program does
    // Runs Qt events and ready fibers until nothing is left to do. False when still busy
    // after `maxRounds`.
    bool runUntilIdle(int maxRounds = 20000);
    bool runUntil(const std::function<bool()>& done, int maxRounds = 20000);
    bool allEnded() const;
    int aliveCount() const;

    // Windows and controls.
    Window* findWindow(const QString& procedure) const;
    Window& window(const QString& procedure); // fails the test when none is open
    Window* activeWindow() const;
    Window* frame() const;
    std::vector<Window*> windows() const;
    Control& control(Window& w, const QString& use);
    Control& control(Window& w, int number);

    // The user.
    void type(Window& w, const QString& use, const QString& text);     // replaces, then leaves it
    void typeKeys(Window& w, const QString& use, const QString& text); // keys only, stays
    void press(Window& w, const QString& use);                         // button, item, tool
    void press(Window& w, int number);
    void setChecked(Window& w, const QString& use, bool on); // clicks it when it differs
    void chooseTab(Window& w, const QString& tabUse);
    void chooseItem(Window& w, const QString& comboUse, const QString& text);
    void selectRow(Window& w, const QString& listUse, int row);
    void doubleClickRow(Window& w, const QString& listUse, int row);
    void rightClickRow(Window& w, const QString& listUse, int row);
    void clickTreeBox(Window& w, const QString& listUse, int row);
    void key(Window& w, int keyCode, const QString& use = QString()); // to the focus, or `use`
    void click(Window& w, const QString& use, Qt::MouseButton button = Qt::LeftButton);
    void doubleClick(Window& w, const QString& use);
    // A click on a widget that is no control of its own (a preview's pages): at `local`, or
    // its middle.
    void click(QWidget* widget, QPoint local = QPoint(-1, -1));
    void wheel(QWidget* widget, int steps); // the mouse wheel over it: positive scrolls down
    // A click at a point of the control, in dialog units from its top left (a calendar day).
    void clickAt(Window& w, const QString& use, QPoint units);
    void focus(Window& w, const QString& use);
    void activate(Window& w);
    void closeBox(Window& w); // the window's close box
    void resize(Window& w, int widthUnits, int heightUnits);

    // Dialogs.
    std::vector<PendingDialog> pendingDialogs() const;
    bool hasPendingDialog() const { return !pendingDialogs().empty(); }
    bool answer(int choice);               // oldest open dialog: message button, popup item
    bool answerButton(int standardButton); // ButtonYes etc. on the oldest message box
    bool answerFile(const QString& path);  // oldest file dialog ("" cancels)
    bool answerPrinter(bool ok);
    void scriptChoice(int choice);         // next message box or popup: 1-based choice
    void scriptButton(int standardButton); // next message box: ButtonYes etc.
    void scriptPopup(int item);            // next popup menu: item number, 0 dismisses
    void scriptFile(const QString& path);  // next file dialog: path ("" cancels)
    void scriptPrinter(bool ok);
    const std::vector<PendingDialog>& shown() const; // every dialog opened so far
    std::vector<PendingDialog> shownMessages() const;
    PendingDialog lastMessage() const; // fails the test when none was shown

    // Time.
    FakeClock& clock() { return *clock_; }
    ManualTimers& timers() { return *timers_; }
    void advance(ClockTime hundredths); // the clock and the window timers, then idle
    void fireTimers();                  // every window timer once

    // Program events.
    void post(ThreadId thread, int code, int control = 0);

    // Reading.
    QString text(Window& w, const QString& use);
    // Shown as the program sees it: neither it nor what holds it is hidden (a control on a tab
    // that is not in front still counts as shown). onScreen() is what the user can see now.
    bool visible(Window& w, const QString& use);
    bool onScreen(Window& w, const QString& use);
    bool enabled(Window& w, const QString& use); // not disabled by the program
    int rowCount(Window& w, const QString& listUse);
    QStringList row(Window& w, const QString& listUse, int row); // 1-based; cells as shown
    QList<QStringList> rows(Window& w, const QString& listUse);

    // Services the program would reach.
    RecordingHelp& helpRequests() { return *help_; }
    RecordingShell& shellRequests() { return *shell_; }

private:
    void install();
    void onDialog(const PendingDialog& d);
    QWidget* widgetOf(Control& c) const;
    void fail(const QString& what) const;
    bool clickWidget(QWidget* target, QPoint local, Qt::MouseButton button = Qt::LeftButton,
                     bool twice = false);
    bool clickControl(Window& w, Control& c, Qt::MouseButton button = Qt::LeftButton,
                      bool twice = false);
    QPoint pointOf(Control& c) const;
    void activateTop(QWidget* top);
    bool triggerMenuItem(QAction* a);
    QWidget* keyTarget(Window& w) const;
    void sendKey(Window& w, int keyCode);
    void sendText(const QString& text);
    bool focusControl(Window& w, Control& c);
    bool enterText(Window& w, Control& c, const QString& text);
    QPoint rowPoint(QTableView* v, int row) const;
    bool clickRow(Window& w, const QString& listUse, int row, Qt::MouseButton b, bool twice);

    Options options_;
    std::unique_ptr<QTemporaryDir> dir_;
    QString oldCwd_;
    QByteArray oldConfig_;
    bool hadConfig_ = false;
    std::shared_ptr<FakeClock> clock_;
    std::shared_ptr<ManualTimers> timers_;
    std::shared_ptr<RecordingHelp> help_;
    std::shared_ptr<RecordingShell> shell_;
    struct Scripted {
        enum Kind { Choice, Button, Popup, File, Printer } kind;
        QVariant value;
    };
    std::deque<Scripted> script_;
};

} // namespace dlv
