// The table of procedures called on the caller's thread.
#include "taskmgr/TaskCalls.h"

#include <map>

namespace {

std::map<QString, TaskCallBody>& table() {
    // A null body: the procedure is not part of the program yet.
    static std::map<QString, TaskCallBody> t = {
        {QStringLiteral("Selectstaff"), nullptr},          {QStringLiteral("SelectDept"), nullptr},
        {QStringLiteral("lookupName"), nullptr},           {QStringLiteral("lookupDept"), nullptr},
        {QStringLiteral("PrintCurrentTaskOnly"), nullptr},
    };
    return t;
}

} // namespace

TaskCallBody taskCall(const QString& name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : it->second;
}

void setTaskCall(const QString& name, TaskCallBody body) {
    table()[name] = body;
}

void runTaskCall(const QString& name) {
    if (TaskCallBody b = taskCall(name))
        b();
}
