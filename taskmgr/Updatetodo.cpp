// The task form procedure.
#include "taskmgr/Updatetodo.h"

#include "common/data/DataLayer.h"
#include "common/PopupCalendar.h"
#include "platform/classlib/Resizer.h"
#include "platform/ui/Ctl.h"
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

// A check whose unchecked value is written only over its checked value, so that reading the
// form back leaves a blank (or any other) stored value as it was.
std::shared_ptr<ControlBinding> bindCheck(FixedText<10>& f, const char* on, const char* off) {
    // The two texts are copied into the write function, but the field is held by reference, so the
    // record must outlive the window.
    const QString onText = QString::fromLatin1(on), offText = QString::fromLatin1(off);
    return bindFunctions([&f] { return QVariant(f.str()); },
                         [&f, onText, offText](const QVariant& v) {
                             // With a blank ShowOverDue, reading the unchecked box back brings
                             // "NoShow"; the field is not "Show", so it stays blank. Only a field
                             // that holds "Show" turns into "NoShow".
                             const QString s = v.toString();
                             if (s == onText)
                                 f = onText;
                             else if (f.str() == onText)
                                 f = offText;
                             return true;
                         },
                         true);
}

// The notes live in the file object and not in the record, so the box cannot be bound to a field
// like the others. Both functions ask for the file at each call, and the length limit comes from
// the file's own layout.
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

// The three captions are for adding, changing and viewing; they are set here so that they are in
// place before the base init runs.
Updatetodo::Updatetodo() : UpdateForm(QStringLiteral("Updatetodo")) {
    keepPosition = true;
    insertCaption = QStringLiteral("Add a Task");
    changeCaption = QStringLiteral("Update Task");
    viewCaption = QStringLiteral("View Record");
}

Updatetodo::~Updatetodo() = default;

