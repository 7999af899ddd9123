// The task form procedure.
#include "taskmgr/Updatetodo.h"

#include "common/DataLayer.h"
#include "common/PopupCalendar.h"
#include "platform/classlib/Resizer.h"
#include "platform/ui/Window.h"
#include "taskmgr/TaskCalls.h"
#include "taskmgr/TaskDefaults.h"
#include "taskmgr/TaskFormSteps.h"

using namespace dlv;

namespace {

// The seven controls that work only while the alarm is on.
const char* const kAlarmControls[7] = {"?TOD:ALARMDATE", "?TOD:ALARMDATE:PROMPT",
                                       "?POPCALENDAR:2", "?TOD:ALARMTIME:PROMPT",
                                       "?TOD:ALARMTIME", "?PLUS30MIN",
                                       "?MINUS30MIN"};

ControlDesc ctl(const char* use, ControlKind kind, QRect at, const char* text = "",
                const char* parent = "", unsigned attrs = AttrNone) {
    ControlDesc c;
    c.use = QString::fromLatin1(use);
    c.kind = kind;
    c.at = at;
    c.text = QString::fromUtf8(text);
    c.parent = QString::fromLatin1(parent);
    c.attrs = attrs;
    return c;
}

ControlDesc tip(ControlDesc c, const char* tipText, const char* msg = nullptr) {
    c.tip = QString::fromUtf8(tipText);
    c.msg = QString::fromUtf8(msg ? msg : tipText);
    return c;
}

// A check whose unchecked value is written only over its checked value, so that reading the
// form back leaves a blank (or any other) stored value as it was.
std::shared_ptr<ControlBinding> bindCheck(FixedText<10>& f, const char* on, const char* off) {
    const QString onText = QString::fromLatin1(on), offText = QString::fromLatin1(off);
    return bindFunctions([&f] { return QVariant(f.str()); },
                         [&f, onText, offText](const QVariant& v) {
                             const QString s = v.toString();
                             if (s == onText)
                                 f = onText;
                             else if (f.str() == onText)
                                 f = offText;
                             return true;
                         },
                         true);
}

std::shared_ptr<ControlBinding> bindMemo() {
    // The entry takes what the notes field stores, no more.
    return bindFunctions([] { return QVariant(todoFile().notes(Tod::memo)); },
                         [](const QVariant& v) {
                             todoFile().setNotes(Tod::memo, v.toString());
                             return true;
                         },
                         true, TextLimit{0, todoFile().layout().notes[Tod::memo].maxChars});
}

} // namespace

const QString& Updatetodo::dueDateMessage() {
    static const QString m =
        QStringLiteral("Due Date has been set to a date prior to the Start Date");
    return m;
}

Updatetodo::Updatetodo() : UpdateForm(QStringLiteral("Updatetodo")) {
    keepPosition = true;
    insertCaption = QStringLiteral("Add a Task");
    changeCaption = QStringLiteral("Update Task");
    viewCaption = QStringLiteral("View Record");
}

Updatetodo::~Updatetodo() = default;

