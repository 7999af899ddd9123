// The alarm window procedure.
#include "taskmgr/AlarmStatus.h"

#include "common/data/DataLayer.h"
#include "common/ListTipItem.h"
#include "platform/classlib/Resizer.h"
#include "platform/expr/SymbolTable.h"
#include "platform/profile/ProfileFile.h"
#include "platform/threads/Scheduler.h"
#include "platform/ui/Ctl.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Window.h"
#include "taskmgr/AlarmClock.h"
#include "taskmgr/AlarmMessage.h"
#include "taskmgr/ConfigOptions.h"
#include "taskmgr/Settings.h"
#include "taskmgr/TaskBrowseSteps.h"
#include "taskmgr/Updatetodo.h"

using namespace dlv;

// Zero bytes read as blank text: blank until an alarm window first sets them.
FixedText<5> AlarmSnoozeState{};
// userClose stores these before it starts a successor, and the successor's openWindow takes them
// over. Both 0 (nothing saved yet) and 1 (no snooze waiting) fail its test for greater than 1, so
// the new window then keeps its own starting time.
ClockTime SavedSnoozeTime = 0;
DayNumber SavedSnoozeDate = 0;
// Blank until a user first closes an alarm window. While it is blank, openWindow goes by the
// AlarmHideShow setting instead.
FixedText<10> SavedAlarmWindowState{};
std::int16_t AlarmMinimizeOnOpen = 0;

namespace {

constexpr std::size_t ThreadStack = 25000;

// A task's alarm is due when it is pending or recurring, its alarm is on, and its alarm date lies
// before today, or is today with no time or a time that has come.
const char* const DueAlarm =
    "((tod:status = 'Pending' or Tod:Status = 'Recurring') and tod:ActiveAlarm = 'Yes') and "
    "(tod:AlarmDate < Today() or (tod:AlarmDate =< Today() and tod:AlarmTime =< Clock() ))";

} // namespace

// The four columns must stay in the same order as the addField calls in init: task, alarm date,
// alarm time, priority. The string is built once, so the returned reference stays valid.
const QString& AlarmStatus::designFormat() {
    static const QString f =
        QStringLiteral("167L(2)|M~Description~@s75@50L(2)|M~Alarm Date~@D17B@42L(2)|M~Alarm "
                       "Time~@T3B@53R(2)|M~Priority~C(0)@s12@");
    return f;
}

// Only describes the window. init binds the two entries to their variables and opens it, and the
// names given here are looked up again by the help list, the resizer and the event methods, so a
// renamed control must be changed there too.
WindowDesc AlarmStatus::alarmWindow() {
    WindowDesc w;
    w.caption = QStringLiteral("Alarms!");
    w.at = {10, 200, 359, 84};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.icon = QStringLiteral("Clock03.ico");
    w.msg = QStringLiteral("Task Alarms - Please cancel or reset times");
    w.help = QStringLiteral("BrowseActive");
    w.kind = WindowKind::MdiChild;
    // Hidden at first, so nothing appears until openWindow has counted the due alarms and decided
    // between show and hide.
    w.attrs = WinResizable | WinHidden;
    // The timer event is what runs tick. Without it the list would not be recounted by the clock
    // and the alarm question would not be asked.
    w.timer = 1000;

    w.add(Ctl::list("?Browse:1", {4, 4, 351, 60}, designFormat())
              .attrs(AttrPaged | AttrVScroll)
              .colors(-1, 0x808080)
              .selectedColors(0x80FFFF, 0xFF0000)
              .tip("List of Task Alarms that have Sounded")
              .msg("Reset or Cancel Alarms for Any Displayed Tasks")); // 1
    w.add(Ctl::iconButton("?Button4", {4, 66, 16, 16}, "AlarmAll.ico")
              .tip("Open Alarm Configuration Options")); // 2
    // Hidden, yet still in use: init names it as the list's change control, and takeAccepted
    // handles its event.
    w.add(Ctl::button("?Change:2", {300, 68, 45, 14}, "Change")
              .hidden()
              .defaultButton()
              .tip("Edit or View The Selected Task")); // 3
    w.add(Ctl::entry("?VarCountAlarms", {24, 69, 44, 11}, "@n-14")
              .readOnly()
              .center()
              .bold()
              .colors(0x00FFFF, 0xFF0000)
              .tip("Total Number of Alarms That Have Sounded")
              .msg("Total Alarms Past")); // 4
    // The prompt and the time entry after it belong together. Both start hidden, and showSnooze
    // switches them as a pair.
    w.add(Ctl::prompt("?PROMPT1", {80, 70, 48, 10}, "Snooze Until: ")
              .attrs(AttrTransparent | AttrHidden)); // 5
    w.add(Ctl::entry("?VarSnooze10:2", {130, 70, 50, 10}, "@T3-B")
              .readOnly()
              .attrs(AttrTransparent | AttrHidden)); // 6
    return w;
}