WindowDesc Updatetodo::formWindow() {
    // The entries are bound to the fields of this thread's buffer. Code that changes a field
    // therefore has to call display() to show it, and code that needs what the user has just typed
    // calls update() first.
    TodoRecord& t = todoRecord();
    WindowDesc w;
    w.caption = QStringLiteral("Modify Task");
    w.at = {-1, -1, 345, 185};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.icon = QStringLiteral("Pencil01.ico");
    w.help = QStringLiteral("Updatetodo");
    w.kind = WindowKind::MdiChild;
    w.attrs = WinResizable;
    const QString arial = QStringLiteral("Arial");

    w.add(Ctl::sheet("?SHEET1", {4, 4, 337, 150}));
    w.add(Ctl::tab("?TAB1", "Task &Data", "?SHEET1").tipMsg("Task data sheet"));
    w.add(Ctl::prompt("?TOD:TASK:PROMPT", {10, 24, 50, 10}, "&Task:").in("?TAB1"));
    w.add(Ctl::entry("?TOD:TASK", {64, 22, 270, 11}, "@s75")
              .in("?TAB1")
              .required()
              .font(arial, 9)
              .tipMsg("Task Description")
              .bind(bind(t.Task)));
    w.add(Ctl::prompt("?TOD:DATEENTERED:PROMPT", {10, 40, 50, 10}, "&Start Date:").in("?TAB1"));
    w.add(Ctl::entry("?TOD:DATEENTERED", {64, 38, 60, 11}, "@D17B")
              .in("?TAB1")
              .required()
              .right()
              .tip("Start Date (Defaults to Today)")
              .msg("Start Date")
              .bind(bind(t.DateEntered)));
    w.add(Ctl::button("?POPCALENDAR:3", {126, 38, 12, 11}, "C")
              .in("?TAB1")
              .tip("Select a new Start Date")
              .msg("Calendar"));
    w.add(Ctl::prompt("?TOD:DUEDATE:PROMPT", {10, 56, 50, 10}, "&Due Date:").in("?TAB1"));
    w.add(Ctl::entry("?TOD:DUEDATE", {64, 54, 60, 11}, "@D17B")
              .in("?TAB1")
              .right()
              .tip("Projected Task Completion Date")
              .msg("Due Date")
              .bind(bind(t.DueDate)));
    w.add(Ctl::button("?POPCALENDAR", {126, 54, 12, 11}, "C")
              .in("?TAB1")
              .tip("Select Due Date ")
              .msg("Calendar"));
    w.add(Ctl::iconButton("?CALLLOOKUP", {150, 70, 14, 12}, "Lookup.ico")
              .in("?TAB1")
              .tipMsg("Select Staff For Task"));
    w.add(Ctl::prompt("?TOD:ASSIGNED:PROMPT", {10, 72, 50, 10}, "&Assigned:").in("?TAB1"));
    // Read-only: the name is changed through the lookup and never typed, so lookupStaff() is the
    // only place in the form that alters it after priming. The department entry below works the
    // same way.
    w.add(Ctl::entry("?TOD:ASSIGNED", {64, 70, 84, 11}, "@s35")
              .in("?TAB1")
              .readOnly()
              .tip("Staff Assigned to Task")
              .msg("Staff Assigned To Task")
              .bind(bind(t.Assigned)));
    w.add(Ctl::prompt("?TOD:TASKDEPT:PROMPT", {10, 88, 54, 10}, "&Dept/Category:").in("?TAB1"));
    w.add(Ctl::iconButton("?CALLLOOKUP:2", {150, 86, 14, 12}, "Lookup.ico")
              .in("?TAB1")
              .tipMsg("Select Department or Category"));
    w.add(Ctl::entry("?TOD:TASKDEPT", {64, 86, 84, 11}, "@s35")
              .in("?TAB1")
              .readOnly()
              .tip("Dept/Category for Task")
              .msg("Department Requiring Task")
              .bind(bind(t.TaskDept)));
    w.add(Ctl::image("?NOTEACTIVE", {8, 158, 16, 16}, "Clip07.ico").hidden());
    // Lower right, clear of the buttons.
    w.add(Ctl::image("?ALARMACTIVE:2", {324, 162, 16, 16}, "Clock03.ico").hidden());
    // The regions lie exactly over the two corner images and take the clicks: takeAccepted()
    // answers them by going to the alarm date or to the notes. They are present even while the
    // image is hidden, so the handler checks the stored value itself.
    w.add(Ctl::region("?REGION1:2", {324, 162, 16, 16}));
    w.add(Ctl::region("?REGION1", {8, 158, 16, 16}));
    w.add(Ctl(ControlKind::Option, "?TOD:PRIORITY", {176, 40, 70, 50}, "Priority")
              .in("?TAB1")
              .msg("Task Priority")
              .bind(bind(t.Priority)));
    // The radios stand one under another inside their group.
    int y = 52;
    for (const char* p : {"High", "Medium", "Low"}) {
        // The name is made from the value, so "High" gives ?TOD:PRIORITY:RADIOHIGH. The rows fall
        // at 52, 64 and 76.
        w.add(Ctl(ControlKind::Radio,
                  QStringLiteral("?TOD:PRIORITY:RADIO%1").arg(QString::fromLatin1(p).toUpper()),
                  {182, y, 58, 10}, p)
                  .in("?TOD:PRIORITY")
                  .value(p));
        y += 12;
    }
    w.add(Ctl(ControlKind::Option, "?TOD:STATUS", {252, 40, 80, 62}, "Status")
              .in("?TAB1")
              .tipMsg("Task Status")
              .bind(bind(t.Status)));
    // The shown text and the stored value are kept apart because the text carries the & of its
    // shortcut key. The stored value must match what the save steps and the row colours compare
    // with, such as "Complete" and "Pending".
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
        // Blanks are taken out of the name, so "On Hold" becomes ?TOD:STATUS:RADIOONHOLD. The four
        // rows start at 52, 64, 76 and 88; the last ends at 98, inside the group's lower edge at
        // 102.
        w.add(Ctl(ControlKind::Radio,
                  QStringLiteral("?TOD:STATUS:RADIO%1")
                      .arg(QString::fromLatin1(s.value).toUpper().remove(QLatin1Char(' '))),
                  {258, y, 68, 10}, s.text)
                  .in("?TOD:STATUS")
                  .value(s.value)
                  .tipMsg(s.tipText));
        y += 12;
    }
    w.add(Ctl(ControlKind::Check, "?TOD:SHOWOVERDUE", {176, 108, 120, 10}, " &Show in Overdue List")
              .in("?TAB1")
              .checkValues("Show", "NoShow")
              .tipMsg("Show in OverDue List")
              .bind(bindCheck(t.ShowOverDue, "Show", "NoShow")));
    // The prompt and the date start hidden; the open event shows both for a task already completed
    // with a date.
    w.add(Ctl::prompt("?TOD:DATECOMPLETE:PROMPT", {10, 120, 50, 10}, "Completed On:")
              .in("?TAB1")
              .hidden());
    w.add(Ctl::entry("?TOD:DATECOMPLETE", {64, 118, 60, 11}, "@D17B")
              .in("?TAB1")
              .hidden()
              .tipMsg("Date Task was Complete")
              .bind(bind(t.DateComplete)));

    w.add(Ctl::tab("?TAB2", "Task &Notes", "?SHEET1").tipMsg("Task notes sheet"));
    w.add(Ctl::prompt("?TOD:MEMO:PROMPT", {10, 22, 40, 10}, "&Notes:").in("?TAB2"));
    w.add(Ctl(ControlKind::Text, "?TOD:MEMO", {10, 34, 324, 114})
              .in("?TAB2")
              .attrs(AttrVScroll)
              .font(arial, 9)
              .tip("Add detailed task info")
              .msg("Task Detail")
              .bind(bindMemo()));

    w.add(Ctl::tab("?TAB3", "Alarm &Info", "?SHEET1"));
    w.add(Ctl(ControlKind::Spin, "?TOD:ALARMDATE", {70, 40, 70, 12})
              .in("?TAB3")
              .picture("@D17B")
              .range(kFirstDay, lastSupportedDay(), 1)
              .tipMsg("Alarm Date")
              .bind(bind(t.AlarmDate)));
    // "Yes" is the one value the form treats as an alarm that is on; "No", blank and anything else
    // count as off.
    w.add(Ctl(ControlKind::Check, "?TOD:ACTIVEALARM", {10, 60, 24, 24})
              .in("?TAB3")
              .flat()
              .attrs(AttrIconButton)
              .icon("Clock03.ico")
              .checkValues("Yes", "No")
              .tip("Press to Enable/Disable Alarm")
              .msg("Alarm Status")
              .bind(bindCheck(t.ActiveAlarm, "Yes", "No")));
    w.add(Ctl::prompt("?TOD:ALARMDATE:PROMPT", {10, 42, 56, 10}, "Alarm Date:").in("?TAB3"));
    w.add(Ctl::button("?POPCALENDAR:2", {142, 40, 12, 12}, "C")
              .in("?TAB3")
              .tip("Select an Alarm Date from \nthe pop up calendar")
              .msg("Calendar"));
    w.add(Ctl::prompt("?TOD:ALARMTIME:PROMPT", {170, 42, 50, 10}, "Alarm Time:").in("?TAB3"));
    w.add(Ctl::entry("?TOD:ALARMTIME", {222, 40, 50, 12}, "@T3B")
              .in("?TAB3")
              .tipMsg("Alarm Time")
              .bind(bind(t.AlarmTime)));
    w.add(Ctl::button("?PLUS30MIN", {274, 36, 10, 10})
              .in("?TAB3")
              .icon("up.ICO")
              .tip("Increase Alarm Time by 30 minutes")
              .msg("Increase Alarm Time"));
    w.add(Ctl::button("?MINUS30MIN", {274, 46, 10, 10})
              .in("?TAB3")
              .icon("down.ICO")
              .tip("Decrease Alarm Time by 30 minutes")
              .msg("Decrease Alarm Time"));
    w.add(Ctl::prompt("?ALARMACTIVE", {60, 90, 220, 20}, "ALARM IS ACTIVE")
              .in("?TAB3")
              .hidden()
              .font(arial, 14, true)
              .colors(0x000080));
    // This line and the next prompt occupy the same place. setAlarmControls() shows one and hides
    // the other, so they never appear together.
    w.add(Ctl::prompt("?PRESSACTIVATE", {40, 66, 250, 12}, "Press Clock Button To Enable Alarm")
              .in("?TAB3")
              .font(arial, 10)
              .colors(0xFF0000));
    w.add(Ctl::prompt("?PRESSDISABLE", {40, 66, 250, 12}, "Press Clock Button To Disable Alarm")
              .in("?TAB3")
              .hidden()
              .font(arial, 10)
              .colors(0x00FFFF));

    w.add(Ctl::iconButton("?PRINT", {150, 160, 18, 18}, "Printer2.ico")
              .tip("Print current Task summary sheet")
              .msg("Print Task"));
    w.add(Ctl::button("?OK", {224, 162, 45, 14}, "OK").defaultButton().tip("Close & Save "));
    w.add(Ctl::button("?CANCEL", {273, 162, 45, 14}, "Cancel").tip("Close Without Saving"));
    // The change stamp is bound but hidden, read-only and skipped by the Tab key: the user cannot
    // edit it, and taskSaveSteps() sets it at save.
    w.add(Ctl::entry("?TOD:UPDATEDATE", {30, 162, 40, 10}, "@D17B")
              .hidden()
              .readOnly()
              .skip()
              .msg("Date of Last Update")
              .bind(bind(t.UpdateDate)));
    w.add(Ctl::entry("?TOD:UPDATETIME", {72, 162, 40, 10}, "@T7B")
              .hidden()
              .readOnly()
              .skip()
              .msg("Time of most recent update")
              .bind(bind(t.UpdateTime)));
    return w;
}

