// Test hook of the record layer: make the Nth call of a named operation fail with a given code,
// standing in for permissions and disk faults (tests run as root).
//
//   FaultInjection::arm("add", 2, RecordError::FileSystemError);          // 2nd add anywhere
//   FaultInjection::arm("openWrite", 1, RecordError::AccessDenied, "STAFF.TPS");
//   ...
//   FaultInjection::disarmAll();
//
// Operation names: "open" (any open), "openWrite" (an open asking for write access), "create",
// "add", "put", "delete", "append", "build", "copy", "remove", "rename", "next", "previous",
// "get" (by key or position), "begin" (transaction or write lock), "commit", "view" (a page read
// or walk of a view). Counting starts when armed; each armed fault fires once, after which it is
// gone. The file filter, when given, is matched ignoring case against the file's name without
// folder ("todo.tps" matches "TODO.TPS"); with a filter only calls on that file are counted.
// A failed call does nothing but set the code as the file's last error.
#pragma once

#include <QString>

namespace dlv {

class FaultInjection {
public:
    static void arm(const QString& operation, int nth, int code, const QString& fileName = {});
    static void disarmAll();
    // How many armed faults have not fired yet.
    static int pending();
    static bool armed() { return pending() > 0; }

    // Called by the layer: returns the code to fail with, or 0.
    static int check(const QString& operation, const QString& fileName);
};

} // namespace dlv
