// Dialogs that never block the program: message boxes, popup menus, the file-save dialog;
// a thread waiting on one while other windows keep taking events, and close-down ending the wait.
#include "platform/testkit/TestDriver.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QtTest>

using namespace dlv;

namespace {

// A window with one button; each accepted press runs `onPress` on the window's thread.
void buttonWindow(const QString& name, std::function<void()> onPress, QStringList* log = nullptr) {
    // Runs on a driver thread and returns when ?Quit is pressed, the window is closed or a
    // close-down comes. log may be null and onPress may be empty; both are tested before use.
    WindowDesc d;
    d.caption = name;
    d.at = {0, 0, 120, 40};
    d.kind = WindowKind::Dialog;
    d.add({.use = "?Go", .kind = ControlKind::Button, .text = "Go", .at = {4, 4, 40, 14}});
    d.add({.use = "?Quit", .kind = ControlKind::Button, .text = "Quit", .at = {60, 4, 40, 14}});
    Window w(d, name);
    w.open();
    for (;;) {
        const Event e = w.nextEvent();
        // Written before onPress runs, so the press is on record even if onPress goes on to wait
        // in a dialog.
        if (log && e.code == EventAccepted)
            *log << name + " accepted " + w.control(e.control).use();
        // onPress is called from inside the event loop. While it waits for a dialog, this window
        // reads no events, but the threads of other windows go on.
        if (e.code == EventAccepted && e.control == w.number("?Go") && onPress)
            onPress();
        if ((e.code == EventAccepted && e.control == w.number("?Quit")) ||
            e.code == EventCloseWindow || e.code == EventCloseDown)
            break;
    }
}

} // namespace

