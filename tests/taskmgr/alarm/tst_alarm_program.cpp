// The alarm window inside the whole program: started by the frame, asking over the frame's
// Exit and the session's end without holding either up, and the options window from the frame's
// menu reaching the alarm window at its next tick.
#include "common/data/DataLayer.h"
#include "platform/profile/ProfileFile.h"
#include "platform/testkit/TestDriver.h"
#include "platform/threads/Scheduler.h"
#include "platform/ui/Desktop.h"
#include "taskmgr/AlarmStatus.h"
#include "taskmgr/ProgramMain.h"
#include "taskmgr/Settings.h"

#include <QtTest>

using namespace dlv;

namespace {

void resetGlobals() {
    AlarmNameFilter = QString();
    AlarmHideShow = QString();
    UpdateDefaultName = QString();
    UpdateDefaultDept = QString();
    AlarmSnoozeState = QString();
    SavedSnoozeTime = 0;
    SavedSnoozeDate = 0;
    SavedAlarmWindowState = QString();
    AlarmMinimizeOnOpen = 0;
}

bool questionOpen(TestDriver& d) {
    for (const PendingDialog& p : d.pendingDialogs())
        if (p.caption == QLatin1String("Dolvan Alarms"))
            return true;
    return false;
}

} // namespace

class TestAlarmProgram : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDriver> d;

    // The program with one task whose alarm is due, the scope all staff.
    void startWithDueAlarm() {
        putProfileString("DLV22.INI", "ConfigOptions", "NameFilter", "All Staff");
        d->startMain([] { ProgramMain(); });
        QVERIFY(d->frame());
        bool done = false;
        d->start([&] {
            todoRelation->open();
            todoHandler->useFile();
            todoHandler->primeRecord();
            todoRecord().Task = QStringLiteral("Call back");
            todoRecord().Status = QStringLiteral("Pending");
            todoRecord().ActiveAlarm = QStringLiteral("Yes");
            todoRecord().AlarmDate = today() - 1;
            QCOMPARE(todoFile().add(), 0);
            todoRelation->close();
            done = true;
        });
        QVERIFY(d->runUntil([&] { return done; }));
        QVERIFY(d->findWindow("AlarmStatus"));
    }

private slots:
    void init() {
        resetGlobals();
        d = std::make_unique<TestDriver>();
    }
    void cleanup() {
        if (!d->allEnded() && d->frame())
            d->press(*d->frame(), "?EXIT");
        while (d->hasPendingDialog())
            d->answer(0);
        d->runUntilIdle();
        QVERIFY(d->allEnded());
        d.reset();
        resetGlobals();
    }

    void exitWhileTheQuestionWaits() {
        startWithDueAlarm();
        d->advance(1000);
        QVERIFY(questionOpen(*d));
        d->press(*d->frame(), "?EXIT");
        QVERIFY(d->allEnded());
        QVERIFY(!d->hasPendingDialog());
        for (const PendingDialog& p : d->shown())
            QVERIFY(p.caption != QLatin1String("Alarms Window"));
    }

    void sessionEndWhileTheQuestionWaits() {
        startWithDueAlarm();
        d->advance(1000);
        QVERIFY(questionOpen(*d));
        session().notify(SessionService::QueryEndSession);
        session().notify(SessionService::EndSession, 1);
        d->runUntilIdle();
        QVERIFY(d->allEnded());
        QVERIFY(!d->hasPendingDialog());
    }

    // From the frame's menu the options window runs on a thread of its own; the alarm window
    // keeps ticking meanwhile and applies the saved scope at its next tick.
    void optionsFromTheMenu() {
        startWithDueAlarm();
        d->advance(1000);
        d->answer(2);
        d->press(*d->frame(), "?ALARMSOPTIONS");
        Window& o = d->window("ConfigOptions");
        Window& alarm = d->window("AlarmStatus");
        QVERIFY(o.thread() != alarm.thread());
        d->press(o, "?Button4:2");
        d->press(o, "?Close");
        QCOMPARE(alarm.caption(), QString("Alarms for All Staff"));
        d->advance(1000);
        QCOMPARE(alarm.caption(), QString("Alarms Disabled!"));
        QCOMPARE(getProfileString("DLV22.INI", "ConfigOptions", "NameFilter"),
                 QString("Alarms Off"));
    }
};

QTEST_MAIN(TestAlarmProgram)
#include "tst_alarm_program.moc"
