// The archived-task view form.
#include "archview/Updatetodo.h"

#include "archview/Settings.h"
#include "archview/reports/ArchiveReports.h"
#include "common/data/DataLayer.h"
#include "platform/base/Services.h"
#include "platform/classlib/Resizer.h"
#include "platform/ui/Ctl.h"
#include "platform/ui/Window.h"

using namespace dlv;

namespace {

// Shows one archived task in a read-only window with two tabs and prints it on request.
// UpdatetodoProc() runs the form: init() refuses insert and delete, opens ARCHIVE and only then
// opens the window that formWindow() describes, whose entries are bound to the record buffer and
// so need no copying. When the window opens, takeWindowEvent() keeps the task's text in savedTask,
// and takeAccepted() later hands that text to a report on its own thread. kill() closes ARCHIVE
// only when init() got as far as opening it, which archiveOpen_ records.
constexpr std::size_t ThreadStack = 25000;

const QString kSheet = QStringLiteral("?SHEET1");
const QString kData = QStringLiteral("?TAB1");
const QString kNotes = QStringLiteral("?TAB2");

Ctl prompt(const char* use, const char* text, QRect at, const QString& parent) {
    return Ctl::prompt(QString::fromLatin1(use), at, QString::fromUtf8(text)).in(parent);
}

// A read-only entry in "Arial" 9.
Ctl entry(const char* use, QRect at, const char* picture, const char* tip, const char* msg,
          std::shared_ptr<ControlBinding> b) {
    return Ctl::entry(QString::fromLatin1(use), at, QString::fromLatin1(picture))
        .readOnly()
        .font(QStringLiteral("Arial"), 9)
        .tip(QString::fromUtf8(tip))
        .msg(QString::fromUtf8(msg))
        .in(kData)
        .bind(std::move(b));
}

Ctl radio(const char* use, const char* text, const char* group, const char* tip = "") {
    // The caption doubles as the stored value once its hot-key mark is gone: "&On Hold" shows with
    // a hot key but stands for "On Hold". Rewording a caption therefore also changes which record
    // text selects the button.
    QString value = QString::fromUtf8(text);
    value.remove(QLatin1Char('&'));
    return Ctl(ControlKind::Radio, QString::fromLatin1(use), {}, QString::fromUtf8(text))
        .tip(QString::fromUtf8(tip))
        .in(QString::fromLatin1(group))
        .value(value);
}

// The notes are fetched through the file each time instead of from a field of the record. The
// setter drops whatever it is given and still answers true, so the binding cannot change the
// notes.
std::shared_ptr<ControlBinding> bindMemo() {
    return bindFunctions([] { return QVariant(archiveFile().notes(Arc::memo)); },
                         [](const QVariant&) { return true; }, true);
}

} // namespace

Updatetodo::Updatetodo() : UpdateForm(QStringLiteral("Updatetodo")) {
    keepPosition = true;
    neverWrites = true;
    // init() does not refuse a change request, so the caption for that case also says that the
    // task is only viewed.
    changeCaption = QStringLiteral("View Archived Task");
    viewCaption = QStringLiteral("View Record");
}

Updatetodo::~Updatetodo() = default;