// The order of the buttons is a contract: askAlarmMessage returns the 1-based position,
// askQuestion treats 1 as OK, and snoozeAnswer turns the number into a time. Moving a button
// without changing those would give the user a different snooze from the one on its label.
CustomMessage AlarmStatus::alarmQuestion() {
    CustomMessage m;
    m.text = QStringLiteral("         You have task Alarms to review...|  |         Choose OK to "
                            "reset or cancel the alarms, or select a Snooze time...");
    m.caption = QStringLiteral("Dolvan Alarms");
    m.icon = QStringLiteral("Clock03.ico");
    m.buttons = {QStringLiteral("&OK"), QStringLiteral("&Snooze 15m"),
                 QStringLiteral("S&nooze 30m"), QStringLiteral("Sn&ooze 1hr"),
                 QStringLiteral("Snoo&ze 4hrs")};
    // Buttons count from 1, so 3 is the 30 minute snooze.
    m.defaultButton = 3;
    m.systemModal = true;
    return m;
}

// userClose reads 1 as OK and 2 as Minimize, so the order of these buttons must not change on its
// own.
CustomMessage AlarmStatus::closeMessage() {
    CustomMessage m;
    m.text = QStringLiteral(
        "         The Alarms window can not be closed.|  |         However, it can be minimized "
        "using the minimize button|         here, as well as on the titlebar of the Alarms "
        "window.");
    m.caption = QStringLiteral("Alarms Window");
    m.icon = QStringLiteral("Info.ico");
    m.buttons = {QStringLiteral("&OK"), QStringLiteral("&Minimize")};
    m.defaultButton = 1;
    return m;
}

AlarmStatus::AlarmStatus() : WindowProcedure(QStringLiteral("AlarmStatus")) {
    keepPosition = true;
    // Changes made in other windows show when the user comes back to this one.
    resetOnGainFocus = true;
}

AlarmStatus::~AlarmStatus() = default;