Reply Updatetodo::init() {
    // Numbers 1 and 2 are the ones lookupStaff() and lookupDept() pass to run(). Each goes through
    // the table of task calls by name, so a body set there later is picked up without a change
    // here.
    setUpdateProcedure(1, [] { runTaskCall(QStringLiteral("lookupName")); });
    setUpdateProcedure(2, [] { runTaskCall(QStringLiteral("lookupDept")); });
    if (!tables_.open())
        return Reply::Break;
    // The primary table first: a delete is carried out by the class library's set-up.
    setPrimary(todoRelation);
    if (Reply r = UpdateForm::init(); r != Reply::GoOn)
        return r;
    // Only a new task is primed: a change keeps its notes and its overdue setting.
    if (request() == InsertRecord) {
        // Done before the window opens, so that the form comes up with the primed values. Names
        // the caller already filled in are kept; only blank ones take the defaults.
        taskPrimeNew(todoRecord(), NewTaskDefaultName.str(), NewTaskDefaultDept.str());
        todoFile().setNotes(Tod::memo, QString());
    }
    open(formWindow());
    setFirstField(QStringLiteral("?TOD:TASK"));
    setOkControl(QStringLiteral("?OK"));
    setCancelControl(QStringLiteral("?CANCEL"));
    // The list matches the controls that formWindow() binds to stored values, so a change to one
    // calls for a look at the other.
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
    // Needs the open window, because it reads the state of the check box and not the record.
    setAlarmControls();
    return Reply::GoOn;
}