WindowDesc Updatetodo::formWindow() {
    TodoRecord& t = todoRecord();
    WindowDesc w;
    w.caption = QStringLiteral("Modify Task");
    w.at = {-1, -1, 345, 185};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.icon = QStringLiteral("Pencil01.ico");
    w.help = QStringLiteral("Updatetodo");
    w.kind = WindowKind::MdiChild;
    w.attrs = WinResizable;

    w.add(ctl("?SHEET1", ControlKind::Sheet, {4, 4, 337, 150}));
    w.add(tip(ctl("?TAB1", ControlKind::Tab, {}, "Task &Data", "?SHEET1"), "Task data sheet"));
    w.add(ctl("?TOD:TASK:PROMPT", ControlKind::Prompt, {10, 24, 50, 10}, "&Task:", "?TAB1"));
    ControlDesc task =
        tip(ctl("?TOD:TASK", ControlKind::Entry, {64, 22, 270, 11}, "", "?TAB1", AttrRequired),
            "Task Description");
    task.picture = QStringLiteral("@s75");
    task.font = {QStringLiteral("Arial"), 9};
    task.bind = bind(t.Task);
    w.add(task);
    w.add(ctl("?TOD:DATEENTERED:PROMPT", ControlKind::Prompt, {10, 40, 50, 10},
              "&Start Date:", "?TAB1"));
    ControlDesc entered = tip(ctl("?TOD:DATEENTERED", ControlKind::Entry, {64, 38, 60, 11}, "",
                                  "?TAB1", AttrRequired | AttrRight),
                              "Start Date (Defaults to Today)", "Start Date");
    entered.picture = QStringLiteral("@D17B");
    entered.bind = bind(t.DateEntered);
    w.add(entered);
    w.add(tip(ctl("?POPCALENDAR:3", ControlKind::Button, {126, 38, 12, 11}, "C", "?TAB1"),
              "Select a new Start Date", "Calendar"));
    w.add(ctl("?TOD:DUEDATE:PROMPT", ControlKind::Prompt, {10, 56, 50, 10}, "&Due Date:", "?TAB1"));
    ControlDesc due =
        tip(ctl("?TOD:DUEDATE", ControlKind::Entry, {64, 54, 60, 11}, "", "?TAB1", AttrRight),
            "Projected Task Completion Date", "Due Date");
    due.picture = QStringLiteral("@D17B");
    due.bind = bind(t.DueDate);
    w.add(due);
    w.add(tip(ctl("?POPCALENDAR", ControlKind::Button, {126, 54, 12, 11}, "C", "?TAB1"),
              "Select Due Date ", "Calendar"));
    ControlDesc callStaff =
        tip(ctl("?CALLLOOKUP", ControlKind::Button, {150, 70, 14, 12}, "", "?TAB1", AttrFlat),
            "Select Staff For Task");
    callStaff.icon = QStringLiteral("Lookup.ico");
    w.add(callStaff);
    w.add(
        ctl("?TOD:ASSIGNED:PROMPT", ControlKind::Prompt, {10, 72, 50, 10}, "&Assigned:", "?TAB1"));
    ControlDesc assigned =
        tip(ctl("?TOD:ASSIGNED", ControlKind::Entry, {64, 70, 84, 11}, "", "?TAB1", AttrReadOnly),
            "Staff Assigned to Task", "Staff Assigned To Task");
    assigned.picture = QStringLiteral("@s35");
    assigned.bind = bind(t.Assigned);
    w.add(assigned);
    w.add(ctl("?TOD:TASKDEPT:PROMPT", ControlKind::Prompt, {10, 88, 54, 10},
              "&Dept/Category:", "?TAB1"));
    ControlDesc callDept =
        tip(ctl("?CALLLOOKUP:2", ControlKind::Button, {150, 86, 14, 12}, "", "?TAB1", AttrFlat),
            "Select Department or Category");
    callDept.icon = QStringLiteral("Lookup.ico");
    w.add(callDept);
    ControlDesc dept =
        tip(ctl("?TOD:TASKDEPT", ControlKind::Entry, {64, 86, 84, 11}, "", "?TAB1", AttrReadOnly),
            "Dept/Category for Task", "Department Requiring Task");
    dept.picture = QStringLiteral("@s35");
    dept.bind = bind(t.TaskDept);
    w.add(dept);
    ControlDesc note =
        ctl("?NOTEACTIVE", ControlKind::Image, {8, 158, 16, 16}, "Clip07.ico", "", AttrHidden);
    w.add(note);
    // Lower right, clear of the buttons.
    w.add(ctl("?ALARMACTIVE:2", ControlKind::Image, {324, 162, 16, 16}, "Clock03.ico", "",
              AttrHidden));
    w.add(ctl("?REGION1:2", ControlKind::Region, {324, 162, 16, 16}));
    w.add(ctl("?REGION1", ControlKind::Region, {8, 158, 16, 16}));
    ControlDesc priority =
        tip(ctl("?TOD:PRIORITY", ControlKind::Option, {176, 40, 70, 50}, "Priority", "?TAB1"), "",
            "Task Priority");
    priority.bind = bind(t.Priority);
    w.add(priority);
    // The radios stand one under another inside their group.
    int y = 52;
    for (const char* p : {"High", "Medium", "Low"}) {
        ControlDesc r = ctl("", ControlKind::Radio, {182, y, 58, 10}, p, "?TOD:PRIORITY");
        y += 12;
        r.use = QStringLiteral("?TOD:PRIORITY:RADIO%1").arg(QString::fromLatin1(p).toUpper());
        r.value = QString::fromLatin1(p);
        w.add(r);
    }
    ControlDesc status =
        tip(ctl("?TOD:STATUS", ControlKind::Option, {252, 40, 80, 62}, "Status", "?TAB1"),
            "Task Status");
    status.bind = bind(t.Status);
    w.add(status);
    const struct {
        const char* text;
        const char* value;
        const char* tipText;
    } statuses[4] = {{"&Pending", "Pending", "Task is active and pending"},
                     {"&Complete", "Complete", "Task is complete"},
                     {"&On Hold", "On Hold", "Task is on-hold and inactive"},
                     {"&Recurring", "Recurring", "Task is active and recurring (no end date)"}};
    y = 52;
    for (const auto& s : statuses) {
        ControlDesc r =
            tip(ctl("", ControlKind::Radio, {258, y, 68, 10}, s.text, "?TOD:STATUS"), s.tipText);
        y += 12;
        r.use = QStringLiteral("?TOD:STATUS:RADIO%1")
                    .arg(QString::fromLatin1(s.value).toUpper().remove(QLatin1Char(' ')));
        r.value = QString::fromLatin1(s.value);
        w.add(r);
    }
    ControlDesc show = tip(ctl("?TOD:SHOWOVERDUE", ControlKind::Check, {176, 108, 120, 10},
                               " &Show in Overdue List", "?TAB1"),
                           "Show in OverDue List");
    show.trueValue = QStringLiteral("Show");
    show.falseValue = QStringLiteral("NoShow");
    show.bind = bindCheck(t.ShowOverDue, "Show", "NoShow");
    w.add(show);
    w.add(ctl("?TOD:DATECOMPLETE:PROMPT", ControlKind::Prompt, {10, 120, 50, 10},
              "Completed On:", "?TAB1", AttrHidden));
    ControlDesc complete = tip(
        ctl("?TOD:DATECOMPLETE", ControlKind::Entry, {64, 118, 60, 11}, "", "?TAB1", AttrHidden),
        "Date Task was Complete");
    complete.picture = QStringLiteral("@D17B");
    complete.bind = bind(t.DateComplete);
    w.add(complete);

    w.add(tip(ctl("?TAB2", ControlKind::Tab, {}, "Task &Notes", "?SHEET1"), "Task notes sheet"));
    w.add(ctl("?TOD:MEMO:PROMPT", ControlKind::Prompt, {10, 22, 40, 10}, "&Notes:", "?TAB2"));
    ControlDesc memo =
        tip(ctl("?TOD:MEMO", ControlKind::Text, {10, 34, 324, 114}, "", "?TAB2", AttrVScroll),
            "Add detailed task info", "Task Detail");
    memo.font = {QStringLiteral("Arial"), 9};
    memo.bind = bindMemo();
    w.add(memo);

    w.add(ctl("?TAB3", ControlKind::Tab, {}, "Alarm &Info", "?SHEET1"));
    ControlDesc alarmDate =
        tip(ctl("?TOD:ALARMDATE", ControlKind::Spin, {70, 40, 70, 12}, "", "?TAB3"), "Alarm Date");
    alarmDate.picture = QStringLiteral("@D17B");
    alarmDate.step = 1;
    alarmDate.low = kFirstDay;
    alarmDate.high = lastSupportedDay();
    alarmDate.bind = bind(t.AlarmDate);
    w.add(alarmDate);
    ControlDesc active = tip(ctl("?TOD:ACTIVEALARM", ControlKind::Check, {10, 60, 24, 24}, "",
                                 "?TAB3", AttrFlat | AttrIconButton),
                             "Press to Enable/Disable Alarm", "Alarm Status");
    active.icon = QStringLiteral("Clock03.ico");
    active.trueValue = QStringLiteral("Yes");
    active.falseValue = QStringLiteral("No");
    active.bind = bindCheck(t.ActiveAlarm, "Yes", "No");
    w.add(active);
    w.add(ctl("?TOD:ALARMDATE:PROMPT", ControlKind::Prompt, {10, 42, 56, 10},
              "Alarm Date:", "?TAB3"));
    w.add(tip(ctl("?POPCALENDAR:2", ControlKind::Button, {142, 40, 12, 12}, "C", "?TAB3"),
              "Select an Alarm Date from \nthe pop up calendar", "Calendar"));
    w.add(ctl("?TOD:ALARMTIME:PROMPT", ControlKind::Prompt, {170, 42, 50, 10},
              "Alarm Time:", "?TAB3"));
    ControlDesc alarmTime = tip(
        ctl("?TOD:ALARMTIME", ControlKind::Entry, {222, 40, 50, 12}, "", "?TAB3"), "Alarm Time");
    alarmTime.picture = QStringLiteral("@T3B");
    alarmTime.bind = bind(t.AlarmTime);
    w.add(alarmTime);
    ControlDesc plus = tip(ctl("?PLUS30MIN", ControlKind::Button, {274, 36, 10, 10}, "", "?TAB3"),
                           "Increase Alarm Time by 30 minutes", "Increase Alarm Time");
    plus.icon = QStringLiteral("up.ICO");
    w.add(plus);
    ControlDesc minus = tip(ctl("?MINUS30MIN", ControlKind::Button, {274, 46, 10, 10}, "", "?TAB3"),
                            "Decrease Alarm Time by 30 minutes", "Decrease Alarm Time");
    minus.icon = QStringLiteral("down.ICO");
    w.add(minus);
    ControlDesc alarmOn = ctl("?ALARMACTIVE", ControlKind::Prompt, {60, 90, 220, 20},
                              "ALARM IS ACTIVE", "?TAB3", AttrHidden);
    alarmOn.font = {QStringLiteral("Arial"), 14, true};
    alarmOn.textColor = 0x000080;
    w.add(alarmOn);
    ControlDesc enable = ctl("?PRESSACTIVATE", ControlKind::Prompt, {40, 66, 250, 12},
                             "Press Clock Button To Enable Alarm", "?TAB3");
    enable.font = {QStringLiteral("Arial"), 10};
    enable.textColor = 0xFF0000;
    w.add(enable);
    ControlDesc disable = ctl("?PRESSDISABLE", ControlKind::Prompt, {40, 66, 250, 12},
                              "Press Clock Button To Disable Alarm", "?TAB3", AttrHidden);
    disable.font = {QStringLiteral("Arial"), 10};
    disable.textColor = 0x00FFFF;
    w.add(disable);

    ControlDesc print =
        tip(ctl("?PRINT", ControlKind::Button, {150, 160, 18, 18}, "", "", AttrFlat),
            "Print current Task summary sheet", "Print Task");
    print.icon = QStringLiteral("Printer2.ico");
    w.add(print);
    w.add(tip(ctl("?OK", ControlKind::Button, {224, 162, 45, 14}, "OK", "", AttrDefault),
              "Close & Save ", ""));
    w.add(tip(ctl("?CANCEL", ControlKind::Button, {273, 162, 45, 14}, "Cancel"),
              "Close Without Saving", ""));
    ControlDesc ud = ctl("?TOD:UPDATEDATE", ControlKind::Entry, {30, 162, 40, 10}, "", "",
                         AttrHidden | AttrReadOnly | AttrSkip);
    ud.picture = QStringLiteral("@D17B");
    ud.msg = QStringLiteral("Date of Last Update");
    ud.bind = bind(t.UpdateDate);
    w.add(ud);
    ControlDesc ut = ctl("?TOD:UPDATETIME", ControlKind::Entry, {72, 162, 40, 10}, "", "",
                         AttrHidden | AttrReadOnly | AttrSkip);
    ut.picture = QStringLiteral("@T7B");
    ut.msg = QStringLiteral("Time of most recent update");
    ut.bind = bind(t.UpdateTime);
    w.add(ut);
    return w;
}

