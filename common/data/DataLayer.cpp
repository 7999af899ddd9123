// Set-up and tear-down of the data layer, and the tables' defaults and field checks.
#include "common/data/DataLayer.h"

#include "platform/base/Services.h"

#include "platform/expr/SymbolTable.h"

#include <optional>

namespace dlv {

// Null until set-up and again after tear-down. The kill functions test for null, so tearing down
// twice or without a set-up passes through.
FileHandler* todoHandler = nullptr;
FileHandler* staffHandler = nullptr;
FileHandler* deptHandler = nullptr;
FileHandler* archiveHandler = nullptr;
RelationHandler* todoRelation = nullptr;
RelationHandler* staffRelation = nullptr;
RelationHandler* deptRelation = nullptr;
RelationHandler* archiveRelation = nullptr;

namespace {

// The handler objects live for the whole program run; the pointers say when they are set up.
struct Handlers {
    FileHandler todo, staff, dept, archive;
    RelationHandler todoRel, staffRel, deptRel, archiveRel;
};

// Built on the first call. Tear-down kills these objects but does not destroy them, so a link one
// relation holds to another still points at a live object while they are killed one by one.
Handlers& handlers() {
    static Handlers h;
    return h;
}

// The declarations are never destroyed, so that no record file closes while the program's
// other static objects are still being torn down. Per thread by default; the file handlers
// create missing files.
RecordFile& declare(const LayoutDef& layout) {
    auto* f = new RecordFile(layout);
    return *f;
}

// Refuses a percentage outside 0 to 100, both ends included: 0 and 100 pass, 101 gives a nonzero
// result. The display text is set before the test, so it is in place even when the value passes.
int checkPercent(FileHandler& h, int field, bool report, const Decimal& value) {
    h.setFieldDisplayText(field, QStringLiteral("Percent of task currently complete"));
    const Decimal low = Decimal::fromInt(0, 2), high = Decimal::fromInt(100, 2);
    if (!(value.compare(low) < 0 || value.compare(high) > 0))
        return 0;
    // A silent check still refuses the value; it only leaves out the message.
    if (!report)
        return static_cast<int>(ErrorLevel::Notify);
    if (h.errors())
        h.errors()->setField(h.fieldDisplayText(field));
    const int answer = h.report(Msg::FieldOutOfRange, 0, {}, QStringLiteral("0 .. 100"));
    // The answer is the result, but no answer turns a refusal into a pass.
    return answer != 0 ? answer : static_cast<int>(ErrorLevel::Notify);
}

} // namespace

RecordFile& todoFile() {
    static RecordFile& f = declare(todoLayout());
    return f;
}
RecordFile& staffFile() {
    static RecordFile& f = declare(staffLayout());
    return f;
}
RecordFile& deptFile() {
    static RecordFile& f = declare(deptLayout());
    return f;
}
RecordFile& archiveFile() {
    static RecordFile& f = declare(archiveLayout());
    return f;
}

TodoRecord& todoRecord() {
    // The reference is to the calling thread's buffer, so fetch it again on another thread instead
    // of passing it over.
    return todoFile().record<TodoRecord>();
}
StaffRecord& staffRecord() {
    return staffFile().record<StaffRecord>();
}
DeptRecord& deptRecord() {
    return deptFile().record<DeptRecord>();
}
ArchiveRecord& archiveRecord() {
    return archiveFile().record<ArchiveRecord>();
}

ErrorReporter& globalErrors() {
    // setUp hands this one object's address to all four file handlers, so they share one reporter.
    static ErrorReporter e;
    return e;
}

// --- start-up -----------------------------------------------------------------------------------

void DataLayerInit() {
    // Every procedure tells the program's error reporter its name while it runs.
    setProcedureNameHooks(
        [](const QString& name) { return globalErrors().setProcedureName(name); },
        [](const QString& previous) { globalErrors().restoreProcedureName(previous); });
    // All four pointers are bound before any relation is initialised, because TaskRelations links
    // to deptRelation and staffRelation before those two have had their own init.
    BindRelationGlobals();
    InitRelationManagers();
}

void BindRelationGlobals() {
    Handlers& h = handlers();
    todoRelation = &h.todoRel;
    staffRelation = &h.staffRel;
    deptRelation = &h.deptRel;
    archiveRelation = &h.archiveRel;
}

void InitRelationManagers() {
    TaskRelationInit();
    StaffRelationInit();
    DeptRelationInit();
    ArchiveRelationInit();
}

void TaskRelationInit() {
    TaskFileSetup();
    todoRelation->init(todoHandler, true);
    TaskRelations();
}

void StaffRelationInit() {
    StaffFileSetup();
    staffRelation->init(staffHandler, true);
    StaffTaskRelation();
}

void DeptRelationInit() {
    DeptFileSetup();
    deptRelation->init(deptHandler, true);
    DeptTaskRelation();
}

void ArchiveRelationInit() {
    ArchiveFileSetup();
    archiveRelation->init(archiveHandler, true);
}

namespace {
void setUp(FileHandler& fh, RecordFile& file, const QString& name, std::size_t size) {
    fh.init(&file, &globalErrors());
    fh.setFileName(name);
    fh.setBufferSize(size);
    fh.setCreate(true);
    const auto& keys = file.layout().keys;
    // A key's number is its position in the layout, so the order there must match the key
    // constants, such as Tod::KeyStaff, that the relations pass.
    for (std::size_t i = 0; i < keys.size(); ++i)
        fh.addKey(static_cast<int>(i), keys[i].description, keys[i].autoNumber);
}
} // namespace

void TaskFileSetup() {
    todoHandler = &handlers().todo;
    setUp(*todoHandler, todoFile(), QStringLiteral("ToDo"), sizeof(TodoRecord));
    // The handler calls back through these three: defaults for a new record, the check of a field,
    // and extra expression names. STAFF and DEPT set none of them.
    todoHandler->primeFields = TaskPrimeFields;
    todoHandler->validateField = TaskValidateField;
    todoHandler->addBindings = TaskBindFields;
}

void StaffFileSetup() {
    staffHandler = &handlers().staff;
    setUp(*staffHandler, staffFile(), QStringLiteral("Staff"), sizeof(StaffRecord));
    // Renaming a staff member to a name another one has is a change the file refused.
    staffHandler->setChangeDuplicateAsUpdateError(true);
}

// DEPT's only key allows duplicates, so a rename here cannot meet the refusal that the STAFF
// set-up provides for.
void DeptFileSetup() {
    deptHandler = &handlers().dept;
    setUp(*deptHandler, deptFile(), QStringLiteral("Dept"), sizeof(DeptRecord));
}

void ArchiveFileSetup() {
    archiveHandler = &handlers().archive;
    setUp(*archiveHandler, archiveFile(), QStringLiteral("Archive"), sizeof(ArchiveRecord));
    archiveHandler->primeFields = ArchivePrimeFields;
    archiveHandler->validateField = ArchiveValidateField;
    archiveHandler->addBindings = ArchiveBindFields;
}

void TaskRelations() {
    // From the task side the links name no key or fields; the staff and department sides below
    // give those.
    todoRelation->addRelation(deptRelation);
    todoRelation->addRelation(staffRelation);
}

void StaffTaskRelation() {
    // Pairs the staff name with the task's Assigned, over the key on Assigned: the staff record
    // "Ann" goes with the tasks assigned to "Ann".
    staffRelation->addRelation(todoRelation, Tod::KeyStaff, {{Sta::STAFFNAME, Tod::Assigned}});
}

void DeptTaskRelation() {
    deptRelation->addRelation(todoRelation, Tod::KeyDept, {{Dep::DEPTNAME, Tod::TaskDept}});
}

// --- shut-down ----------------------------------------------------------------------------------

void DataLayerKill() {
    // The name hooks are removed last, so they are still in place while the relations are torn
    // down.
    KillRelationManagers();
    setProcedureNameHooks(nullptr, nullptr);
}

void KillRelationManagers() {
    TaskRelationKill();
    StaffRelationKill();
    DeptRelationKill();
    ArchiveRelationKill();
}

void TaskRelationKill() {
    // The file handler goes before its relation, and each pointer is cleared only after its
    // object's kill() has run.
    TaskFileKill();
    if (todoRelation)
        todoRelation->kill();
    todoRelation = nullptr;
}

void StaffRelationKill() {
    StaffFileKill();
    if (staffRelation)
        staffRelation->kill();
    staffRelation = nullptr;
}

void DeptRelationKill() {
    DeptFileKill();
    if (deptRelation)
        deptRelation->kill();
    deptRelation = nullptr;
}

void ArchiveRelationKill() {
    ArchiveFileKill();
    if (archiveRelation)
        archiveRelation->kill();
    archiveRelation = nullptr;
}

void TaskFileKill() {
    if (todoHandler)
        todoHandler->kill();
    todoHandler = nullptr;
}

void StaffFileKill() {
    if (staffHandler)
        staffHandler->kill();
    staffHandler = nullptr;
}

void DeptFileKill() {
    if (deptHandler)
        deptHandler->kill();
    deptHandler = nullptr;
}

void ArchiveFileKill() {
    if (archiveHandler)
        archiveHandler->kill();
    archiveHandler = nullptr;
}

// --- defaults and checks ------------------------------------------------------------------------

void TaskPrimeFields(FileHandler& handler) {
    auto& r = handler.record<TodoRecord>();
    r.DateEntered = today();
    r.Priority = "Medium";
    r.Status = "Pending";
    r.ActiveAlarm = "No";
}

// Same defaults as a new task except the priority, which is High here and Medium there.
void ArchivePrimeFields(FileHandler& handler) {
    auto& r = handler.record<ArchiveRecord>();
    r.DATEENTERED = today();
    r.PRIORITY = "High";
    r.STATUS = "Pending";
    r.ACTIVEALARM = "No";
}

int TaskValidateField(FileHandler& handler, int field, bool report) {
    // Called for each field, but only the percentage has a rule; the rest pass with 0.
    if (field != Tod::PERCENTCOMPLETE)
        return 0;
    return checkPercent(handler, field, report, handler.record<TodoRecord>().PERCENTCOMPLETE.get());
}

int ArchiveValidateField(FileHandler& handler, int field, bool report) {
    if (field != Arc::PERCENTCOMPLETE)
        return 0;
    return checkPercent(handler, field, report,
                        handler.record<ArchiveRecord>().PERCENTCOMPLETE.get());
}

namespace {
void bindNotes(FileHandler& handler, SymbolTable& symbols) {
    // A copy of the layout, so clearing its fields leaves the handler's own untouched. What
    // remains to bind is the notes, with the table's prefix.
    LayoutDef notesOnly = handler.layout();
    notesOnly.fields.clear();
    symbols.bindRecord(notesOnly, handler.recordSource());
}
} // namespace

void TaskBindFields(FileHandler& handler, SymbolTable& symbols) {
    bindNotes(handler, symbols);
}

void ArchiveBindFields(FileHandler& handler, SymbolTable& symbols) {
    bindNotes(handler, symbols);
}

} // namespace dlv