// Help goes first because it works on this window, and the tables close only after the base class
// has finished with the form. help_ is still null when init() returned before creating it, for
// instance when the tables could not be opened.
Reply Updatetodo::kill() {
    if (help_)
        help_->release();
    UpdateForm::kill();
    tables_.close();
    return Reply::GoOn;
}

// Takes the check box as the truth and brings the alarm tab in line with it: the banner, the hint
// for the next press and the controls that work only with an alarm. It changes no stored value.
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

// Sets the two corner images from the stored notes and alarm flag, not from the controls. It runs
// at the open event and after the save steps, which may have switched the alarm off.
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
        // An alarm that is off keeps no old date or time. The form empties both in the buffer, so
        // switching it on again starts from tomorrow at noon, and a save with it still off finds
        // no date and blanks the flag.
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
        // Both parts are needed: a "Complete" task without a date would otherwise show an empty
        // completion entry.
        const bool completed =
            t.Status.str() == QLatin1String("Complete") && t.DateComplete.get() != 0;
        for (const char* use : {"?TOD:DATECOMPLETE:PROMPT", "?TOD:DATECOMPLETE"})
            completed ? w.control(QString::fromLatin1(use)).show()
                      : w.control(QString::fromLatin1(use)).hide();
    }
    // The base class handles the event last, with the alarm controls, images and completion date
    // already set.
    return UpdateForm::takeWindowEvent();
}

// Returns false to stop the save. With a start of 80000 and a due date of 79999 the user gets the
// message, the due date becomes 0 and the cursor goes to it. Pressing OK again passes even if it
// is left empty, since a due date of 0 is not checked.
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
    // The save steps change the alarm, completion, priority and stamp fields in the buffer, so the
    // images and the whole window are refreshed only after them.
    taskSaveSteps(t, todoFile().notes(Tod::memo), today(), clockNow());
    showImages();
    window().display();
    return true;
}