Reply Updatetodo::init() {
    setUpdateProcedure(1, [] { runTaskCall(QStringLiteral("lookupName")); });
    setUpdateProcedure(2, [] { runTaskCall(QStringLiteral("lookupDept")); });
    if (todoRelation) {
        if (todoRelation->open() != ErrorLevel::Benign)
            return Reply::Break;
        tablesOpen_ = true;
    }
    // The primary table first: a delete is carried out by the class library's set-up.
    setPrimary(todoRelation);
    if (Reply r = UpdateForm::init(); r != Reply::GoOn)
        return r;
    // Only a new task is primed: a change keeps its notes and its overdue setting.
    if (request() == InsertRecord) {
        taskPrimeNew(todoRecord(), NewTaskDefaultName.str(), NewTaskDefaultDept.str());
        todoFile().setNotes(Tod::memo, QString());
    }
    open(formWindow());
    setFirstField(QStringLiteral("?TOD:TASK"));
    setOkControl(QStringLiteral("?OK"));
    setCancelControl(QStringLiteral("?CANCEL"));
    for (const char* use : {"?TOD:TASK", "?TOD:DATEENTERED", "?TOD:DUEDATE", "?TOD:ASSIGNED",
                            "?TOD:TASKDEPT", "?TOD:PRIORITY", "?TOD:STATUS", "?TOD:SHOWOVERDUE",
                            "?TOD:DATECOMPLETE", "?TOD:MEMO", "?TOD:ALARMDATE", "?TOD:ACTIVEALARM",
                            "?TOD:ALARMTIME", "?TOD:UPDATEDATE", "?TOD:UPDATETIME"})
        addHistoryField(QString::fromLatin1(use));
    help_ = std::make_unique<WindowHelp>(*this, std::vector<HelpControl>{}, QStringLiteral("|"), 1);
    help_->prepare();
    auto resizer = std::make_unique<Resizer>(window(), ResizeStrategy::Spread);
    // The notes' prompt stays above the notes box, which grows from its place.
    resizer->setRule(window().number("?TOD:MEMO:PROMPT"), Resizer::LockPosition);
    setResizer(std::move(resizer));
    setAlarmControls();
    return Reply::GoOn;
}