WindowDesc Updatetodo::formWindow() {
    // The bindings below refer to the fields of this record, so the window shows whatever record
    // the calling thread has loaded, and formWindow() has to be called on the thread that runs the
    // form.
    ArchiveRecord& a = archiveRecord();
    WindowDesc w;
    w.caption = QStringLiteral("View Archived Task");
    w.at = {0, 0, 345, 185};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.icon = QStringLiteral("Pencil01.ico");
    w.help = QStringLiteral("Updatetodo");
    w.kind = WindowKind::MdiChild;
    w.attrs = WinResizable;

    // Containers go in before their contents: the sheet, then a tab, then the tab's controls, and
    // an option group before its radios.
    w.add(Ctl::sheet(kSheet, {4, 4, 337, 156})); // 1
    w.add(Ctl::tab(kData, QStringLiteral("Task &Data"), kSheet)
              .tip(QStringLiteral("Task data sheet")));                   // 2
    w.add(prompt("?TOD:TASK:PROMPT", "&Task:", {10, 24, 54, 10}, kData)); // 3
    w.add(entry("?ARC:TASK", {66, 22, 266, 11}, "s75", "Task Description", "Task Description",
                bind(a.TASK)));                                                        // 4
    w.add(prompt("?TOD:DATEENTERED:PROMPT", "&Start Date:", {10, 40, 54, 10}, kData)); // 5
    w.add(entry("?ARC:DATEENTERED", {66, 38, 60, 11}, "D17B", "Start Date (Defaults to Today)",
                "Start Date", bind(a.DATEENTERED)));                              // 6
    w.add(prompt("?TOD:DUEDATE:PROMPT", "&Due Date:", {134, 40, 44, 10}, kData)); // 7
    w.add(entry("?ARC:DUEDATE", {180, 38, 60, 11}, "D17B", "Projected Task Completion Date",
                "Due Date", bind(a.DUEDATE))); // 8
    // The calendar button and the two "?" buttons stay disabled, since the entries beside them are
    // read-only; takeAccepted() has no branch for them.
    w.add(Ctl::button(QStringLiteral("?POPCALENDAR"), {244, 38, 12, 12}, QStringLiteral("C"))
              .disabled()
              .bold()
              .tip(QStringLiteral("Select Due Date "))
              .msg(QStringLiteral("Calendar"))
              .in(kData));                                                        // 9
    w.add(prompt("?TOD:ASSIGNED:PROMPT", "&Assigned:", {10, 57, 54, 10}, kData)); // 10
    w.add(Ctl::button(QStringLiteral("?BUTTON6:2"), {250, 55, 12, 12}, QStringLiteral("?"))
              .disabled()
              .in(kData)); // 11
    w.add(entry("?ARC:ASSIGNED", {66, 55, 180, 11}, "s35", "Staff Assigned to Task",
                "Staff Assigned To Task", bind(a.Assigned)));                          // 12
    w.add(prompt("?TOD:TASKDEPT:PROMPT", "&Dept/Category:", {10, 73, 54, 10}, kData)); // 13
    w.add(entry("?ARC:TASKDEPT", {66, 71, 180, 11}, "s35", "Dept/Category for Task",
                "Department Requiring Task", bind(a.TaskDept))); // 14
    // Hidden until takeWindowEvent() has looked at the notes; it shows only when there is text in
    // them.
    w.add(Ctl::image(QStringLiteral("?NOTEACTIVE"), {300, 92, 20, 20}, QStringLiteral("Clip07.ico"))
              .hidden()
              .in(kData)); // 15
    // The group is disabled, so its radios display the stored priority but cannot be clicked. A
    // record holding "High" selects the radio captioned "&High".
    w.add(Ctl(ControlKind::Option, QStringLiteral("?ARC:PRIORITY"), {10, 90, 80, 52},
              QStringLiteral("Priority"))
              .disabled()
              .msg(QStringLiteral("Task Priority"))
              .in(kData)
              .bind(bind(a.PRIORITY)));                               // 16
    w.add(radio("?ARC:PRIORITY:RADIO1", "&High", "?ARC:PRIORITY"));   // 17
    w.add(radio("?ARC:PRIORITY:RADIO2", "&Medium", "?ARC:PRIORITY")); // 18
    w.add(radio("?ARC:PRIORITY:RADIO3", "&Low", "?ARC:PRIORITY"));    // 19
    w.add(Ctl::button(QStringLiteral("?BUTTON6"), {250, 71, 12, 12}, QStringLiteral("?"))
              .disabled()
              .in(kData)); // 20
    w.add(Ctl(ControlKind::Option, QStringLiteral("?ARC:STATUS"), {98, 90, 90, 64},
              QStringLiteral("Status"))
              .disabled()
              .tipMsg(QStringLiteral("Task Status"))
              .in(kData)
              .bind(bind(a.STATUS))); // 21
    w.add(radio("?ARC:STATUS:RADIO1", "&Pending", "?ARC:STATUS", "Task is active and pending"));
    w.add(radio("?ARC:STATUS:RADIO2", "&Complete", "?ARC:STATUS", "Task is complete"));
    w.add(radio("?ARC:STATUS:RADIO3", "&On Hold", "?ARC:STATUS", "Task is on-hold and inactive"));
    w.add(radio("?ARC:STATUS:RADIO4", "&Recurring", "?ARC:STATUS",
                "Task is active and recurring (no end date)"));                  // 25
    // Covers exactly the rectangle of the ?NOTEACTIVE image, so a click on the icon arrives as
    // ?REGION1. Move both together, or the icon stops answering.
    w.add(Ctl::region(QStringLiteral("?REGION1"), {300, 92, 20, 20}).in(kData)); // 26
    w.add(Ctl::prompt(QStringLiteral("?TOD:DATECOMPLETE:PROMPT"), {200, 96, 60, 10},
                      QStringLiteral("Completed On:"))
              .hidden()
              .colors(0x000080)
              .in(kData)); // 27
    // Built directly because entry() would set Arial 9 and has no way to pass colours.
    w.add(
        Ctl::entry(QStringLiteral("?ARC:DATECOMPLETE"), {200, 108, 60, 11}, QStringLiteral("D17B"))
            .readOnly()
            .colors(0x000080, 0x808080)
            .tipMsg(QStringLiteral("Date Task was Complete"))
            .in(kData)
            .bind(bind(a.DATECOMPLETE))); // 28
    w.add(Ctl::tab(kNotes, QStringLiteral("Task &Notes"), kSheet)
              .tip(QStringLiteral("Task notes sheet")));                    // 29
    w.add(prompt("?TOD:MEMO:PROMPT", "&Notes:", {10, 22, 40, 10}, kNotes)); // 30
    w.add(Ctl(ControlKind::Text, QStringLiteral("?ARC:MEMO"), {10, 34, 324, 114})
              .attrs(AttrReadOnly | AttrVScroll)
              .font(QStringLiteral("Arial"), 9)
              .tip(QStringLiteral("Add detailed task info"))
              .msg(QStringLiteral("Task Detail"))
              .in(kNotes)
              .bind(bindMemo())); // 31
    w.add(Ctl::iconButton(QStringLiteral("?PRINTTASK"), {6, 164, 18, 18},
                          QStringLiteral("Printer2.ico"))
              .tip(QStringLiteral("Print current task summary sheet"))
              .msg(QStringLiteral("Print Task"))); // 32
    // Hidden and disabled here; init() names it as the OK control only when the request is not
    // ViewRecord. Cancel is the default button, so Enter closes the form.
    w.add(Ctl::button(QStringLiteral("?OK"), {240, 166, 45, 14}, QStringLiteral("OK"))
              .hidden()
              .disabled()
              .tip(QStringLiteral("Close & Save "))); // 33
    w.add(Ctl::button(QStringLiteral("?CANCEL"), {292, 166, 45, 14}, QStringLiteral("Cancel"))
              .defaultButton()
              .tip(QStringLiteral("Close -- Changes are not allowed\nfor Archived Tasks."))
              .msg(QStringLiteral("Close"))); // 34
    return w;
}

