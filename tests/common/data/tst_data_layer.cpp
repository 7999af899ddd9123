// The data layer: set-up and tear-down, the opening rules, new-record defaults, field checks,
// duplicates, the rename cascade with its transaction, change detection across threads and
// processes, and a process killed in the middle of a cascade.
#include "common/data/DataLayer.h"
#include "platform/base/LogicalThread.h"
#include "platform/base/Services.h"
#include "platform/classlib/WindowProcedure.h"
#include "platform/expr/Expression.h"
#include "platform/records/FaultInjection.h"
#include "platform/records/RecordErrors.h"
#include "platform/records/RecordImage.h"
#include "platform/records/RecordTransaction.h"
#include "platform/records/RecordView.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>
#include <csignal>
#include <sqlite3.h>

using namespace dlv;

namespace {

// Tests the four tables of the data layer on real files in the working directory. Every test
// begins with a recording message service, a fixed clock, no armed faults and no data files, and
// only then starts the layer; afterwards handlers still open are closed before the layer is torn
// down. Helpers fill and fetch records through the buffer of the current thread, while views and
// separate SQLite connections show what is stored and locked. The same binary also acts as the
// second program in the process tests, with main choosing that role from its arguments.
const char* const kFiles[] = {"TODO.TPS", "STAFF.TPS", "DEPT.TPS", "ARCHIVE.TPS"};

// Tries to take the write lock of a data file from a connection of its own, without waiting.
bool writable(const char* file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite can hand back a connection even when opening fails, so it is closed here too;
        // closing a null one does nothing.
        sqlite3_close(db);
        return false;
    }
    // BEGIN IMMEDIATE asks for the write lock at once, and a new connection has no busy timeout,
    // so a lock held elsewhere fails without waiting. When it succeeds, the ROLLBACK gives the
    // lock back and leaves the file as it was.
    const bool ok =
        sqlite3_exec(db, "BEGIN IMMEDIATE; ROLLBACK;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

QString integrity(const char* file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, nullptr);
    QString out;
    // The check returns the single row "ok" or one row for each problem. The callback joins them
    // all, and returning 0 keeps SQLite sending rows.
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* p, int, char** v, char**) {
            *static_cast<QString*>(p) += QString::fromUtf8(v[0]);
            return 0;
        },
        &out, nullptr);
    sqlite3_close(db);
    return out;
}

// Records what was shown and whether the data files could be written at that moment.
class LockProbe : public ScriptedMessages {
public:
    int message(const MessageRequest& r) override {
        // Probed before the message is passed on, so it tells whether a transaction was still
        // holding either file at the moment the user would have been asked. The entry is true only
        // when both files are free.
        freeWhenShown.push_back(writable("TODO.TPS") && writable("STAFF.TPS"));
        return ScriptedMessages::message(r);
    }
    std::vector<bool> freeWhenShown;
};

// Priming comes first because it resets the whole record and would wipe a name set earlier. A
// failed comparison leaves only this helper: the test is marked failed but its next lines still
// run.
void addStaff(const QString& name) {
    staffHandler->primeRecord();
    staffRecord().STAFFNAME = name;
    QCOMPARE(staffHandler->insert(), ErrorLevel::Benign);
}

void addDept(const QString& name) {
    deptHandler->primeRecord();
    deptRecord().DEPTNAME = name;
    QCOMPARE(deptHandler->insert(), ErrorLevel::Benign);
}

// The department may be left out and is then blank. Descriptions have to differ, ignoring case, or
// the insert is refused.
void addTask(const QString& task, const QString& assigned, const QString& dept = {}) {
    todoHandler->primeRecord();
    todoRecord().Task = task;
    todoRecord().Assigned = assigned;
    todoRecord().TaskDept = dept;
    QCOMPARE(todoHandler->insert(), ErrorLevel::Benign);
}

// Clears the buffer, sets the key field and looks the record up; 0 from tryFetch means found.
// Edits not yet saved in this thread's staff buffer are lost, so tests fetch before they change a
// field.
bool fetchStaff(const QString& name) {
    staffFile().clearBuffer();
    staffRecord().STAFFNAME = name;
    return staffHandler->tryFetch(Sta::KeyStaffname) == 0;
}

bool fetchDept(const QString& name) {
    deptFile().clearBuffer();
    deptRecord().DEPTNAME = name;
    return deptHandler->tryFetch(Dep::KeyDept) == 0;
}

// Same pattern for tasks. A successful fetch is also what a later update needs, as it gives the
// record to be changed and the state it is compared with.
bool fetchTask(const QString& task) {
    todoFile().clearBuffer();
    todoRecord().Task = task;
    return todoHandler->tryFetch(Tod::KEYTASK) == 0;
}

// Task description -> assigned, read through a view of its own.
QMap<QString, QString> assignments(int field = Tod::Assigned) {
    QMap<QString, QString> out;
    RecordView v(todoFile());
    v.setKeyOrder(Tod::KEYTASK);
    v.walk([&](const char* image, RecordPosition) {
        // The description is the map's key, so two tasks sharing one would fall together; the
        // unique task key rules that out. Values come from the image handed to the callback, not
        // from the thread's buffer.
        out[RecordImage::text(todoLayout(), image, Tod::Task)] =
            RecordImage::text(todoLayout(), image, field);
        return true;
    });
    return out;
}