// Used in two ways: the lookup button passes false and always gets the list, while selecting the
// entry passes true and gets it only when the present name is not in the staff file.
void Updatetodo::lookupStaff(bool onlyWhenUnknown) {
    TodoRecord& t = todoRecord();
    if (viewing())
        return; // the lookups answer cancelled while viewing
    // The present name goes into the staff buffer first, because the fetch by name looks for what
    // that buffer holds.
    staffRecord().STAFFNAME = t.Assigned.str();
    bool known = false;
    // If there is no handler, or the file cannot be used, the name counts as unknown and the list
    // is offered. A fetch answer of 0 means that the name was found.
    if (onlyWhenUnknown && staffHandler && staffHandler->useFile() == ErrorLevel::Benign)
        known = staffHandler->tryFetch(Sta::KeyStaffname) == 0;
    // Only a completed selection is copied back; after a cancel the task keeps the name it had,
    // though the staff buffer may hold another.
    if (!known && run(1, SelectRecord) == RequestCompleted)
        t.Assigned = staffRecord().STAFFNAME.str();
    window().display();
}

// Follows lookupStaff() step for step with the department buffer, its key and update procedure 2,
// so a change to one usually belongs in the other.
void Updatetodo::lookupDept(bool onlyWhenUnknown) {
    TodoRecord& t = todoRecord();
    if (viewing())
        return;
    // As with staff, the buffer must hold the name before the fetch, and the answer is read back
    // from the same buffer.
    deptRecord().DEPTNAME = t.TaskDept.str();
    bool known = false;
    if (onlyWhenUnknown && deptHandler && deptHandler->useFile() == ErrorLevel::Benign)
        known = deptHandler->tryFetch(Dep::KeyDept) == 0;
    if (!known && run(2, SelectRecord) == RequestCompleted)
        t.TaskDept = deptRecord().DEPTNAME.str();
    window().display();
}

void Updatetodo::calendar(const char* caption, int field) {
    // Brings what was typed into the record first. Without it the calendar would start from the
    // old date, and display() at the end would overwrite the other entries' unsaved text.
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

// Does the form's own work for the pressed control and then passes the event on, so OK, Cancel and
// ordinary entries reach the base class without a branch here.
Reply Updatetodo::takeAccepted() {
    Window& w = window();
    TodoRecord& t = todoRecord();
    const int f = field();
    if (f == w.number("?REGION1")) {
        // Without notes the click does nothing, as no image is showing in that corner to be
        // clicked; the alarm region below follows the same rule.
        if (!todoFile().notes(Tod::memo).isEmpty())
            w.select(w.number("?TOD:MEMO:PROMPT"));
    } else if (f == w.number("?REGION1:2")) {
        if (t.ActiveAlarm.str() == QLatin1String("Yes"))
            w.select(w.number("?TOD:ALARMDATE:PROMPT"));
    } else if (f == w.number("?PRINT")) {
        // The print procedure takes no arguments, so the typed values have to be in the shared
        // buffer before it is called.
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
        // The tab is adjusted before the cursor moves to the alarm date, because the prompt and
        // entry were disabled while the alarm was off.
        setAlarmControls();
        if (t.ActiveAlarm.str() == QLatin1String("Yes")) {
            w.select(w.number("?TOD:ALARMDATE:PROMPT"));
            // Fills only what is empty: with today at 80000 and no date or time, the alarm is set
            // for 80001 at 4320001. A date or time already present stays. The display() that
            // follows shows the result.
            taskAlarmSwitchedOn(t, today());
            w.display();
        }
    } else if (f == w.number("?PLUS30MIN") || f == w.number("?MINUS30MIN")) {
        // A time typed but not yet taken over counts as the starting point. From an empty time the
        // first press of either button gives 4320001, and a second press of plus gives 4500001.
        w.update();
        t.AlarmTime = taskAlarmStepped(t.AlarmTime.get(), f == w.number("?PLUS30MIN") ? 1 : -1);
        w.display();
    }
    return UpdateForm::takeAccepted();
}

// Reaching one of the two read-only entries is enough to check its name; a name found in its file
// passes without a list. The base class then handles the selection as usual.
Reply Updatetodo::takeSelected() {
    const int f = field();
    if (f == window().number("?TOD:ASSIGNED"))
        lookupStaff(true);
    else if (f == window().number("?TOD:TASKDEPT"))
        lookupDept(true);
    return UpdateForm::takeSelected();
}

// The form lives on the stack for the length of run(). It takes its request from the thread, so
// the caller sets insert, change or delete before calling.
void UpdatetodoProc() {
    Updatetodo p;
    p.run();
}