Reply Updatetodo::kill() {
    if (help_)
        help_->release();
    UpdateForm::kill();
    if (tablesOpen_ && todoRelation)
        todoRelation->close();
    tablesOpen_ = false;
    return Reply::GoOn;
}

void Updatetodo::setAlarmControls() {
    const bool on = window().control("?TOD:ACTIVEALARM").checked();
    Window& w = window();
    on ? w.control("?ALARMACTIVE").show() : w.control("?ALARMACTIVE").hide();
    on ? w.control("?PRESSDISABLE").show() : w.control("?PRESSDISABLE").hide();
    on ? w.control("?PRESSACTIVATE").hide() : w.control("?PRESSACTIVATE").show();
    for (const char* use : kAlarmControls) {
        Control& c = w.control(QString::fromLatin1(use));
        on ? c.enable() : c.disable();
    }
}

void Updatetodo::showImages() {
    TodoRecord& t = todoRecord();
    Window& w = window();
    if (!todoFile().notes(Tod::memo).isEmpty())
        w.control("?NOTEACTIVE").show();
    else
        w.control("?NOTEACTIVE").hide();
    if (t.ActiveAlarm.str() == QLatin1String("Yes"))
        w.control("?ALARMACTIVE:2").show();
    else
        w.control("?ALARMACTIVE:2").hide();
}