Reply Updatetodo::init() {
    // Both globals are cleared before anything else, so that later readers do not find values left
    // from the call that opened this form. The checks below use request() instead.
    globalRequest() = 0;
    globalResponse() = 0;
    // Insert and delete are refused before anything opens (a delete would otherwise be carried
    // out by the class library's set-up).
    if (request() == InsertRecord || request() == DeleteRecord) {
        message(request() == InsertRecord
                    ? QStringLiteral("This form cannot be used to insert a record")
                    : QStringLiteral("This form cannot be used to delete a record"),
                QStringLiteral("Invalid Request"), MessageIcon::Exclamation, ButtonOk, ButtonOk);
        // The caller sees a cancelled request. archiveOpen_ is still false on this path, so kill()
        // leaves the relation alone.
        setResponse(RequestCancelled);
        return Reply::Break;
    }
    if (!archiveRelation || archiveRelation->open() != ErrorLevel::Benign)
        return Reply::Break;
    // Set directly after the open succeeds and before the next early return: if UpdateForm::init()
    // then stops the form, kill() still knows that there is a relation to close.
    archiveOpen_ = true;
    setPrimary(archiveRelation);
    // The primary relation is set before the base class runs its own set-up. Any answer other than
    // GoOn is handed up unchanged, and no window is opened.
    if (Reply r = UpdateForm::init(); r != Reply::GoOn)
        return r;
    open(formWindow());
    setFirstField(QStringLiteral("?TOD:TASK:PROMPT"));
    if (request() != ViewRecord)
        setOkControl(QStringLiteral("?OK"));
    setCancelControl(QStringLiteral("?CANCEL"));
    for (const char* use :
         {"?ARC:TASK", "?ARC:DATEENTERED", "?ARC:DUEDATE", "?ARC:ASSIGNED", "?ARC:TASKDEPT",
          "?ARC:PRIORITY", "?ARC:STATUS", "?ARC:DATECOMPLETE", "?ARC:MEMO"})
        addHistoryField(QString::fromLatin1(use));
    // The same 345 by 185 as in formWindow(), so the window can grow but never shrink below its
    // designed size. Change both together.
    window().setMinimumSize(345, 185);
    auto resizer = std::make_unique<Resizer>(window(), ResizeStrategy::Spread);
    // The notes' prompt stays above the notes box, which grows from its place.
    resizer->setRule(window().number("?TOD:MEMO:PROMPT"), Resizer::LockPosition);
    setResizer(std::move(resizer));
    return Reply::GoOn;
}