void seedRename() {
    addStaff("Ann");
    addStaff("Bob");
    addTask("t1", "Ann");
    // Three spellings of the same name must follow a rename of Ann. Anne only begins alike, and
    // the blank belongs to nobody, so both must be left alone.
    addTask("t2", "ANN");
    addTask("t3", "ann");
    addTask("t4", "Bob");
    addTask("t5", "Anne");
    addTask("t6", "");
}

// Child process bodies (the test binary started again with an argument).
int childChangeTask(const QString& task) {
    // A process of its own needs its own layer; it finds the same files because it inherits the
    // working directory. The exit code tells the parent what happened: 0 changed, 2 task not
    // found, 3 change refused.
    DataLayerInit();
    todoRelation->open();
    if (!fetchTask(task))
        return 2;
    todoRecord().OTHER = "changed elsewhere";
    const ErrorLevel l = todoRelation->update();
    todoRelation->close();
    DataLayerKill();
    return l == ErrorLevel::Benign ? 0 : 3;
}

// Renames the one staff record back and forth, Ann to Bob on even rounds and Bob to Ann on odd
// ones, until the process is killed or a step fails.
int childRenameForever() {
    setMessages(std::make_shared<ConsoleMessages>());
    DataLayerInit();
    staffRelation->open();
    std::fputs("ready\n", stdout);
    // Output to a pipe is buffered, so without the flush the parent would wait in vain for this
    // line.
    std::fflush(stdout);
    for (int i = 0;; ++i) {
        if (!fetchStaff(i % 2 ? "Bob" : "Ann"))
            return 2;
        staffRecord().STAFFNAME = i % 2 ? "Ann" : "Bob";
        if (staffRelation->update() != ErrorLevel::Benign)
            return 3;
        // Printed only after the update has succeeded, so each line the parent counts stands for
        // one finished cascade.
        std::fputs("renamed\n", stdout);
        std::fflush(stdout);
    }
}

} // namespace

class TestDataLayer : public QObject {
    Q_OBJECT

    std::shared_ptr<LockProbe> shown_;

    QStringList captions() const {
        QStringList out;
        for (const auto& s : shown_->shown)
            out << s.request.caption;
        return out;
    }
    QString lastText() const {
        // Calling back() on an empty list is undefined, so with no message the text is empty.
        return shown_->shown.empty() ? QString() : shown_->shown.back().request.text;
    }

private slots:
    void init() {
        // Kept as a member as well as handed to the program, so the tests can read what was shown
        // and script answers.
        shown_ = std::make_shared<LockProbe>();
        setMessages(shown_);
        setClock(std::make_shared<FakeClock>(dayNumberOf(2026, 3, 14), clockOf(9, 30)));
        // Faults must be gone before files are removed and the layer starts, or one left armed
        // could strike during the set-up.
        FaultInjection::disarmAll();
        for (const char* f : kFiles)
            RecordFile::removeFile(f);
        DataLayerInit();
    }
    void cleanup() {
        // A test that ends at a failed check leaves its tables open. Each handler counts its
        // openings, so it is closed until the count is 0; handlers are null if the layer was
        // already torn down.
        for (FileHandler* h : {todoHandler, staffHandler, deptHandler, archiveHandler})
            if (h)
                while (h->opened() > 0)
                    h->close();
        DataLayerKill();
        FaultInjection::disarmAll();
        setClock(nullptr);
        setMessages(nullptr);
    }

    void initSetsAndKillClearsEveryHandler() {
        QVERIFY(todoRelation && staffRelation && deptRelation && archiveRelation);
        struct Want {
            FileHandler* h;
            RelationHandler* r;
            const char* name;
            int size;
        } want[] = {{todoHandler, todoRelation, "ToDo", 296},
                    {staffHandler, staffRelation, "Staff", 70},
                    {deptHandler, deptRelation, "Dept", 38},
                    {archiveHandler, archiveRelation, "Archive", 292}};
        for (const auto& w : want) {
            QVERIFY(w.h);
            QCOMPARE(w.r->me(), w.h);
            QVERIFY(w.r->useTransactions());
            QCOMPARE(w.r->transactionTimeout(), 2000);
            QCOMPARE(w.h->fileName(), QString(w.name));
            QCOMPARE(int(w.h->bufferSize()), w.size);
            QVERIFY(w.h->create());
            QCOMPARE(w.h->openMode(), OpenMode::SharedReadWrite);
            QCOMPARE(w.h->keyCount(), int(w.h->layout().keys.size()));
            // Pointers are compared: all handlers report through the one shared error object.
            QCOMPARE(w.h->errors(), &globalErrors());
        }
        // These descriptions end up in the duplicate key messages, so changing one changes the
        // texts expected further down.
        QCOMPARE(todoHandler->keyDescription(Tod::KEYTASK), QString("Task sorted - no sub-sorts"));
        QCOMPARE(staffHandler->keyDescription(Sta::KeyStaffname), QString("STA:KeyStaffname"));
        DataLayerKill();
        QVERIFY(!todoHandler && !staffHandler && !deptHandler && !archiveHandler);
        QVERIFY(!todoRelation && !staffRelation && !deptRelation && !archiveRelation);
        DataLayerInit(); // the program may start the layer again (tests do)
        QVERIFY(todoHandler && archiveRelation);
    }

