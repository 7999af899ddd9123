// The upgraders' progress window and message boxes as the runtime shows them.
#include "platform/testkit/TestDriver.h"
#include "platform/ui/Window.h"
#include "tests/upgrade/UpgradeData.h"
#include "tests/upgrade/UpgradeDoubles.h"
#include "upgrade/Convert15Main.h"
#include "upgrade/Convert22Main.h"
#include "upgrade/ConvertProgressWindow.h"
#include "upgrade/ProcessRunner.h"
#include "upgrade/UpgradeMessages.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QThread>
#include <QtTest>

using namespace dlv;
using namespace upgradetest;

namespace {
// What a string control shows on screen.
QString shown(Window& w, const QString& use) {
    // The cast gives null when the control's widget is not a QLabel, and the marker text then
    // fails the caller's comparison instead of crashing the test. Trimming lets callers compare
    // bare digits, whatever blanks the picture puts around the number.
    auto* label = qobject_cast<QLabel*>(w.control(use).widget());
    return label ? label->text().trimmed() : QStringLiteral("<no label>");
}
} // namespace

// Runs the upgraders' main bodies inside the test process under a TestDriver, which advances the
// logical threads and answers their dialogs. Each upgrader test writes its task file first, starts
// the body, runs until idle and then inspects what is on screen. The last test exercises
// ProcessRunner alone.
class TestWindow : public QObject {
    Q_OBJECT

private slots:
    // The window stays up with the last count while the success message waits for OK; the
    // message carries the program's icon and one OK button.
    void progressWindowAndSuccessMessage() {
        TestDriver d;
        setMessages(std::make_shared<UpgradeMessages>());
        QCOMPARE(writeTaskFile(Version::V20, v20Tasks()), 0);
        // Stays -1 until run() returns, which is how the test later tells that the body is still
        // held up by its message.
        int exit = -1;
        d.startMain([&] {
            ConvertProgressWindow progress;
            Convert22Main body(progress);
            exit = body.run();
        });
        // Returns once the body can go no further without an answer, so the conversion is over and
        // its message is pending.
        d.runUntilIdle();
        QVERIFY(d.hasPendingDialog());
        Window& w = d.window(QStringLiteral("PROGRESS"));
        QCOMPARE(w.caption(), QStringLiteral("Converting v2.2 Task Data"));
        QCOMPARE(w.designSize(), QSize(107, 33));
        QCOMPARE(w.desc().font.face, QStringLiteral("MS Sans Serif"));
        QCOMPARE(w.desc().font.size, 8);
        QCOMPARE(d.text(w, QStringLiteral("?String1")), QStringLiteral("Converting Task #:"));
        QCOMPARE(w.control(QStringLiteral("?COUNT")).picture(), QStringLiteral("n8"));
        QCOMPARE(shown(w, QStringLiteral("?COUNT")), QStringLiteral("3"));

        const PendingDialog m = d.pendingDialogs().front();
        QCOMPARE(m.caption, QStringLiteral("Data Conversion for Dolvan v2.2"));
        QCOMPARE(m.text, QStringLiteral(" Data Conversion Successful! | | Your old task list will "
                                        "now work properly| with Dolvan v2.2. "));
        QCOMPARE(m.icon, QStringLiteral("Dolvan.ICO"));
        QCOMPARE(m.choices, QStringList{QStringLiteral("&OK")});
        QCOMPARE(exit, -1); // still waiting for OK

        // Choices are numbered from 1, so this presses the sole OK button and lets the body
        // continue.
        QVERIFY(d.answer(1));
        d.runUntilIdle();
        QCOMPARE(exit, 0);
        QVERIFY(d.allEnded());
        // The progress window is a local of the started body, so it has to be gone once that body
        // has ended.
        QVERIFY(!d.findWindow(QStringLiteral("PROGRESS")));
    }

    // upgrade15's window stays up (and the event loop keeps running) while upgrade22 runs.
    void firstWindowStaysWhileSecondStageRuns() {
        TestDriver d;
        setMessages(std::make_shared<UpgradeMessages>());
        QCOMPARE(writeTaskFile(Version::V15, v15Tasks()), 0);
        QString captionDuringRun;
        QString countDuringRun;
        // Calls the hook at the moment the second stage is launched, then leaves the outcome to
        // the SecondStage double. No real program is started.
        struct Watching : SecondStage {
            std::function<void()> atRun;
            int run(const QString& p, const QStringList& a) override {
                atRun();
                return SecondStage::run(p, a);
            }
        } watching;
        watching.mode = SecondStage::ExitsWith;
        watching.atRun = [&] {
            // If no such window is open, both strings stay empty and the comparisons below fail.
            if (Window* w = Window::findByProcedure(QStringLiteral("PROGRESS"))) {
                captionDuringRun = w->caption();
                countDuringRun = shown(*w, QStringLiteral("?COUNT"));
            }
        };
        int exit = -1;
        d.startMain([&] {
            ConvertProgressWindow progress;
            Convert15Main body(progress, watching, QStringLiteral("upgrade22"));
            exit = body.run();
        });
        d.runUntilIdle();
        // These values were captured inside run(), so they show the window as it was during the
        // second stage, not after it.
        QCOMPARE(captionDuringRun, QStringLiteral("Converting v1.5 Task Data"));
        QCOMPARE(countDuringRun, QStringLiteral("6"));
        QVERIFY(d.answer(1));
        d.runUntilIdle();
        QCOMPARE(exit, 0);
        QVERIFY(d.allEnded());
    }

    // Waiting for the second stage yields to the scheduler: other threads (and the windows'
    // events) go on meanwhile, with no event loop nested inside the wait.
    void secondStageWaitLeavesTheEventLoopRunning() {
        TestDriver d;
        // No outcome of the runner equals -99, so the loop below can use it to mean that the wait
        // is still going on.
        int code = -99;
        QStringList order;
        d.start([&] {
            ProcessRunner runner;
            code = runner.run(QStringLiteral("/bin/sh"),
                              {QStringLiteral("-c"), QStringLiteral("sleep 0.3; exit 5")});
            order << QStringLiteral("program ended");
        });
        // Started second, yet expected first in the list: a wait that blocked the scheduler would
        // put "program ended" ahead of it.
        d.start([&] { order << QStringLiteral("other thread ran"); });
        QElapsedTimer t;
        t.start();
        // The shell sleeps in real time, so the driver is run in short turns with a small pause
        // between them. The 20-second limit turns a wait that never ends into a failed comparison
        // instead of a hung test.
        while (code == -99 && t.elapsed() < 20000) {
            d.runUntil([&] { return code != -99; }, 50);
            QThread::msleep(2);
        }
        QCOMPARE(code, 5);
        QCOMPARE(order, (QStringList{QStringLiteral("other thread ran"),
                                     QStringLiteral("program ended")}));
        d.runUntilIdle();
        QVERIFY(d.allEnded());
    }
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
