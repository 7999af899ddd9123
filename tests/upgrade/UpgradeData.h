// The tasks the upgraders' tests convert, with what each must become.
#pragma once

#include "tests/upgrade/UpgradeFixtures.h"

namespace upgradetest {

inline DayNumber testToday() {
    return dayNumberOf(2026, 12, 21);
}
inline DayNumber d0() {
    return dayNumberOf(2026, 11, 2);
}

// A notes text of exactly 7000 characters, not all of them ASCII.
inline QString longMemo() {
    QString s = QStringLiteral("Kästen prüfen; Größe notieren. ");
    while (s.size() < 7000)
        s += QStringLiteral("ÄÖÜ äöü ß é ");
    return s.left(7000);
}

// Version 1.5 tasks: the priority texts and completion states the mapping tells apart.
inline QList<Task> v15Tasks() {
    QList<Task> l;
    Task a;
    a.task = QStringLiteral("Call Ann");
    a.assigned = QStringLiteral("Ann");
    a.dept = QStringLiteral("Sales");
    a.entered = d0();
    a.due = d0() + 10;
    a.priority = QStringLiteral("High");
    a.status = QStringLiteral("Pending");
    a.showOverDue = QStringLiteral("Show");
    a.alarmTime = clockOf(10, 30);
    a.activeAlarm = QStringLiteral("Yes");
    a.alarmDate = d0() + 9;
    a.cost = QStringLiteral("1234567");
    a.percent = QStringLiteral("45.50");
    a.isNote = QStringLiteral("*");
    a.other = QStringLiteral("other of Ann");
    a.other2 = QStringLiteral("second other of Ann");
    a.memo = QStringLiteral("Ring before noon.\r\nAsk about the invoice.");
    a.memo2 = QStringLiteral("spare notes");
    l << a;

    Task b;
    b.task = QStringLiteral("buy milk");
    b.assigned = QStringLiteral("Bob");
    b.dept = QStringLiteral("Home");
    b.entered = d0() + 1;
    b.priority = QStringLiteral("Medium");
    b.status = QStringLiteral("Complete"); // no completion date: gets today
    b.showOverDue = QStringLiteral("NoShow");
    b.activeAlarm = QStringLiteral("No");
    b.percent = QStringLiteral("100.00");
    l << b;

    Task c;
    c.task = QStringLiteral("Fix roof");
    c.entered = d0() + 2;
    c.due = d0() + 3;
    c.priority = QStringLiteral("Low");
    c.status = QStringLiteral("Complete");
    c.dateComplete = d0() + 5; // kept
    c.cost = QStringLiteral("-250");
    l << c;

    Task d;
    d.task = QStringLiteral("Plan trip");
    d.assigned = QStringLiteral("Cleo");
    d.dept = QStringLiteral("Sales");
    d.entered = d0() + 3;
    d.due = d0() + 20;
    d.priority = QStringLiteral("high");   // not "High": 3
    d.status = QStringLiteral("complete"); // not "Complete": no date
    d.alarmTime = clockOf(0, 0, 1);        // one second after midnight
    l << d;

    Task e;
    e.task = QStringLiteral("Write report");
    e.assigned = QStringLiteral("Ann");
    e.dept = QStringLiteral("Office");
    e.entered = d0() + 4;
    e.due = d0() + 10;
    e.status = QStringLiteral("Pending"); // blank priority: 3
    e.alarmDate = d0() + 30;              // an alarm date without the alarm on
    l << e;

    Task f;
    f.task = QStringLiteral("Überprüfung der Kästen");
    f.assigned = QStringLiteral("Zoë");
    f.dept = QStringLiteral("Lager");
    f.entered = d0() + 5;
    f.priority = QStringLiteral("MEDIUM"); // 3
    f.status = QStringLiteral("Pending");
    f.percent = QStringLiteral("0.01");
    f.memo = longMemo();
    f.memo2 = QStringLiteral("zweite Notiz");
    l << f;
    return l;
}

// What upgrade15 makes of them (version 2.0).
inline QList<Task> v20From15(DayNumber today = testToday()) {
    QList<Task> l = v15Tasks();
    const int numbers[] = {1, 2, 3, 3, 3, 3};
    for (int i = 0; i < l.size(); ++i)
        l[i].priority123 = numbers[i];
    l[1].dateComplete = today;
    return l;
}

// And upgrade22 then: the same, with a blank change stamp.
inline QList<Task> currentFrom15(DayNumber today = testToday()) {
    return v20From15(today);
}

// Version 2.0 tasks: a stored priority number that disagrees with its text is kept, and a
// completed task without completion date stays without.
inline QList<Task> v20Tasks() {
    QList<Task> l;
    Task p;
    p.task = QStringLiteral("Alpha");
    p.assigned = QStringLiteral("Dan");
    p.dept = QStringLiteral("IT");
    p.entered = d0();
    p.due = d0() + 1;
    p.priority = QStringLiteral("High");
    p.priority123 = 3;
    p.status = QStringLiteral("Complete");
    p.showOverDue = QStringLiteral("Show");
    p.activeAlarm = QStringLiteral("Yes");
    p.alarmDate = d0() + 1;
    p.alarmTime = clockOf(23, 59, 59, 99);
    p.cost = QStringLiteral("9999999");
    p.percent = QStringLiteral("99.99");
    p.isNote = QStringLiteral("*");
    p.other = QStringLiteral("o");
    p.other2 = QStringLiteral("o2");
    p.memo = QStringLiteral("line one\nline two");
    p.memo2 = QStringLiteral("two");
    l << p;

    Task q;
    q.task = QStringLiteral("beta");
    q.assigned = QStringLiteral("Eve");
    q.priority = QStringLiteral("Low");
    q.priority123 = 1;
    q.status = QStringLiteral("Pending");
    q.dateComplete = d0() + 7;
    l << q;

    Task r;
    r.task = QStringLiteral("Gamma");
    r.dept = QStringLiteral("IT");
    r.priority = QStringLiteral("Medium");
    r.priority123 = 2;
    r.status = QStringLiteral("On Hold");
    r.activeAlarm = QStringLiteral("No");
    r.memo = longMemo();
    l << r;
    return l;
}

// A current task file: change stamps set.
inline QList<Task> currentTasks() {
    QList<Task> l = v20Tasks();
    l[0].updateDate = d0() + 2;
    l[0].updateTime = clockOf(9, 15);
    l[2].updateDate = d0() + 3;
    return l;
}

} // namespace upgradetest