    // Procedures tell the program's error reporter their names as they start and end.
    void procedureNamesReachTheReporter() {
        // Entering returns the name that was in force before, and the caller keeps it to hand back
        // on leaving. The calls must therefore nest: inner is given back first, which restores
        // KVViewToo, then outer.
        const QString outer = enterProcedureName("KVViewToo");
        const QString inner = enterProcedureName("Updatetodo");
        QCOMPARE(globalErrors().procedureName(), QString("Updatetodo"));
        QCOMPARE(inner, QString("KVViewToo"));
        leaveProcedureName(inner);
        QCOMPARE(globalErrors().procedureName(), QString("KVViewToo"));
        leaveProcedureName(outer);
        QCOMPARE(globalErrors().procedureName(), outer);
    }

    // Opening TODO, STAFF or DEPT opens all three (creating them on a first start); ARCHIVE
    // opens only itself.
    void openingRules_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QList<int>>("opened"); // todo, staff, dept, archive
        QTest::newRow("TODO") << "TODO" << QList<int>{1, 1, 1, 0};
        QTest::newRow("STAFF") << "STAFF" << QList<int>{1, 1, 1, 0};
        QTest::newRow("DEPT") << "DEPT" << QList<int>{1, 1, 1, 0};
        QTest::newRow("ARCHIVE") << "ARCHIVE" << QList<int>{0, 0, 0, 1};
    }
    void openingRules() {
        QFETCH(QString, table);
        QFETCH(QList<int>, opened);
        RelationHandler* r = table == "TODO"    ? todoRelation
                             : table == "STAFF" ? staffRelation
                             : table == "DEPT"  ? deptRelation
                                                : archiveRelation;
        QCOMPARE(r->open(), ErrorLevel::Benign);
        FileHandler* hs[] = {todoHandler, staffHandler, deptHandler, archiveHandler};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(hs[i]->opened(), opened[i]);
            // The files were removed in init, so one that exists now was created by this opening.
            QCOMPARE(QFileInfo::exists(kFiles[i]), opened[i] == 1);
        }
        QCOMPARE(r->close(), ErrorLevel::Benign);
        // One close on the relation undoes the whole opening, including the tables it had opened
        // along with its own.
        for (auto* h : hs)
            QCOMPARE(h->opened(), 0);
        QVERIFY(shown_->shown.empty());
    }

    // A creation failure of one table ends the opening: the tables opened before it are closed.
    void creationFailureEndsTheOpening() {
        FaultInjection::arm("create", 1, RecordError::FileSystemError, "STAFF.TPS");
        QCOMPARE(todoRelation->open(), ErrorLevel::Fatal);
        QCOMPARE(captions(), QStringList{"File Creation Error"});
        QCOMPARE(lastText(), QString("Error: (File System Error) creating Staff."));
        for (FileHandler* h : {todoHandler, staffHandler, deptHandler})
            QCOMPARE(h->opened(), 0);
        QVERIFY(!QFileInfo::exists("STAFF.TPS"));
    }

    void refusedWriteAccessFallsBackToReadOnly() {
        todoRelation->open();
        addTask("t1", "Ann");
        todoRelation->close();
        // Both the first and the second attempt to open for writing are refused, which leaves
        // read-only access as the way to open the file.
        FaultInjection::arm("openWrite", 1, RecordError::AccessDenied, "TODO.TPS");
        FaultInjection::arm("openWrite", 2, RecordError::AccessDenied, "TODO.TPS");
        QCOMPARE(todoRelation->open(), ErrorLevel::Benign);
        QVERIFY(fetchTask("t1")); // reading works
        QVERIFY(todoHandler->readOnly());
        QCOMPARE(captions(), QStringList{"Access Denied"});
        QCOMPARE(lastText(), QString("Could not get write access to ToDo so trying read-only."));
        todoRecord().Status = "Complete";
        QCOMPARE(todoRelation->update(), ErrorLevel::Notify);
        QCOMPARE(captions(), (QStringList{"Access Denied", "Record was not updated"}));
        QCOMPARE(lastText(), QString("An error (Access Denied) was experienced when making "
                                     "changes to the ToDo file."));
        // Fetched again because the buffer still holds the refused Complete; the stored status is
        // Pending.
        QVERIFY(fetchTask("t1"));
        QCOMPARE(todoRecord().Status.str(), QString("Pending"));
    }

    void newTaskDefaults() {
        todoRelation->open();
        // Old values are put into the record and the notes first, so that priming has something to
        // clear.
        todoRecord().Task = "leftover";
        todoFile().setNotes(Tod::memo, "old notes");
        todoHandler->primeRecord();
        const char* image = todoFile().buffer();
        for (int f = 0; f < Tod::FieldCount; ++f) {
            switch (f) {
            case Tod::DateEntered:
                QCOMPARE(int(todoRecord().DateEntered), dayNumberOf(2026, 3, 14));
                break;
            case Tod::Priority:
                QCOMPARE(todoRecord().Priority.str(), QString("Medium"));
                break;
            case Tod::Status:
                QCOMPARE(todoRecord().Status.str(), QString("Pending"));
                break;
            case Tod::ActiveAlarm:
                QCOMPARE(todoRecord().ActiveAlarm.str(), QString("No"));
                break;
            default:
                // Every field without a case of its own must come out blank or zero. A field that
                // gains a default needs a case here, otherwise this check fails and names it.
                QVERIFY2(RecordImage::isBlankOrZero(todoLayout(), image, f),
                         qPrintable(todoLayout().fields[f].name));
            }
        }
        QCOMPARE(todoFile().notes(Tod::memo), QString());
        // Text fields are blank-padded.
        QCOMPARE(todoRecord().ShowOverDue.bytes[0], ' ');
    }

    void newArchiveDefaults() {
        archiveRelation->open();
        archiveHandler->primeRecord();
        QCOMPARE(int(archiveRecord().DATEENTERED), dayNumberOf(2026, 3, 14));
        // Archived tasks start with priority High, where new tasks start with Medium.
        QCOMPARE(archiveRecord().PRIORITY.str(), QString("High"));
        QCOMPARE(archiveRecord().STATUS.str(), QString("Pending"));
        QCOMPARE(archiveRecord().ACTIVEALARM.str(), QString("No"));
        QCOMPARE(archiveRecord().TASK.str(), QString());
        QCOMPARE(archiveRecord().AUTONUMBER.get(), 0u);
    }

    // The bounds pass; a value outside is refused with the range message whatever the answer,
    // and nothing is written, on insert and on change, for tasks and archived tasks.
    void percentComplete_data() {
        QTest::addColumn<bool>("archive");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<int>("answer");
        // Percentages are compared to two decimals, so 100.01 and -0.01 are the nearest values
        // outside the range. The refused rows also vary the answer, OK, Cancel or 0, because no
        // answer may let the value through.
        for (bool a : {false, true}) {
            const char* t = a ? "archive " : "task ";
            QTest::addRow("%s100", t) << a << "100" << true << 0;
            QTest::addRow("%s0", t) << a << "0" << true << 0;
            QTest::addRow("%s50.5", t) << a << "50.5" << true << 0;
            QTest::addRow("%s100.01 ok", t) << a << "100.01" << false << int(ButtonOk);
            QTest::addRow("%s-0.01 ok", t) << a << "-0.01" << false << int(ButtonOk);
            QTest::addRow("%s100.01 cancel", t) << a << "100.01" << false << int(ButtonCancel);
            QTest::addRow("%s-0.01 zero answer", t) << a << "-0.01" << false << 0;
        }
    }
    void percentComplete() {
        QFETCH(bool, archive);
        QFETCH(QString, value);
        QFETCH(bool, passes);
        QFETCH(int, answer);
        // Both tables take the same path: the relation gives its own handler, and field numbers
        // stand in for the named fields.
        RelationHandler* rel = archive ? archiveRelation : todoRelation;
        FileHandler* fh = rel->me();
        rel->open();
        fh->primeRecord();
        const int field = archive ? int(Arc::PERCENTCOMPLETE) : int(Tod::PERCENTCOMPLETE);
        const int task = archive ? int(Arc::TASK) : int(Tod::Task);
        RecordImage::setText(fh->layout(), fh->buffer(), task, "first");
        QVERIFY(RecordImage::setText(fh->layout(), fh->buffer(), field, value));
        shown_->answerNext(answer);
        // The insert must succeed exactly when the row says the value passes, and the record count
        // has to agree.
        QCOMPARE(fh->insert() == ErrorLevel::Benign, passes);
        QCOMPARE(fh->file()->records(), passes ? 1 : 0);
        if (!passes) {
            QCOMPARE(captions(), QStringList{"Range Error"});
            QCOMPARE(lastText(), QString("The value of Percent of task currently complete must be "
                                         "in range 0 .. 100."));
            QCOMPARE(fh->fieldDisplayText(field), QString("Percent of task currently complete"));
            // Unreported, the check refuses just the same.
            QVERIFY(fh->validateRecord(false) != 0);
            // Still one message: the check made with false refused the record without showing
            // anything.
            QCOMPARE(captions().size(), 1);
            return;
        }
        // The same value written by a change: a stored record that is then set out of range.
        QVERIFY(RecordImage::setText(fh->layout(), fh->buffer(), field, "100.01"));
        shown_->answerNext(answer);
        QCOMPARE(rel->update(), ErrorLevel::Notify);
        QCOMPARE(captions(), QStringList{"Range Error"});
        // The buffer still holds the refused 100.01, so the stored value is read through a view.
        RecordView v(*fh->file());
        v.setPhysicalOrder();
        std::vector<RecordView::Row> rows;
        // Up to five rows are asked for, so a second record written by mistake would show in the
        // count.
        v.readFirst(5, rows);
        QCOMPARE(rows.size(), std::size_t(1));
        // The expected text goes through Decimal with two places as well, so that both sides are
        // formatted alike.
        QCOMPARE(RecordImage::decimal(fh->layout(), rows[0].image.constData(), field).toString(),
                 Decimal::parse(value, 2)->toString());
    }

    void duplicateTaskIgnoringCaseIsRefused() {
        todoRelation->open();
        addTask("Call the bank", "Ann");
        // The buffer is primed again because after the first insert it still holds that record.
        todoHandler->primeRecord();
        todoRecord().Task = "CALL THE BANK";
        QCOMPARE(todoHandler->insert(), ErrorLevel::Notify);
        QCOMPARE(captions(), QStringList{"Duplicate Key Error"});
        QCOMPARE(lastText(), QString("Adding this record creates a duplicate entry for the key: "
                                     "Task sorted - no sub-sorts"));
        QCOMPARE(todoFile().records(), 1);
    }

    // A change that would duplicate the description is refused like an insert.
    void duplicateTaskOnChangeIsRefused() {
        todoRelation->open();
        addTask("Call the bank", "Ann");
        addTask("Write letters", "Bob");
        QVERIFY(fetchTask("Write letters"));
        todoRecord().Task = "call the BANK";
        QCOMPARE(todoRelation->update(), ErrorLevel::Notify);
        QCOMPARE(captions(), QStringList{"Duplicate Key Error"});
        QCOMPARE(lastText(), QString("Adding this record creates a duplicate entry for the key: "
                                     "Task sorted - no sub-sorts"));
        QVERIFY(fetchTask("Write letters"));
        QCOMPARE(todoRecord().Assigned.str(), QString("Bob"));
        // Exactly one message was shown, and at that moment neither file was locked.
        QCOMPARE(shown_->freeWhenShown, std::vector<bool>{true});
    }

    void archiveAllowsRepeatedDescriptions() {
        archiveRelation->open();
        QList<unsigned> numbers;
        for (int i = 0; i < 2; ++i) {
            archiveHandler->primeRecord();
            archiveRecord().TASK = "Same task";
            QCOMPARE(archiveHandler->insert(), ErrorLevel::Benign);
            // Numbers are given during the insert, so the value is read from the buffer
            // afterwards.
            numbers << archiveRecord().AUTONUMBER.get(); // numbered by the add
        }
        QCOMPARE(numbers, (QList<unsigned>{1, 2}));
        // Written with AUTONUMBER 0 by a plain add, as archiving does: no entry, no collision.
        archiveFile().clearBuffer();
        archiveRecord().TASK = "Same task";
        QCOMPARE(archiveFile().add(), 0);
        archiveFile().clearBuffer();
        archiveRecord().TASK = "Same task";
        QCOMPARE(archiveFile().add(), 0);
        QCOMPARE(archiveRecord().AUTONUMBER.get(), 0u);
        QCOMPARE(archiveFile().records(), 4);
        // All four records are stored, but the two with number 0 have no entry in this key, which
        // is why they do not collide.
        QCOMPARE(archiveFile().records(Arc::KEY_AUTONUMBER), 2);
        QVERIFY(shown_->shown.empty());
    }

    void staffNamesUniqueIgnoringCaseBlankAndDeptsRepeat() {
        staffRelation->open();
        addStaff("Ann");
        staffHandler->primeRecord();
        staffRecord().STAFFNAME = "aNN";
        QCOMPARE(staffHandler->insert(), ErrorLevel::Notify);
        QCOMPARE(captions(), QStringList{"Duplicate Key Error"});
        QCOMPARE(lastText(), QString("Adding this record creates a duplicate entry for the key: "
                                     "STA:KeyStaffname"));
        // A blank name does not count as a duplicate, so three of them can stand beside Ann,
        // making four records.
        addStaff("");
        addStaff("");
        addStaff("");
        QCOMPARE(staffFile().records(), 4);
        addDept("Sales");
        addDept("Sales");
        addDept("sales");
        QCOMPARE(deptFile().records(), 3);
        // Still only the message for aNN; the blank names and the repeated departments raised
        // none.
        QCOMPARE(captions().size(), 1);
    }

    // Ann to Anne rewrites Ann, ANN and ann (not Anne, Bob or blank); deleting Anne afterwards
    // leaves the tasks named Anne.
    void renameCascadesAndDeleteLeavesTasks() {
        staffRelation->open();
        seedRename();
        QVERIFY(fetchStaff("Ann"));
        staffRecord().STAFFNAME = "Anne";
        QCOMPARE(staffRelation->update(), ErrorLevel::Benign);
        // t5 was Anne before the rename and the others became so, which leaves them no longer
        // distinguishable. Deleting Anne must therefore leave all four as they are.
        const QMap<QString, QString> want{{"t1", "Anne"}, {"t2", "Anne"}, {"t3", "Anne"},
                                          {"t4", "Bob"},  {"t5", "Anne"}, {"t6", ""}};
        QCOMPARE(assignments(), want);
        QVERIFY(fetchStaff("Anne"));
        QCOMPARE(staffRelation->remove(), ErrorLevel::Benign);
        QVERIFY(!fetchStaff("Anne"));
        QCOMPARE(assignments(), want);
        QVERIFY(shown_->shown.empty());
    }

    void departmentRenameCascades() {
        deptRelation->open();
        addDept("Sales");
        addDept("Office");
        addTask("t1", "Ann", "Sales");
        addTask("t2", "Ann", "SALES");
        addTask("t3", "Ann", "Office");
        QVERIFY(fetchDept("Sales"));
        deptRecord().DEPTNAME = "Marketing";
        QCOMPARE(deptRelation->update(), ErrorLevel::Benign);
        // The map is read for the department field here. SALES follows the rename of Sales because
        // the match ignores case.
        QCOMPARE(
            assignments(Tod::TaskDept),
            (QMap<QString, QString>{{"t1", "Marketing"}, {"t2", "Marketing"}, {"t3", "Office"}}));
    }

    // A change of letter case only ends, and writes the new spelling into each task once.
    void caseOnlyRenameEnds() {
        staffRelation->open();
        seedRename();
        QVERIFY(fetchStaff("Ann"));
        // The new name still matches the old one when case is ignored, so a task already rewritten
        // would be found again by a search for Ann. The cascade has to move past it, or it would
        // never end.
        staffRecord().STAFFNAME = "ANN";
        QCOMPARE(staffRelation->update(), ErrorLevel::Benign);
        QCOMPARE(assignments(), (QMap<QString, QString>{{"t1", "ANN"},
                                                        {"t2", "ANN"},
                                                        {"t3", "ANN"},
                                                        {"t4", "Bob"},
                                                        {"t5", "Anne"},
                                                        {"t6", ""}}));
    }

    void renameOfBlankNameRewritesNoTask() {
        staffRelation->open();
        seedRename();
        addStaff("");
        staffFile().clearBuffer();
        RecordView v(staffFile());
        v.setPhysicalOrder();
        bool found = false;
        // Each step loads a staff record into the buffer and gives 0 while there is one. Leaving
        // the loop at the blank name keeps that record current for the update below.
        for (int e = v.start(); e == 0; e = v.next())
            if (staffRecord().STAFFNAME.isBlank()) {
                found = true;
                break;
            }
        QVERIFY(found);
        staffRecord().STAFFNAME = "Zed";
        QCOMPARE(staffRelation->update(), ErrorLevel::Benign);
        // A blank name in a task means nobody is assigned, so naming the blank staff record must
        // not assign t6 to Zed.
        QCOMPARE(assignments().value("t6"), QString(""));
        QVERIFY(fetchStaff("Zed"));
    }

    // The task held in this thread's buffer (a form editing it) is left as it is, and the
    // form's later save is refused because the cascade changed the stored task.
    void cascadeLeavesTheThreadsTaskBufferAlone() {
        staffRelation->open();
        seedRename();
        QVERIFY(fetchTask("t1"));
        todoRecord().OTHER = "unsaved edit";
        todoFile().setNotes(Tod::memo, "unsaved notes");
        // The array copies the 296 bytes, so it keeps the state from before the cascade for the
        // comparison afterwards.
        const QByteArray held(todoFile().buffer(), 296);
        const RecordPosition pos = todoFile().position();
        QVERIFY(fetchStaff("Ann"));
        staffRecord().STAFFNAME = "Anne";
        QCOMPARE(staffRelation->update(), ErrorLevel::Benign);
        QCOMPARE(QByteArray(todoFile().buffer(), 296), held);
        QCOMPARE(todoFile().notes(Tod::memo), QString("unsaved notes"));
        QCOMPARE(todoFile().position(), pos);
        // The cascade has stored Anne in t1 since this buffer was read, so the stored task no
        // longer matches what was read and the save is refused.
        QCOMPARE(todoRelation->update(), ErrorLevel::Notify);
        QCOMPARE(captions(), QStringList{"Record Was Not Updated"});
        QCOMPARE(assignments().value("t1"), QString("Anne"));
    }

    // Renaming to a name that exists is refused as a failed change and rolled back: no task
    // changes.
    void renameToExistingNameRollsBack() {
        staffRelation->open();
        seedRename();
        QVERIFY(fetchStaff("Ann"));
        // Differs from the stored Bob only in case, which the unique staff key treats as the same
        // name.
        staffRecord().STAFFNAME = "bob";
        const auto before = assignments();
        QCOMPARE(staffRelation->update(), ErrorLevel::Notify);
        // This caption differs only in letter case from "Record Was Not Updated", which reports a
        // record changed elsewhere. A duplicate met by a staff rename is reported as a failed
        // change, not as "Duplicate Key Error".
        QCOMPARE(captions(), QStringList{"Record was not updated"});
        QCOMPARE(lastText(), QString("An error (Creates Duplicate Key) was experienced when "
                                     "making changes to the Staff file."));
        QCOMPARE(assignments(), before);
        QVERIFY(fetchStaff("Ann"));
        QCOMPARE(shown_->freeWhenShown, std::vector<bool>{true});
    }

    // A failure in the middle of the cascade rolls back the staff record and the tasks already
    // rewritten, and the message comes after the transaction has ended.
    void failureInsideCascadeRollsBackThenReports() {
        staffRelation->open();
        seedRename();
        const auto before = assignments();
        QVERIFY(fetchStaff("Ann"));
        staffRecord().STAFFNAME = "Anne";
        const QByteArray entry(staffFile().buffer(), 70);
        // The second write to the task file fails, so one task has already been rewritten when the
        // cascade breaks off.
        FaultInjection::arm("put", 2, RecordError::FileSystemError, "TODO.TPS");
        QCOMPARE(staffRelation->update(), ErrorLevel::Notify);
        QCOMPARE(captions(), QStringList{"Record was not updated"});
        QCOMPARE(lastText(), QString("An error (File System Error) was experienced when making "
                                     "changes to the Staff file."));
        // True means the rollback was over before the message appeared; a message inside the
        // transaction would keep the files locked while it waits for an answer.
        QCOMPARE(shown_->freeWhenShown, std::vector<bool>{true});
        QCOMPARE(QByteArray(staffFile().buffer(), 70), entry);
        QCOMPARE(assignments(), before);
        {
            // The other context has buffers of its own, so fetching there leaves the entry with
            // Anne untouched. It also has to open and close the relation for itself.
            ScopedThreadContext other(6); // read beside this thread's held entry
            staffRelation->open();
            QVERIFY(fetchStaff("Ann"));
            QVERIFY(!fetchStaff("Anne"));
            staffRelation->close();
        }
        // The entry is kept as it was, so the change can be tried again as it stands.
        QCOMPARE(staffRecord().STAFFNAME.str(), QString("Anne"));
        // The fault was for one write and is used up. The rollback put back the record that was
        // first read, so the retry is not taken for a change made elsewhere.
        QCOMPARE(staffRelation->update(), ErrorLevel::Benign);
        QCOMPARE(assignments().value("t2"), QString("Anne"));
    }

    // Another program holding the write lock: the change waits 2 seconds, then is cancelled.
    void transactionThatCannotBeginIsCancelled() {
        staffRelation->open();
        seedRename();
        QVERIFY(fetchStaff("Ann"));
        staffRecord().STAFFNAME = "Anne";
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open_v2("TODO.TPS", &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // Only the task file is locked, yet a staff rename needs it as well, since its transaction
        // covers the tasks it rewrites.
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        QElapsedTimer t;
        t.start();
        const ErrorLevel l = staffRelation->update();
        const qint64 waited = t.elapsed();
        // The lock is released before any comparison, because a failed one returns at once and
        // would leave the file locked for cleanup.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QCOMPARE(l, ErrorLevel::Notify);
        // The lower bound leaves a little room under the timeout of 2000 ms for timer accuracy;
        // the upper one allows for a slow machine.
        QVERIFY2(waited >= 1900 && waited < 6000, qPrintable(QString::number(waited)));
        QCOMPARE(captions(), QStringList{"Transaction cancelled"});
        QCOMPARE(lastText(), QString("Error: (File Is Already Locked) attempting to frame the "
                                     "transaction on Staff."));
        QVERIFY(fetchStaff("Ann"));
        QCOMPARE(assignments().value("t1"), QString("Ann"));
    }

    void deleteCannotBeginIsCancelled() {
        staffRelation->open();
        addStaff("Ann");
        QVERIFY(fetchStaff("Ann"));
        // No file is named, so the fault applies to the next transaction begun, whichever files it
        // covers.
        FaultInjection::arm("begin", 1, RecordError::FileLocked);
        QCOMPARE(staffRelation->remove(), ErrorLevel::Notify);
        QCOMPARE(captions(), QStringList{"Transaction cancelled"});
        QVERIFY(fetchStaff("Ann"));
    }

    void changeDetectedBetweenThreads() {
        todoRelation->open();
        addTask("t1", "Ann");
        QVERIFY(fetchTask("t1"));
        {
            // Plays a second thread that reads, changes and closes the task while the outer buffer
            // still holds the older copy.
            ScopedThreadContext other(3);
            todoRelation->open();
            QVERIFY(fetchTask("t1"));
            todoRecord().Status = "Complete";
            QCOMPARE(todoRelation->update(), ErrorLevel::Benign);
            todoRelation->close();
        }
        todoRecord().Priority = "High";
        QCOMPARE(todoRelation->update(), ErrorLevel::Notify);
        QCOMPARE(captions(), QStringList{"Record Was Not Updated"});
        QVERIFY(fetchTask("t1"));
        // The first save wins: Complete from the other context stays and High from this one was
        // never written.
        QCOMPARE(todoRecord().Status.str(), QString("Complete"));
        QCOMPARE(todoRecord().Priority.str(), QString("Medium"));
    }

    void changeDetectedBetweenProcesses() {
        todoRelation->open();
        addTask("t1", "Ann");
        QVERIFY(fetchTask("t1"));
        QProcess child;
        // The test starts its own binary, and the argument sends it to childChangeTask instead of
        // the tests.
        child.start(QCoreApplication::applicationFilePath(), {"--child-change", "t1"});
        QVERIFY(child.waitForFinished(20000));
        // 0 proves that the child did change the task; otherwise the refusal below would have no
        // cause.
        QCOMPARE(child.exitCode(), 0);
        todoRecord().Priority = "High";
        QCOMPARE(todoRelation->update(), ErrorLevel::Notify);
        QCOMPARE(captions(), QStringList{"Record Was Not Updated"});
        QVERIFY(fetchTask("t1"));
        QCOMPARE(todoRecord().OTHER.str(), QString("changed elsewhere"));
    }

    // A program killed in the middle of renames leaves every task with one and the same name,
    // the staff record's, and sound files.
    void killedDuringCascadeLeavesAllOrNone_data() {
        QTest::addColumn<int>("delayMs");
        // The delays spread the kill over different moments of the endless renaming, so it can
        // strike within a cascade or between two.
        QTest::newRow("early") << 40;
        QTest::newRow("later") << 170;
        QTest::newRow("late") << 390;
        QTest::newRow("later still") << 777;
    }
    void killedDuringCascadeLeavesAllOrNone() {
        QFETCH(int, delayMs);
        staffRelation->open();
        addStaff("Ann");
        {
            QCOMPARE(todoHandler->useFile(), ErrorLevel::Benign);
            // One transaction covers all 1500 adds, as committing each by itself would be far
            // slower.
            RecordTransaction tx;
            QCOMPARE(tx.begin({&todoFile()}), 0);
            for (int i = 0; i < 1500; ++i) {
                todoHandler->primeRecord();
                todoRecord().Task = QString("task %1").arg(i);
                todoRecord().Assigned = "Ann";
                QCOMPARE(todoFile().add(), 0);
            }
            QCOMPARE(tx.commit(), 0);
        }
        // The parent lets go of the files and its layer, so that the child has them to itself.
        staffRelation->close();
        DataLayerKill();

        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--child-rename"});
        // The first output is the child's "ready" line, so the delay counts from the end of its
        // start-up and not from the launch.
        QVERIFY(child.waitForReadyRead(20000));
        QTest::qWait(delayMs);
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(20000));
        const int renames = QString::fromUtf8(child.readAllStandardOutput()).count("renamed");
        qInfo() << "renames completed before the kill:" << renames;
        // After a short delay the first rename may not be finished, so at least one is demanded
        // only of the two longest.
        if (delayMs > 300)
            QVERIFY(renames > 0);

        DataLayerInit();
        // Work the killed child left unfinished must be settled when the files are opened again,
        // before anything is compared.
        QCOMPARE(staffRelation->open(), ErrorLevel::Benign);
        QCOMPARE(staffHandler->useFile(), ErrorLevel::Benign);
        QCOMPARE(todoHandler->useFile(), ErrorLevel::Benign);
        QCOMPARE(staffFile().records(), 1);
        QStringList names;
        RecordView sv(staffFile());
        sv.walk([&](const char* image, RecordPosition) {
            names << RecordImage::text(staffLayout(), image, Sta::STAFFNAME);
            return true;
        });
        QCOMPARE(names.size(), 1);
        const auto tasks = assignments();
        QCOMPARE(tasks.size(), 1500);
        // The name may be Ann or Bob depending on when the kill came, so tasks are compared with
        // the staff record and not with a fixed name. A mixture would mean a cascade was half
        // stored.
        for (const QString& a : tasks)
            QCOMPARE(a, names[0]);
        staffRelation->close();
        QCOMPARE(integrity("TODO.TPS"), QString("ok"));
        QCOMPARE(integrity("STAFF.TPS"), QString("ok"));
        QVERIFY(shown_->shown.empty());
    }

    // The notes fields are known to expressions beside the record's fields.
    void expressionNames() {
        todoRelation->open();
        SymbolTable symbols;
        // Fields are bound before the record is filled, and the expression still sees the later
        // values because it reads the buffer when it is tested.
        todoHandler->bindFields(symbols);
        todoHandler->primeRecord();
        todoRecord().Task = "Plan";
        todoFile().setNotes(Tod::memo2, "second notes");
        // The mixed spellings show that names are found whatever their case.
        for (const char* name : {"TOD:Task", "tod:status", "TOD:memo", "TOD:MEMO2"})
            QVERIFY2(symbols.find(name), name);
        Expression e = Expression::compile("TOD:memo2 = 'second notes' AND UPPER(TOD:Status) = "
                                           "'PENDING' AND TOD:memo = ''",
                                           symbols);
        QVERIFY2(e.isValid(), qPrintable(e.error()));
        QVERIFY(e.test());
        {
            ScopedThreadContext other(4); // another thread's own cleared buffer
            // The same compiled expression reads the buffer of the thread that tests it; here the
            // second notes are empty, so the first condition fails.
            QVERIFY(!e.test());
        }
        SymbolTable arc;
        archiveHandler->bindFields(arc);
        for (const char* name : {"ARC:TASK", "ARC:memo", "ARC:memo2"})
            QVERIFY2(arc.find(name), name);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The child roles are settled before the test runner sees the arguments, which it would try to
    // read as its own. This one also needs a task name, hence at least three arguments.
    if (argc >= 3 && QByteArray(argv[1]) == "--child-change")
        return childChangeTask(QString::fromUtf8(argv[2]));
    if (argc >= 2 && QByteArray(argv[1]) == "--child-rename")
        return childRenameForever();
    TestDataLayer t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_data_layer.moc"