// The base class finishes first, while ARCHIVE is still open. Clearing the flag afterwards keeps a
// second call from closing the relation twice; the base class's reply is not used.
Reply Updatetodo::kill() {
    UpdateForm::kill();
    if (archiveOpen_)
        archiveRelation->close();
    archiveOpen_ = false;
    // Viewing only ever answers cancelled.
    if (request() == ViewRecord)
        setResponse(RequestCancelled);
    return Reply::GoOn;
}

Reply Updatetodo::takeWindowEvent() {
    if (event().code == EventOpenWindow) {
        Window& w = window();
        // Notes made up only of blanks count as no notes, here and in the icon's click below.
        const bool notes = !archiveFile().notes(Arc::memo).trimmed().isEmpty();
        notes ? w.control("?NOTEACTIVE").show() : w.control("?NOTEACTIVE").hide();
        // The completion date and its prompt appear for every status, not just for completed
        // tasks.
        w.control("?ARC:DATECOMPLETE").show();
        w.control("?TOD:DATECOMPLETE:PROMPT").show();
        // Print Task uses this copy, so it prints the text as it was at opening even if the record
        // buffer changes later. The record must already be loaded when this event arrives.
        savedTask = archiveRecord().TASK;
        w.display();
    }
    return UpdateForm::takeWindowEvent();
}

Reply Updatetodo::takeAccepted() {
    Window& w = window();
    const int f = field();
    if (f == w.number("?REGION1")) {
        // Selecting a control that lives on the notes tab takes the user from the data tab to the
        // notes. Without notes the icon is hidden, and a click on its place does nothing here.
        if (!archiveFile().notes(Arc::memo).trimmed().isEmpty())
            w.select(w.number("?TOD:MEMO:PROMPT"));
    } else if (f == w.number("?PRINTTASK")) {
        w.update();
        // The report takes the text with it when it starts, so that a second print started
        // before the first report ran cannot change or blank what the first one prints.
        const QString text = savedTask.str();
        WindowProcedure::start([text] { PrintCurrentTaskOnlyProc(text); }, ThreadStack);
        reset(false);
        // The report filters on the text it was handed, not on this global, so what it prints does
        // not depend on whether this line or the report's start comes first.
        VarGlobalCurrentTask = text;
        w.display();
    }
    // Reached for every control, including the two handled above, so the base class still sees
    // Cancel and the rest.
    return UpdateForm::takeAccepted();
}

void UpdatetodoProc() {
    Updatetodo p;
    p.run();
}
