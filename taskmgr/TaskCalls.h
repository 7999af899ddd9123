// The procedures that the task browse and the task form call on their own thread, by name:
// one table that each later procedure's author fills with a line, and tests with doubles.
// A name without a body answers cancelled, as a closed window would.
#pragma once

#include <QString>

using TaskCallBody = void (*)();

// "Selectstaff", "SelectDept", "lookupName", "lookupDept", "PrintCurrentTaskOnly".
TaskCallBody taskCall(const QString& name);
// Replaces the body of a name (tests; nullptr removes it).
void setTaskCall(const QString& name, TaskCallBody body);
// Runs the named procedure on this thread (the request and response travel through the
// thread's values as with any update procedure).
void runTaskCall(const QString& name);