Reply Updatetodo::takeWindowEvent() {
    if (event().code == EventOpenWindow) {
        TodoRecord& t = todoRecord();
        Window& w = window();
        if (t.ActiveAlarm.str() != QLatin1String("Yes")) {
            t.AlarmTime = 0;
            t.AlarmDate = 0;
            w.display(w.number("?TOD:ALARMTIME"));
            w.display(w.number("?TOD:ALARMDATE"));
            for (const char* use : kAlarmControls)
                w.control(QString::fromLatin1(use)).disable();
        } else {
            for (const char* use : kAlarmControls)
                w.control(QString::fromLatin1(use)).enable();
        }
        showImages();
        const bool completed =
            t.Status.str() == QLatin1String("Complete") && t.DateComplete.get() != 0;
        for (const char* use : {"?TOD:DATECOMPLETE:PROMPT", "?TOD:DATECOMPLETE"})
            completed ? w.control(QString::fromLatin1(use)).show()
                      : w.control(QString::fromLatin1(use)).hide();
    }
    return UpdateForm::takeWindowEvent();
}

bool Updatetodo::saveSteps() {
    TodoRecord& t = todoRecord();
    if (taskDueBeforeStart(t)) {
        message(dueDateMessage(), QString(), MessageIcon::None, ButtonOk, ButtonOk);
        t.DueDate = 0;
        window().display(window().number("?TOD:DUEDATE"));
        // Nothing is saved for this press; the next OK runs every step on the corrected dates.
        window().select(window().number("?TOD:DUEDATE"));
        return false;
    }
    taskSaveSteps(t, todoFile().notes(Tod::memo), today(), clockNow());
    showImages();
    window().display();
    return true;
}