// Each test starts a thread that asks something and then plays the user. An answer is either
// scripted beforehand, so the call returns at once, or given later to the dialog waiting in
// pendingDialogs(). The asking thread leaves its result in a local variable, whose starting value
// is mostly one that no answer gives, so that "still waiting" can be told from "answered".
class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void messageBoxWaitsWhileAnotherWindowKeepsTakingEvents() {
        TestDriver d;
        QStringList log;
        int answer = -1;
        d.start([&] {
            buttonWindow("Asker", [&] {
                answer = message("Line one|Line two", "Question", MessageIcon::Question,
                                 ButtonYes | ButtonNo, ButtonNo);
                log << "answered";
            });
        });
        d.start([&] { buttonWindow("Other", nullptr, &log); });
        d.press(d.window("Asker"), "?Go");
        QCOMPARE(d.pendingDialogs().size(), std::size_t(1));
        const PendingDialog box = d.pendingDialogs().front();
        QCOMPARE(box.caption, QString("Question"));
        QCOMPARE(box.text, QString("Line one|Line two"));
        // The choices follow from the button flags, and defaultChoice is a place in this list
        // counted from 1: ButtonNo is the second, hence 2.
        QCOMPARE(box.choices, (QStringList{"&Yes", "&No"}));
        QCOMPARE(box.defaultChoice, 2);
        // The asker's window takes no input meanwhile; the other one does.
        QVERIFY(!d.window("Asker").client()->isEnabled());
        QVERIFY(d.window("Other").client()->isEnabled());
        // The other window still works, the asker's thread still waits.
        d.press(d.window("Other"), "?Go");
        QCOMPARE(log, QStringList{"Other accepted ?Go"});
        // Still the starting value, although the other window has handled a press: only the asking
        // thread is held up.
        QCOMPARE(answer, -1);
        // Takes a button flag, as message() returns one. For dialogs without flags, answer() takes
        // the place of the choice instead.
        QVERIFY(d.answerButton(ButtonYes));
        QCOMPARE(answer, int(ButtonYes));
        QCOMPARE(log, (QStringList{"Other accepted ?Go", "answered"}));
        QVERIFY(d.window("Asker").client()->isEnabled());
        d.press(d.window("Asker"), "?Quit");
        d.press(d.window("Other"), "?Quit");
        QVERIFY(d.allEnded());
    }

    void scriptedMessageAnswersAtOnce_data() {
        QTest::addColumn<int>("scripted");
        QTest::addColumn<int>("expected");
        QTest::newRow("ok") << int(ButtonOk) << int(ButtonOk);
        // The default button is OK, so this row shows that the script decides and not the default.
        QTest::newRow("cancel") << int(ButtonCancel) << int(ButtonCancel);
    }
    void scriptedMessageAnswersAtOnce() {
        QFETCH(int, scripted);
        QFETCH(int, expected);
        TestDriver d;
        // Has to come before the thread starts, since the box looks for its answer when it opens.
        // Found there, the answer leaves no dialog pending.
        d.scriptButton(scripted);
        int answer = 0;
        d.start([&] {
            answer = message("Sure?", "Caption", MessageIcon::Exclamation, ButtonOk | ButtonCancel,
                             ButtonOk);
        });
        QCOMPARE(answer, expected);
        QVERIFY(d.pendingDialogs().empty());
        QCOMPARE(d.lastMessage().text, QString("Sure?"));
    }

    void customButtonsAnswerTheirNumber() {
        TestDriver d;
        int answer = 0;
        d.start([&] {
            CustomMessage m;
            m.text = "Review?";
            m.caption = "Alarms";
            m.icon = "Clock03.ico";
            m.buttons = {"&OK", "&Snooze 15m", "S&nooze 30m"};
            m.defaultButton = 3;
            m.systemModal = true;
            // With buttons of one's own the result is the place of the button, counted from 1, and
            // not a flag: answering 2 stands for "&Snooze 15m".
            answer = askMessage(m);
        });
        QCOMPARE(d.pendingDialogs().front().defaultChoice, 3);
        d.answer(2);
        QCOMPARE(answer, 2);
    }

    void systemModalBoxComesToTheFrontAndTakesTheKeyboard_data() {
        QTest::addColumn<bool>("systemModal");
        QTest::newRow("system modal") << true;
        QTest::newRow("ordinary") << false;
    }
    void systemModalBoxComesToTheFrontAndTakesTheKeyboard() {
        QFETCH(bool, systemModal);
        TestDriver d;
        d.start([&] { buttonWindow("Working", nullptr); });
        Window& working = d.window("Working");
        // The working window is made the active one first, so that the box has to take the
        // keyboard away from it.
        d.activate(working);
        QCOMPARE(QApplication::activeWindow(), working.widget());
        // Whether the box was raised above the other windows once shown.
        struct Raised : QObject {
            int count = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::ZOrderChange)
                    ++count;
                return false;
            }
        } raised;
        // The hook may already be in use, so it is saved, called from the new one, and put back
        // once the box is open.
        auto before = PendingDialogs::instance().onAdded;
        // Called as the dialog is added, which is early enough to count a raise that follows.
        // Waiting for start() to return would be too late, as the box is up by then.
        PendingDialogs::instance().onAdded = [&](const PendingDialog& p) {
            if (p.widget)
                p.widget->installEventFilter(&raised);
            if (before)
                before(p);
        };
        d.start([&] {
            CustomMessage m;
            m.text = "Alarm due";
            m.systemModal = systemModal;
            askMessage(m);
        });
        // Put back before the test ends, because the replacement refers to locals of this
        // function.
        PendingDialogs::instance().onAdded = before;
        QWidget* box = d.pendingDialogs().front().widget;
        QCOMPARE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint), systemModal);
        if (systemModal) {
            QVERIFY(raised.count > 0);
            // The window system may report the new active window a little later, so the check is
            // repeated for a while before it fails.
            QTRY_COMPARE(QApplication::activeWindow(), box);
        }
        box->removeEventFilter(&raised);
        d.answer(1);
        d.press(working, "?Quit");
        QVERIFY(d.allEnded());
    }

    void closingABoxWithoutAButtonAnswersCancelWhenThereIsOne() {
        TestDriver d;
        int answer = 0;
        d.start([&] {
            answer = message("Save?", "Save Record", MessageIcon::Question,
                             ButtonYes | ButtonNo | ButtonCancel, ButtonCancel);
        });
        // 0 means closed without choosing a button. With a Cancel button among the flags that
        // counts as Cancel; a box made by askMessage() gives 0 instead, as
        // closeDownEndsAnUnansweredDialog() shows.
        d.answer(0);
        QCOMPARE(answer, int(ButtonCancel));
    }

    void popupMenuChosenAndDismissed_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("expected");
        QTest::newRow("first") << 1 << 1;
        // Separators take no number: in "Insert|Change|-|~Delete|Print" Delete is the fourth part
        // but answers 3, and Print would answer 4.
        QTest::newRow("after the separator") << 3 << 3;
        QTest::newRow("dismissed") << 0 << 0;
    }
    void popupMenuChosenAndDismissed() {
        QFETCH(int, answer);
        QFETCH(int, expected);
        TestDriver d;
        // Not 0, because 0 is the answer of a dismissed menu.
        int chosen = -1;
        d.start([&] { chosen = popupMenu("Insert|Change|-|~Delete|Print"); });
        QCOMPARE(d.pendingDialogs().size(), std::size_t(1));
        const PendingDialog p = d.pendingDialogs().front();
        QCOMPARE(p.kind, PendingDialog::Popup);
        // The separator is missing from the choices, and the "~" is taken out of "~Delete".
        QCOMPARE(p.choices, (QStringList{"Insert", "Change", "Delete", "Print"}));
        d.answer(answer);
        QCOMPARE(chosen, expected);
    }

    void realPopupMenuDismissedByEscapeAnswersZero() {
        TestDriver d;
        int chosen = -1;
        d.start([&] { chosen = popupMenu("One|Two", QPoint(10, 10)); });
        QWidget* menu = d.pendingDialogs().front().widget;
        QVERIFY(menu);
        // The key goes to the menu widget itself and not through the driver's answer(), so the
        // menu's own way of closing is tested.
        QTest::keyClick(menu, Qt::Key_Escape);
        // The key was sent past the driver, so the waiting thread has to be given its turn before
        // the answer can be read.
        d.runUntilIdle();
        QCOMPARE(chosen, 0);
    }

    void fileSaveDialogAnsweredFromTheScript() {
        TestDriver d;
        const QString before = QDir::currentPath();
        d.scriptFile(before + "/tasks.csv");
        QString chosen;
        d.start([&] {
            chosen = askSaveFile("Export File", "Export Files|*.CSV|All Files|*.*", "x.csv");
        });
        QCOMPARE(chosen, before + "/tasks.csv");
        // Choosing a file must leave the current folder as it was.
        QCOMPARE(QDir::currentPath(), before);
        // shown() also keeps dialogs that were answered from the script and never had to wait.
        const PendingDialog& shown = d.shown().back();
        QCOMPARE(shown.caption, QString("Export File"));
        QCOMPARE(shown.text, QString("Export Files|*.CSV|All Files|*.*"));
    }

    void fileSaveAsksBeforeReplacing_data() {
        QTest::addColumn<int>("replace");
        QTest::addColumn<bool>("expectSecondDialog");
        QTest::newRow("yes replaces") << int(1) << false;
        QTest::newRow("no asks again") << int(2) << true;
    }
    void fileSaveAsksBeforeReplacing() {
        QFETCH(int, replace);
        QFETCH(bool, expectSecondDialog);
        TestDriver d;
        // The file must exist, or the question about replacing it would not come up.
        QFile f("old.csv");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        d.scriptFile(QDir::current().absoluteFilePath("old.csv"));
        // Two scripts are needed, one for each dialog: the file name answers the save dialog, and
        // the choice answers the message that follows, 1 for yes and 2 for no.
        d.scriptChoice(replace);
        // Not empty, because an empty name is the answer of a cancelled dialog.
        QString chosen = "unset";
        d.start([&] { chosen = askSaveFile("Export File", "Export Files|*.CSV", ""); });
        const auto messages = d.shownMessages();
        QCOMPARE(messages.size(), std::size_t(1));
        QVERIFY(messages.front().text.contains("old.csv already exists"));
        if (expectSecondDialog) {
            // After "no" the save dialog opens a second time. The scripted name is used up, so the
            // thread waits and chosen is untouched.
            QCOMPARE(chosen, QString("unset"));
            // An empty name cancels the second dialog, and askSaveFile() then returns an empty
            // string.
            QVERIFY(d.answerFile(""));
            QCOMPARE(chosen, QString());
        } else {
            QCOMPARE(chosen, QDir::current().absoluteFilePath("old.csv"));
        }
    }

    void fileSaveAddsTheFiltersExtension() {
        TestDriver d;
        // The name has neither a folder nor an extension. The answer gets both: the current
        // folder, and ".CSV" in the case in which the filter writes it.
        d.scriptFile("report");
        QString chosen;
        d.start([&] { chosen = askSaveFile("Export File", "Export Files|*.CSV", ""); });
        QCOMPARE(chosen, QDir::current().absoluteFilePath("report.CSV"));
    }

    void filterMatchesAnyCase() {
        // Each letter becomes a pair such as [cC], so that "x.csv" and "X.CSV" both match. "*.*"
        // becomes "*", since as a Qt pattern it would leave out names without a dot.
        QCOMPARE(qtFilterOf("Export Files|*.CSV|All Files|*.*"),
                 QString("Export Files (*.[cC][sS][vV]);;All Files (*)"));
    }

    void printerSetupAnswered() {
        TestDriver d;
        bool ok = false;
        d.scriptPrinter(true);
        d.start([&] { ok = dialogs().printerSetup(); });
        QVERIFY(ok);
        QCOMPARE(d.shown().back().kind, PendingDialog::PrinterSetup);
    }

    void stopBoxIgnoredGoesOn() {
        TestDriver d;
        bool after = false;
        d.scriptChoice(2); // "&Ignore"; "&Abort" would end the program
        d.start([&] {
            // Returns only after "&Ignore", so the flag set on the next line shows that the thread
            // went on.
            messages().stop("Firstfield = 1");
            after = true;
        });
        QVERIFY(after);
        QCOMPARE(d.lastMessage().choices, (QStringList{"&Abort", "&Ignore"}));
        QCOMPARE(d.lastMessage().text, QString("Firstfield = 1"));
    }

    void closeDownEndsAnUnansweredDialog_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("message box") << int(PendingDialog::Message) << "0";
        // -1 is not a dialog kind; it leads to the default branch below, which asks with the
        // standard flags.
        QTest::newRow("standard box: cancel") << -1 << QString::number(ButtonCancel);
        QTest::newRow("popup") << int(PendingDialog::Popup) << "0";
        QTest::newRow("file save") << int(PendingDialog::FileSave) << "";
        QTest::newRow("printer") << int(PendingDialog::PrinterSetup) << "false";
        QTest::newRow("font") << int(PendingDialog::Font) << "none";
    }
    void closeDownEndsAnUnansweredDialog() {
        // The frame's exit closes every other thread down; one waiting on a box must not hold
        // it up: the box goes, answered as if cancelled, and the thread ends.
        QFETCH(int, kind);
        QFETCH(QString, expected);
        TestDriver d;
        // Differs from the expected result of each row, including the empty file name.
        QString result = "unset";
        const ThreadId asker = d.start([&] {
            switch (kind) {
            case PendingDialog::Message:
                result = QString::number(askMessage({.text = "Snooze?",
                                                     .caption = "Alarm",
                                                     .buttons = {"&Yes", "&No"},
                                                     .defaultButton = 1}));
                break;
            case PendingDialog::Popup:
                result = QString::number(popupMenu("One|Two"));
                break;
            case PendingDialog::FileSave:
                result = askSaveFile("Export", "CSV|*.csv", "out.csv");
                break;
            case PendingDialog::PrinterSetup:
                result = dialogs().printerSetup() ? "true" : "false";
                break;
            case PendingDialog::Font:
                result = dialogs().chooseFont(FontDesc{"Arial", 9}) ? "font" : "none";
                break;
            default:
                // The default button here is Yes, so the expected Cancel can only come from the
                // box being closed and not from its default.
                result = QString::number(message("Save?", "Save Record", MessageIcon::Question,
                                                 ButtonYes | ButtonNo | ButtonCancel, ButtonYes));
                break;
            }
        });
        QCOMPARE(d.pendingDialogs().size(), std::size_t(1));
        // A QPointer turns null by itself when the widget is deleted, so it can be tested safely
        // after the dialog has gone.
        QPointer<QWidget> widget = d.pendingDialogs().front().widget;
        QVERIFY(widget);
        bool closed = false;
        // Called from a thread of its own, because closeDown() waits for the asker to end and both
        // have to take turns for that.
        d.start([&] { closed = Scheduler::instance().closeDown(asker); });
        QVERIFY(d.allEnded());
        QVERIFY(closed);
        QCOMPARE(result, expected);
        QVERIFY(d.pendingDialogs().empty());
        // At this point the box may be merely hidden, with its deletion still to come.
        QVERIFY(!widget || !widget->isVisible());
        // A widget given to deleteLater() is destroyed only when this event is handled. It is
        // forced here, so that the next line can check that the widget is really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!widget);
    }

    void aQuestionAskedWhileClosingDownWaitsForItsAnswer() {
        // A window asking "save?" on its way out is answered by the user, not by the close.
        TestDriver d;
        int answer = -1;
        const ThreadId t = d.start([&] {
            buttonWindow("Closing", nullptr);
            answer = askMessage({.text = "Save?", .caption = "Save", .buttons = {"&Yes", "&No"}});
        });
        // buttonWindow() reads this event and returns, so the close-down is already used up when
        // askMessage() opens its box. The new box therefore stays open until the test answers it,
        // where a box already waiting would have been cancelled.
        d.post(t, EventCloseDown);
        QCOMPARE(d.pendingDialogs().size(), std::size_t(1));
        // The thread is held by the question, not ended by the close.
        QCOMPARE(answer, -1);
        d.answer(2);
        QCOMPARE(answer, 2);
        QVERIFY(d.allEnded());
    }

    void fontChoiceAnswered() {
        TestDriver d;
        std::optional<FontDesc> f;
        // An empty f could also mean that the dialog is still open. This flag shows that
        // chooseFont() has returned.
        bool done = false;
        d.start([&] {
            f = dialogs().chooseFont(FontDesc{"Arial", 9});
            done = true;
        });
        QCOMPARE(d.pendingDialogs().front().kind, PendingDialog::Font);
        d.answer(0); // not a font: cancelled
        QVERIFY(done);
        QVERIFY(!f);
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