// The steps depend on each other: the files are opened before the window, so a failure ends the
// procedure with no window up, and the list, resizer and help are set up after open because they
// work on its controls.
Reply AlarmStatus::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    setFirstField(QStringLiteral("?Browse:1"));
    globalRequest() = RequestNone;
    globalResponse() = ResponseNone;
    if (!tables_.open(WindowTables::StaffFile))
        return Reply::Break;
    WindowDesc desc = alarmWindow();
    desc.bindControl(QStringLiteral("?VarCountAlarms"), bind(VarCountAlarms));
    desc.bindControl(QStringLiteral("?VarSnooze10:2"), bind(VarSnooze10));
    open(desc);
    help_ = std::make_unique<WindowHelp>(*this,
                                         std::vector<HelpControl>{{"?Browse:1", "LIST"},
                                                                  {"?Button4", "BUTTON"},
                                                                  {"?Change:2", "BUTTON"},
                                                                  {"?VarCountAlarms", "ENTRY"},
                                                                  {"?VarSnooze10:2", "ENTRY"}},
                                         QStringLiteral("1||"), 1);
    help_->prepare();

    list_.init(*this, QStringLiteral("?Browse:1"), todoFile(), todoRelation, todoHandler);
    // The scope reaches the filter as a variable, never as text of the expression.
    list_.view().symbols().bindText(QStringLiteral("AlarmNameFilter"), &AlarmNameFilter);
    // Orders are numbered from 1 as they are added: 1 lists no due alarms, 2 those of one person,
    // 3 those of everyone. chooseOrder returns such a number from alarmScope, so the sequence of
    // these calls must not change.
    BrowseOrder off;
    off.key = QStringLiteral("TOD:KEYALARM");
    // A due alarm has 'Yes' in this field, so this filler text keeps due alarms out of the list.
    // The count is then 0, and with it the question and the snooze display stay away.
    off.filter = QStringLiteral("(Tod:ActiveAlarm = 'xxxxxxxZZZZZxxxxxxxZZZZ')");
    off.locator = LocatorKind::Step;
    off.locatorField = QStringLiteral("TOD:ActiveAlarm");
    off.thumb = ThumbSteps::Numeric;
    list_.addSortOrder(off);
    // Copies the key, locator and thumb settings, so only the filter differs from the order above.
    BrowseOrder one = off;
    one.filter = QStringLiteral("(Tod:Assigned = AlarmNameFilter and (") +
                 QString::fromLatin1(DueAlarm) + QStringLiteral("))");
    list_.addSortOrder(one);
    BrowseOrder all;
    all.key = QStringLiteral("TOD:KEYTASK");
    all.filter = QStringLiteral("(") + QString::fromLatin1(DueAlarm) + QStringLiteral(")");
    all.locator = LocatorKind::Incremental;
    all.locatorField = QStringLiteral("TOD:Task");
    list_.addSortOrder(all);
    for (const char* f : {"TOD:Task", "TOD:AlarmDate", "TOD:AlarmTime", "TOD:Priority"})
        list_.addField(QString::fromLatin1(f));
    // Reads the scope each time the list asks for its order, so a changed AlarmNameFilter takes
    // effect at the next reset without rebuilding the orders.
    list_.chooseOrder = [] { return alarmScope(AlarmNameFilter.str()).order; };
    // Keeps VarCountAlarms in step with the list. openWindow and tick base their decisions on that
    // count, so they must reset the list before they test it.
    list_.resetFromView = [this] {
        return countListed(*this, list_, VarCountAlarms, "?VarCountAlarms");
    };

    auto r = std::make_unique<Resizer>(window(), ResizeStrategy::Spread);
    r->setRule(window().number("?VarCountAlarms"),
               Resizer::FixLeft | Resizer::FixBottom | Resizer::LockWidth);
    setResizer(std::move(r));

    // The number 1 ties the two calls together: the procedure is registered under it here, and the
    // list is told to use it in the next line.
    setUpdateProcedure(1, [] { UpdatetodoProc(); });
    list_.setUpdateProcedure(1);
    list_.setControls(QString(), QStringLiteral("?Change:2"), QString());
    list_.setToolbarTarget(true);
    addListTipItem(list_, help_, QStringLiteral("?Browse:1"));
    return Reply::GoOn;
}

// help_ is still null when init gave up early, for example because the files did not open. The
// files are closed last, after the base class has shut the window down.
Reply AlarmStatus::kill() {
    if (help_)
        help_->release();
    WindowProcedure::kill();
    tables_.close();
    return Reply::GoOn;
}

// Needs the open window. The reset is forced because alarms come due by the passing of time alone,
// without a change to the files, and callers rely on a fresh VarCountAlarms afterwards.
void AlarmStatus::applyScope() {
    const AlarmScope s = alarmScope(AlarmNameFilter.str());
    window().setCaption(s.caption);
    window().control("?Button4").setIcon(s.icon);
    reset(true); // chooses the order, reads the list again and recounts
}