void Updatetodo::lookupStaff(bool onlyWhenUnknown) {
    TodoRecord& t = todoRecord();
    if (viewing())
        return; // the lookups answer cancelled while viewing
    staffRecord().STAFFNAME = t.Assigned.str();
    bool known = false;
    if (onlyWhenUnknown && staffHandler && staffHandler->useFile() == ErrorLevel::Benign)
        known = staffHandler->tryFetch(Sta::KeyStaffname) == 0;
    if (!known && run(1, SelectRecord) == RequestCompleted)
        t.Assigned = staffRecord().STAFFNAME.str();
    window().display();
}

void Updatetodo::lookupDept(bool onlyWhenUnknown) {
    TodoRecord& t = todoRecord();
    if (viewing())
        return;
    deptRecord().DEPTNAME = t.TaskDept.str();
    bool known = false;
    if (onlyWhenUnknown && deptHandler && deptHandler->useFile() == ErrorLevel::Benign)
        known = deptHandler->tryFetch(Dep::KeyDept) == 0;
    if (!known && run(2, SelectRecord) == RequestCompleted)
        t.TaskDept = deptRecord().DEPTNAME.str();
    window().display();
}

void Updatetodo::calendar(const char* caption, int field) {
    window().update();
    TodoRecord& t = todoRecord();
    const QString c = QString::fromLatin1(caption);
    // Cancel in the calendar answers 0, which blanks the date.
    if (field == Tod::DateEntered)
        t.DateEntered = PopupCalendar::call(c, t.DateEntered.get());
    else if (field == Tod::DueDate)
        t.DueDate = PopupCalendar::call(c, t.DueDate.get());
    else
        t.AlarmDate = PopupCalendar::call(c, t.AlarmDate.get());
    window().display();
}

Reply Updatetodo::takeAccepted() {
    Window& w = window();
    TodoRecord& t = todoRecord();
    const int f = field();
    if (f == w.number("?REGION1")) {
        if (!todoFile().notes(Tod::memo).isEmpty())
            w.select(w.number("?TOD:MEMO:PROMPT"));
    } else if (f == w.number("?REGION1:2")) {
        if (t.ActiveAlarm.str() == QLatin1String("Yes"))
            w.select(w.number("?TOD:ALARMDATE:PROMPT"));
    } else if (f == w.number("?PRINT")) {
        w.update();
        runTaskCall(QStringLiteral("PrintCurrentTaskOnly"));
    } else if (f == w.number("?POPCALENDAR:3")) {
        calendar("Start Date Calendar", Tod::DateEntered);
    } else if (f == w.number("?POPCALENDAR")) {
        calendar("Due Date Calendar", Tod::DueDate);
    } else if (f == w.number("?POPCALENDAR:2")) {
        calendar("Alarm Date", Tod::AlarmDate);
    } else if (f == w.number("?CALLLOOKUP")) {
        w.update();
        lookupStaff(false);
    } else if (f == w.number("?CALLLOOKUP:2")) {
        w.update();
        lookupDept(false);
    } else if (f == w.number("?TOD:ACTIVEALARM")) {
        setAlarmControls();
        if (t.ActiveAlarm.str() == QLatin1String("Yes")) {
            w.select(w.number("?TOD:ALARMDATE:PROMPT"));
            taskAlarmSwitchedOn(t, today());
            w.display();
        }
    } else if (f == w.number("?PLUS30MIN") || f == w.number("?MINUS30MIN")) {
        w.update();
        t.AlarmTime = taskAlarmStepped(t.AlarmTime.get(), f == w.number("?PLUS30MIN") ? 1 : -1);
        w.display();
    }
    return UpdateForm::takeAccepted();
}

Reply Updatetodo::takeSelected() {
    const int f = field();
    if (f == window().number("?TOD:ASSIGNED"))
        lookupStaff(true);
    else if (f == window().number("?TOD:TASKDEPT"))
        lookupDept(true);
    return UpdateForm::takeSelected();
}

void UpdatetodoProc() {
    Updatetodo p;
    p.run();
}
