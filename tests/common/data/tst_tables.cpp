// The four table layouts: their shape, the keys in registration order, and how the keys sort
// and leave records out, checked through the record layer.
#include "common/data/Tables.h"
#include "platform/records/RecordFile.h"
#include "platform/records/RecordImage.h"
#include "platform/records/RecordView.h"

#include <QtTest>

using namespace dlv;

namespace {

// Any name other than the three tested here falls through to the DEPT layout, so a misspelt table
// in a data row is not rejected at this point. It shows up later, when shape() compares the table
// name or keys() compares the key name.
const LayoutDef& layoutNamed(const QString& table) {
    if (table == "TODO")
        return todoLayout();
    if (table == "ARCHIVE")
        return archiveLayout();
    if (table == "STAFF")
        return staffLayout();
    return deptLayout();
}

// "TOD:ActiveAlarm-,TOD:AlarmDate" for a key's parts ("-" marks a descending part).
QString partsOf(const LayoutDef& l, const KeyDef& k) {
    // A part holds its field as an index into the layout's fields, so k has to be a key of this
    // same layout l.
    QStringList out;
    for (const auto& p : k.parts)
        out << l.fields[p.field].name + (p.descending ? "-" : "");
    return out.join(',');
}

// Returns the text of one field for each record the key holds, in that key's order. A record that
// an optional key leaves out is missing from the list, so one comparison checks both sorting and
// omission.
QStringList walk(RecordFile& file, int key, int field) {
    QStringList out;
    RecordView v(file);
    // The order is chosen before the walk starts, because the walk follows the key set on the
    // view.
    v.setKeyOrder(key);
    v.walk([&](const char* image, RecordPosition) {
        out << RecordImage::text(file.layout(), image, field);
        // Returning true lets the walk carry on to the next record, so the list covers the whole
        // key.
        return true;
    });
    return out;
}

} // namespace