// Changes the display only. AlarmSnoozeState and VarSnooze10 are left to the caller.
void AlarmStatus::showSnooze(bool on) {
    for (const char* use : {"?PROMPT1", "?VarSnooze10:2"}) {
        Control& c = window().control(QString::fromLatin1(use));
        on ? c.show() : c.hide();
    }
}

// The order matters: start values first, then the settings, then applyScope for the count, then
// the snooze of a predecessor, and last the choice between show and hide, which needs the count.
void AlarmStatus::openWindow() {
    window().select(list_.listControl());
    VarSnoozeDate = today();
    VarSnooze10 = 1; // the first hundredth of the day: due alarms are asked about at once
    const QString ini = QString::fromLatin1(SettingsFileName);
    const QString section = QString::fromLatin1(ConfigSection);
    // The profile is read only while the value is blank, so a scope already set in this run of the
    // program is not overwritten.
    if (AlarmNameFilter.isBlank())
        AlarmNameFilter = getProfileString(ini, section, QStringLiteral("NameFilter"));
    if (AlarmHideShow.isBlank())
        AlarmHideShow = getProfileString(ini, section, QStringLiteral("AlarmHideShow"));
    applyScope();
    window().display();
    // A predecessor's pending snooze.
    if (SavedSnoozeTime > 1)
        VarSnooze10 = SavedSnoozeTime;
    // Only a date still ahead is taken over, as when a snooze runs past midnight. A saved date of
    // today equals what was set above, and an older one gives way to today.
    if (SavedSnoozeDate > today())
        VarSnoozeDate = SavedSnoozeDate;
    showSnooze(AlarmSnoozeState.str() == QLatin1String("on") && VarCountAlarms != 0);
    if (AlarmMinimizeOnOpen == 1)
        window().minimize();
    // The state handed over by a closed window outranks the setting. Even then "Hide" holds only
    // with nothing due: with a count of 0 the window stays hidden, with a count of 2 it is shown.
    const QString deciding =
        SavedAlarmWindowState.isBlank() ? AlarmHideShow.str() : SavedAlarmWindowState.str();
    if (deciding == QLatin1String("Hide") && VarCountAlarms == 0) {
        window().hide();
        AlarmWindowState = QStringLiteral("Hide");
    } else {
        window().show();
        AlarmWindowState = QStringLiteral("Show");
    }
    window().display();
}

// Recounts first, because each decision below uses VarCountAlarms. When the question is asked the
// method ends there, so the upkeep of the snooze further down does not touch the answer just
// taken.
void AlarmStatus::tick() {
    applyScope();
    window().setCursor(CursorKind::Arrow);
    window().display();
    // Here the setting alone decides, not the handed-over state. Hiding may be repeated at each
    // tick, but show is called only on a change of state, so a window already up is left as the
    // user arranged it.
    if (AlarmHideShow.str() == QLatin1String("Hide") && VarCountAlarms == 0) {
        window().hide();
        AlarmWindowState = QStringLiteral("Hide");
    } else if (AlarmWindowState.str() != QLatin1String("Show")) {
        window().show();
        AlarmWindowState = QStringLiteral("Show");
    }
    const ClockTime now = clockNow();
    const DayNumber day = today();
    if (alarmQuestionDue(VarCountAlarms, now, day, VarSnooze10, VarSnoozeDate)) {
        askQuestion();
        window().display();
        return;
    }
    // With nothing due, or no snooze on, the time goes back to 1, so the next alarm to come due is
    // asked about without waiting for an old snooze.
    if (AlarmSnoozeState.str() == QLatin1String("off") || VarCountAlarms == 0) {
        showSnooze(false);
        AlarmSnoozeState = QStringLiteral("off");
        VarSnooze10 = 1;
    } else {
        showSnooze(true);
    }
    // No fresh answer reaches further ahead than LongestSnooze, but a clock that was put back can
    // leave such a time behind. It is dropped, or the alarms would stay silent for too long.
    if (VarSnooze10 > now + LongestSnooze) {
        VarSnooze10 = 1;
        showSnooze(false);
    }
    // Tomorrow is allowed, since a snooze can cross midnight. With day 80000, a date of 80001
    // stays and 80002 becomes 80000.
    if (VarSnoozeDate > day + 1)
        VarSnoozeDate = day;
    window().display();
}

// Waits inside askAlarmMessage until the user answers or this thread is closed down, so the rest
// of tick stands still meanwhile.
void AlarmStatus::askQuestion() {
    beep();
    const int answer = askAlarmMessage(alarmQuestion());
    // The time of day when the answer is taken.
    const std::optional<SnoozeUntil> next = snoozeAnswer(answer, clockNow(), today());
    if (!next)
        return; // the box was closed without a button: asked again at the next tick
    VarSnooze10 = next->time;
    VarSnoozeDate = next->date;
    // Set for OK as well as for the snooze buttons. If it stayed "off", the next tick would put
    // VarSnooze10 back to 1 and lose the time just stored.
    AlarmSnoozeState = QStringLiteral("on");
    // OK means the user wants to see the alarms: minimising and then restoring ends in the
    // restored state from either starting point, with the list selected.
    if (answer == 1) {
        showSnooze(false);
        if (!window().minimized())
            window().minimize();
        window().restore();
        window().select(list_.listControl());
    } else {
        showSnooze(true);
    }
    window().display();
}

// A user's close replaces the window rather than ending the alarm clock: it saves the snooze,
// asks, starts a new alarm window on another thread and only then lets this one close.
Reply AlarmStatus::userClose() {
    // Must be stored before start, because the successor reads these values in its own openWindow
    // on another thread.
    SavedSnoozeTime = VarSnooze10;
    SavedSnoozeDate = VarSnoozeDate;
    SavedAlarmWindowState = AlarmWindowState.str();
    const int answer = askAlarmMessage(closeMessage());
    // An answer of 0, from a box closed without a button, leaves the earlier choice in place.
    if (answer == 1)
        AlarmMinimizeOnOpen = 0;
    else if (answer == 2)
        AlarmMinimizeOnOpen = 1;
    // The frame closed down while the message was up: no successor.
    if (scheduler().closingDown(thread()))
        return WindowProcedure::takeWindowEvent();
    // Without a successor the program would lose its alarm clock: this window stays instead.
    if (WindowProcedure::start([] { AlarmStatusProc(); }, ThreadStack) == 0)
        return Reply::Cycle;
    return WindowProcedure::takeWindowEvent();
}

// The timer event ends here and does not reach the base class. userClose calls the base class
// itself, or returns Cycle to keep the window open. The other events go on to the base class after
// their own step.
Reply AlarmStatus::takeWindowEvent() {
    switch (event().code) {
    case EventOpenWindow:
        openWindow();
        break;
    case EventTimer:
        tick();
        return Reply::GoOn;
    case EventGainFocus:
        window().select(list_.listControl());
        window().display();
        break; // the class library's handling resets with force
    case EventCloseWindow:
        return userClose();
    default:
        break;
    }
    return WindowProcedure::takeWindowEvent();
}

Reply AlarmStatus::takeAccepted() {
    const int f = field();
    // Options may change the scope, so the list is reset at once. The caption and the button's
    // icon follow at the next tick, when applyScope runs.
    if (f == window().number("?Button4")) {
        window().update();
        ConfigOptionsProc();
        reset(false);
    } else if (f == window().number("?Change:2")) {
        window().update(); // the list's change action follows
    }
    return WindowProcedure::takeAccepted();
}

// Runs one window from opening to closing, both at first start and as the successor from
// userClose. The object ends with the window, so only the shared variables carry anything over.
void AlarmStatusProc() {
    AlarmStatus p;
    p.run();
}