// Qt Test runs the private slots as tests and pairs each one with the slot of the same name ending
// in _data, running it once per row. The layout tests read only the definitions. The key tests
// create a file, fill it through its record buffer, walk it in key order and close it, and they
// depend on init() for an empty start.
class TestTables : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and again before each data row. The ordering
    // tests add the same records for every row, so files left from the row before would bring
    // duplicates into the unique keys and extra names into the walks.
    void init() {
        for (const char* f : {"TODO.TPS", "ARCHIVE.TPS"})
            RecordFile::removeFile(f);
    }

    // Values are streamed in the order the columns were added, and their types must match the
    // columns, since QFETCH looks a value up by both name and type.
    void shape_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("fields");
        QTest::addColumn<QStringList>("notes");
        // The number of keys is checked here, while keys_data() lists them one by one. A key added
        // to a layout needs both this count and a new row there.
        QTest::addColumn<int>("keys");
        QTest::newRow("TODO") << "TODO"
                              << "TOD" << 296 << 20 << QStringList{"TOD:memo", "TOD:memo2"} << 11;
        QTest::newRow("ARCHIVE") << "ARCHIVE"
                                 << "ARC" << 292 << 19 << QStringList{"ARC:memo", "ARC:memo2"}
                                 << 10;
        QTest::newRow("STAFF") << "STAFF"
                               << "STA" << 70 << 2 << QStringList{} << 2;
        QTest::newRow("DEPT") << "DEPT"
                              << "DEP" << 38 << 2 << QStringList{} << 1;
    }
    void shape() {
        QFETCH(QString, table);
        QFETCH(QString, prefix);
        QFETCH(int, size);
        QFETCH(int, fields);
        QFETCH(QStringList, notes);
        QFETCH(int, keys);
        const LayoutDef& l = layoutNamed(table);
        QCOMPARE(l.table, table);
        QCOMPARE(l.prefix, prefix);
        QCOMPARE(int(l.recordSize), size);
        QCOMPARE(int(l.fields.size()), fields);
        QCOMPARE(int(l.keys.size()), keys);
        // The names are gathered in layout order, so swapping two notes fails the comparison. For
        // STAFF and DEPT the loop does not run and the empty lists match.
        QStringList n;
        for (const auto& x : l.notes) {
            n << x.name;
            QCOMPARE(int(x.maxChars), 7000);
        }
        QCOMPARE(n, notes);
        // The fields tile the record without gaps.
        std::size_t at = 0;
        for (const auto& f : l.fields) {
            // An overlap fails here as well as a gap, because the offset must equal the summed
            // sizes of all the fields before it.
            QCOMPARE(f.offset, at);
            at += f.size;
        }
        // Catches bytes left over after the last field, which the offset checks inside the loop
        // cannot see.
        QCOMPARE(int(at), size);
    }

    // An archive record is a 4-byte number followed by the first 18 task fields, so archive field
    // i + 1 matches task field i, moved on by 4. As 292 - 4 = 288, the two remaining task fields
    // take up the last 8 of the 296 bytes.
    void archiveFieldsFollowTaskFields() {
        const LayoutDef& t = todoLayout();
        const LayoutDef& a = archiveLayout();
        for (int i = 0; i < 18; ++i) {
            // mid(4) drops the prefix and its colon, and upper case evens out the spelling, so
            // TOD:DueDate and ARC:DUEDATE both become DUEDATE.
            QCOMPARE(a.fields[i + 1].name.mid(4).toUpper(), t.fields[i].name.mid(4).toUpper());
            QCOMPARE(a.fields[i + 1].offset, t.fields[i].offset + 4);
            QCOMPARE(a.fields[i + 1].type, t.fields[i].type);
            QCOMPARE(a.fields[i + 1].size, t.fields[i].size);
            QCOMPARE(a.fields[i + 1].decimals, t.fields[i].decimals);
        }
    }

    void fieldNamesIgnoreCase() {
        QCOMPARE(todoLayout().fieldIndex("tod:duedate"), int(Tod::DueDate));
        QCOMPARE(todoLayout().fieldIndex("TOD:PercentComplete"), int(Tod::PERCENTCOMPLETE));
        QCOMPARE(archiveLayout().fieldIndex("arc:task"), int(Arc::TASK));
        // Notes are numbered apart from the fields, starting at 0, so the second memo is 1.
        QCOMPARE(todoLayout().notesIndex("TOD:MEMO2"), 1);
        QCOMPARE(todoLayout().keyIndex("tod:keystaff"), int(Tod::KeyStaff));
        // An unknown name gives -1, which callers must check before using the result as an index.
        QCOMPARE(todoLayout().fieldIndex("TOD:Nothing"), -1);
    }

    // Every key in registration order with its parts, flags and description.
    void keys_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parts");
        QTest::addColumn<bool>("unique");
        QTest::addColumn<bool>("optional");
        QTest::addColumn<QString>("description");
        // The lambda keeps the values in column order and turns the C strings into QString, the
        // type the columns declare. The key name also serves as the row's name in the test output.
        auto row = [](const char* t, int i, const char* n, const char* p, bool u, bool o,
                      const char* d) {
            QTest::newRow(n) << QString(t) << i << QString(n) << QString(p) << u << o << QString(d);
        };
        row("TODO", 0, "TOD:KEYTASK", "TOD:Task", true, false, "Task sorted - no sub-sorts");
        row("TODO", 1, "TOD:KEYASSIGNED", "TOD:Assigned,TOD:TaskDept,TOD:Status,TOD:DueDate", false,
            false, "Staff - Dept - Status - Due");
        row("TODO", 2, "TOD:KEYTASKDEPT", "TOD:TaskDept,TOD:Assigned,TOD:Status,TOD:DueDate", false,
            false, "Dept - Assigned - Status - Priority - Due");
        row("TODO", 3, "TOD:KEYDATEENTERED",
            "TOD:DateEntered,TOD:TaskDept,TOD:Assigned,TOD:DueDate,TOD:PRIORITY123", false, false,
            "Date Entered - Dept - Staff - Due - Priority");
        row("TODO", 4, "TOD:KEYDUEDATEDEPT",
            "TOD:DueDate,TOD:TaskDept,TOD:Assigned,TOD:PRIORITY123", false, true,
            "Due Date - Dept - Staff - Priority");
        row("TODO", 5, "TOD:KEYSTATUS", "TOD:Status,TOD:TaskDept,TOD:Assigned,TOD:PRIORITY123",
            false, false, "Status - Dept - Staff - Priority");
        row("TODO", 6, "TOD:KEYALARM",
            "TOD:ActiveAlarm-,TOD:AlarmDate,TOD:AlarmTime,TOD:PRIORITY123,TOD:Status,TOD:Task",
            true, true, "Sort By Alarm Date & Time");
        row("TODO", 7, "TOD:KEYPRIORITY", "TOD:PRIORITY123,TOD:TaskDept,TOD:Assigned,TOD:DueDate",
            false, true, "Priority Key - Dept - Staff - Due");
        row("TODO", 8, "TOD:KeyStaff", "TOD:Assigned", false, true, "TOD:KeyStaff");
        row("TODO", 9, "TOD:KeyDept", "TOD:TaskDept", false, true, "TOD:KeyDept");
        row("TODO", 10, "TOD:KeyDueDate", "TOD:DueDate,TOD:PRIORITY123,TOD:TaskDept", false, false,
            "TOD:KeyDueDate");
        row("ARCHIVE", 0, "ARC:KEY_AUTONUMBER", "ARC:AUTONUMBER", true, true,
            "Primary Key for Archive");
        row("ARCHIVE", 1, "ARC:KEYTASK", "ARC:TASK", false, false, "Task sorted - no sub-sorts");
        row("ARCHIVE", 2, "ARC:KEYDATECOMPLETED",
            "ARC:DATECOMPLETE,ARC:Assigned,ARC:PRIORITY,ARC:TASK", false, true,
            "Sort by date completed, then staff, and priority");
        row("ARCHIVE", 3, "ARC:KEYASSIGNED", "ARC:Assigned,ARC:TaskDept,ARC:STATUS,ARC:DUEDATE",
            false, false, "Staff - Dept - Status - Due");
        row("ARCHIVE", 4, "ARC:KEYTASKDEPT", "ARC:TaskDept,ARC:Assigned,ARC:STATUS,ARC:DUEDATE",
            false, false, "Dept - Assigned - Status - Priority - Due");
        row("ARCHIVE", 5, "ARC:KEYDATEENTERED",
            "ARC:DATEENTERED,ARC:TaskDept,ARC:Assigned,ARC:DUEDATE,ARC:PRIORITY123", false, false,
            "Date Entered - Dept - Staff - Due - Priority");
        row("ARCHIVE", 6, "ARC:KEYDUEDATEDEPT",
            "ARC:DUEDATE,ARC:TaskDept,ARC:Assigned,ARC:PRIORITY123", false, true,
            "Due Date - Dept - Staff - Priority");
        row("ARCHIVE", 7, "ARC:KEYPRIORITY",
            "ARC:PRIORITY123,ARC:TaskDept,ARC:Assigned,ARC:DUEDATE", false, true,
            "Priority Key - Dept - Staff - Due");
        row("ARCHIVE", 8, "ARC:KeyStaff", "ARC:Assigned", false, true, "ARC:KeyStaff");
        row("ARCHIVE", 9, "ARC:KeyDept", "ARC:TaskDept", false, true, "ARC:KeyDept");
        row("STAFF", 0, "STA:KeyStaffname", "STA:STAFFNAME", true, true, "STA:KeyStaffname");
        row("STAFF", 1, "STA:Keydepartment", "STA:DEPARTMENT", false, false, "STA:Keydepartment");
        row("DEPT", 0, "DEP:KeyDept", "DEP:DEPTNAME", false, true, "DEP:KeyDept");
    }
    void keys() {
        QFETCH(QString, table);
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, parts);
        QFETCH(bool, unique);
        QFETCH(bool, optional);
        QFETCH(QString, description);
        const LayoutDef& l = layoutNamed(table);
        // The index is the key's place in registration order. The same numbers select a key in the
        // walks, so reordering the keys of a layout changes which key a number means.
        const KeyDef& k = l.keys.at(index);
        QCOMPARE(k.name, name);
        QCOMPARE(partsOf(l, k), parts);
        QCOMPARE(k.unique, unique);
        QCOMPARE(k.optional, optional);
        QCOMPARE(k.description, description);
        // No column is needed for this flag, as ARC:KEY_AUTONUMBER is the one key expected to have
        // it.
        QCOMPARE(k.autoNumber, name == "ARC:KEY_AUTONUMBER");
    }

    // Four tasks whose values set every key a different order; a task with all key fields
    // blank or zero is left out of the optional keys.
    void everyTaskKeyOrder_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("order");
        // The cast matters: the column is declared as int, and an enumerator streamed as its own
        // type would not match it. The order also shows that case is ignored, with Bravo between
        // alpha and charlie.
        QTest::newRow("KEYTASK") << int(Tod::KEYTASK)
                                 << QStringList{"alpha", "Bravo", "charlie", "delta"};
        QTest::newRow("KEYASSIGNED")
            << int(Tod::KEYASSIGNED) << QStringList{"delta", "Bravo", "charlie", "alpha"};
        // charlie's "sales" and alpha's "Sales" count as equal, so the next part decides and Bob
        // comes before Cid.
        QTest::newRow("KEYTASKDEPT")
            << int(Tod::KEYTASKDEPT) << QStringList{"delta", "Bravo", "charlie", "alpha"};
        QTest::newRow("KEYDATEENTERED")
            << int(Tod::KEYDATEENTERED) << QStringList{"Bravo", "charlie", "delta", "alpha"};
        // alpha has due date 0 but stays in, because its department, staff and priority are
        // filled. It sorts first, ahead of 40 and 50, while delta has all four parts empty and is
        // left out.
        QTest::newRow("KEYDUEDATEDEPT")
            << int(Tod::KEYDUEDATEDEPT) << QStringList{"alpha", "charlie", "Bravo"};
        QTest::newRow("KEYSTATUS")
            << int(Tod::KEYSTATUS) << QStringList{"delta", "Bravo", "charlie", "alpha"};
        // The first part runs downwards: Yes for Bravo, then No, then blank for charlie. The date
        // runs upwards, so among the two No tasks alpha with 0 comes before delta with 5.
        QTest::newRow("KEYALARM") << int(Tod::KEYALARM)
                                  << QStringList{"Bravo", "alpha", "delta", "charlie"};
        QTest::newRow("KEYPRIORITY")
            << int(Tod::KEYPRIORITY) << QStringList{"Bravo", "charlie", "alpha"};
        QTest::newRow("KeyStaff") << int(Tod::KeyStaff) << QStringList{"Bravo", "charlie", "alpha"};
        // The department is the only part here, so alpha and charlie tie and keep the order in
        // which they were added.
        QTest::newRow("KeyDept") << int(Tod::KeyDept) << QStringList{"Bravo", "alpha", "charlie"};
        // This key is not optional, so delta stays in. It shares due date 0 with alpha and goes
        // first because its priority is 0 against 3.
        QTest::newRow("KeyDueDate")
            << int(Tod::KeyDueDate) << QStringList{"delta", "alpha", "charlie", "Bravo"};
    }
    void everyTaskKeyOrder() {
        QFETCH(int, key);
        QFETCH(QStringList, order);
        RecordFile todo(todoLayout());
        // init() has removed the file, so open() has to be allowed to create it.
        todo.setCreate(true);
        QCOMPARE(todo.open(), 0);
        // The same four tasks are stored for every row, and only the key walked differs. delta
        // leaves department, staff, status, due date and priority empty to exercise the optional
        // keys.
        struct T {
            const char *task, *assigned, *dept;
            DayNumber entered, due;
            const char* status;
            short p123;
            const char* alarm;
            DayNumber alarmDate;
            ClockTime alarmTime;
        } rows[] = {
            {"alpha", "Cid", "Sales", 30, 0, "Pending", 3, "No", 0, 0},
            {"Bravo", "ann", "Admin", 10, 50, "complete", 1, "Yes", 20, clockOf(9, 0)},
            {"charlie", "Bob", "sales", 20, 40, "Pending", 2, "", 0, 0},
            {"delta", "", "", 25, 0, "", 0, "No", 5, 0},
        };
        for (const auto& r : rows) {
            // The buffer is reused for each add, so without clearing it the fields not set below
            // would carry over from the previous task.
            todo.clearBuffer();
            // t refers to the file's own buffer, so these assignments fill the record that add()
            // then stores.
            auto& t = todo.record<TodoRecord>();
            t.Task = r.task;
            t.Assigned = r.assigned;
            t.TaskDept = r.dept;
            t.DateEntered = r.entered;
            t.DueDate = r.due;
            t.Status = r.status;
            t.PRIORITY123 = r.p123;
            t.ActiveAlarm = r.alarm;
            t.AlarmDate = r.alarmDate;
            t.AlarmTime = r.alarmTime;
            QCOMPARE(todo.add(), 0);
        }
        QCOMPARE(walk(todo, key, Tod::Task), order);
        todo.close();
    }

    // The archive's keys over five records (shown by their numbers); two share a description.
    void everyArchiveKeyOrder_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("order");
        auto row = [](const char* name, int key, const char* order) {
            QTest::newRow(name) << key << QString(order).split(',');
        };
        row("KEY_AUTONUMBER", Arc::KEY_AUTONUMBER, "1,2,3,4,5");
        row("KEYTASK", Arc::KEYTASK, "3,2,5,1,4");
        // Record 4 has no completion date, staff or priority, yet its task text keeps it in this
        // optional key. The undated 4 and 1 come first, then among those dated 100 both of ann's
        // records, High before Low, and Cid's last.
        row("KEYDATECOMPLETED", Arc::KEYDATECOMPLETED, "4,1,5,2,3");
        // Records 5 and 2 agree in all four parts, so they stay in the order they were added, 5
        // before 2.
        row("KEYASSIGNED", Arc::KEYASSIGNED, "4,5,2,1,3");
        row("KEYTASKDEPT", Arc::KEYTASKDEPT, "4,5,2,1,3");
        row("KEYDATEENTERED", Arc::KEYDATEENTERED, "5,2,1,4,3");
        row("KEYDUEDATEDEPT", Arc::KEYDUEDATEDEPT, "3,1,5,2");
        // Record 4 is left out, having all four parts empty. Records 2 and 1 share priority 3, and
        // Admin sorts before sales.
        row("KEYPRIORITY", Arc::KEYPRIORITY, "5,3,2,1");
        row("KeyStaff", Arc::KeyStaff, "5,2,1,3");
        row("KeyDept", Arc::KeyDept, "5,2,3,1");
    }
    void everyArchiveKeyOrder() {
        QFETCH(int, key);
        QFETCH(QStringList, order);
        RecordFile arc(archiveLayout());
        arc.setCreate(true);
        QCOMPARE(arc.open(), 0);
        // The numbers are scrambled against the order of adding, so a walk in storage order cannot
        // pass for a sorted one. Both "alpha" and "ALPHA" are accepted because ARC:KEYTASK, unlike
        // TOD:KEYTASK, is not unique.
        struct A {
            unsigned number;
            const char *task, *assigned, *dept;
            DayNumber entered, due;
            const char *priority, *status;
            short p123;
            DayNumber completed;
        } rows[] = {
            {3, "alpha", "Cid", "Sales", 30, 0, "Medium", "Complete", 2, 100},
            {5, "Bravo", "ann", "Admin", 10, 50, "High", "complete", 1, 100},
            {1, "charlie", "Bob", "sales", 20, 40, "Low", "Pending", 3, 0},
            {4, "delta", "", "", 25, 0, "", "", 0, 0},
            {2, "ALPHA", "ann", "Admin", 10, 50, "Low", "complete", 3, 100},
        };
        for (const auto& r : rows) {
            arc.clearBuffer();
            auto& a = arc.record<ArchiveRecord>();
            a.AUTONUMBER = r.number;
            a.TASK = r.task;
            a.Assigned = r.assigned;
            a.TaskDept = r.dept;
            a.DATEENTERED = r.entered;
            a.DUEDATE = r.due;
            a.PRIORITY = r.priority;
            a.STATUS = r.status;
            a.PRIORITY123 = r.p123;
            a.DATECOMPLETE = r.completed;
            QCOMPARE(arc.add(), 0);
        }
        QCOMPARE(walk(arc, key, Arc::AUTONUMBER), order);
        arc.close();
    }

    // Active alarms ("Yes") first, then "No", then blank; within each by date and time.
    void alarmKeySortsActiveFirst() {
        RecordFile todo(todoLayout());
        todo.setCreate(true);
        QCOMPARE(todo.open(), 0);
        struct T {
            const char* task;
            const char* active;
            DayNumber date;
        } rows[] = {
            {"n1", "No", 10}, {"b1", "", 5}, {"y2", "Yes", 20}, {"y1", "yes", 10}, {"n0", "No", 3}};
        for (const auto& r : rows) {
            todo.clearBuffer();
            auto& t = todo.record<TodoRecord>();
            t.Task = r.task;
            t.ActiveAlarm = r.active;
            t.AlarmDate = r.date;
            QCOMPARE(todo.add(), 0);
        }
        // "yes" groups with "Yes", so y1 at date 10 comes before y2 at 20. b1 stays last although
        // its date 5 is earlier than n1's 10, because the active part is compared before the date.
        QCOMPARE(walk(todo, Tod::KEYALARM, Tod::Task), (QStringList{"y1", "y2", "n0", "n1", "b1"}));
        todo.close();
    }

    // An optional key holds no entry for a record whose key fields are all blank or zero.
    void optionalKeysLeaveOutBlankRecords() {
        RecordFile todo(todoLayout());
        todo.setCreate(true);
        QCOMPARE(todo.open(), 0);
        todo.clearBuffer();
        todo.record<TodoRecord>().Task = "nothing set";
        QCOMPARE(todo.add(), 0);
        todo.clearBuffer();
        auto& t = todo.record<TodoRecord>();
        t.Task = "no due date";
        t.TaskDept = "Sales";
        t.Assigned = "Ann";
        t.PRIORITY123 = 2;
        QCOMPARE(todo.add(), 0);
        // One filled part is enough to enter an optional key: the due date is 0, but the
        // department, staff and priority are set.
        QCOMPARE(walk(todo, Tod::KEYDUEDATEDEPT, Tod::Task), QStringList{"no due date"});
        QCOMPARE(walk(todo, Tod::KEYPRIORITY, Tod::Task), QStringList{"no due date"});
        QCOMPARE(walk(todo, Tod::KeyStaff, Tod::Task), QStringList{"no due date"});
        QCOMPARE(walk(todo, Tod::KeyDept, Tod::Task), QStringList{"no due date"});
        // KEYALARM ends with the description, so it is never all blank for a stored task.
        QCOMPARE(todo.records(Tod::KEYALARM), 2);
        // The keys that are not optional hold every task, TOD:KeyDueDate included.
        for (int k : {Tod::KEYTASK, Tod::KEYASSIGNED, Tod::KEYTASKDEPT, Tod::KEYDATEENTERED,
                      Tod::KEYSTATUS, Tod::KeyDueDate})
            QCOMPARE(todo.records(k), 2);
        todo.close();
    }

    // The archive's completion key sorts on the priority text; auto-number 0 has no entry.
    void archiveKeys() {
        RecordFile arc(archiveLayout());
        arc.setCreate(true);
        QCOMPARE(arc.open(), 0);
        // Task and completion date are the same and no staff is set, so only the priority text can
        // decide. It sorts alphabetically, not by urgency, which puts Low before Medium.
        for (const char* p : {"Medium", "High", "Low"}) {
            arc.clearBuffer();
            auto& a = arc.record<ArchiveRecord>();
            a.TASK = "same";
            a.PRIORITY = p;
            a.DATECOMPLETE = 100;
            QCOMPARE(arc.add(), 0);
        }
        QCOMPARE(walk(arc, Arc::KEYDATECOMPLETED, Arc::PRIORITY),
                 (QStringList{"High", "Low", "Medium"}));
        // Without a key, records() gives the count for the file itself, so all three were stored
        // although none was given a number.
        QCOMPARE(arc.records(), 3);
        arc.close();
    }

    // Midnight is stored as the same zero as an unset time, so the two cannot be told apart once
    // saved.
    void midnightAlarmTimeIsNoTime() {
        TodoRecord t;
        std::memset(&t, 0, sizeof t);
        t.AlarmTime = clockOf(0, 0);
        QCOMPARE(t.AlarmTime.get(), 0);
        // Looks at the stored bytes themselves, since get() alone would not show what goes into
        // the record.
        QCOMPARE(std::memcmp(t.AlarmTime.bytes, "\0\0\0\0", 4), 0);
        t.AlarmTime = clockOf(0, 1);
        QCOMPARE(t.AlarmTime.get(), clockOf(0, 1));
    }
};

// The guiless main sets up a QCoreApplication, so the tests need no display. The moc file is
// included below because a Q_OBJECT class defined in a .cpp needs its generated code compiled in
// the same unit.
QTEST_GUILESS_MAIN(TestTables)
#include "tst_tables.moc"
