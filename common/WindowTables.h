// The relation a window holds open on its thread from its init to its kill.
#pragma once

namespace dlv {
class RelationHandler;
}

class WindowTables {
public:
    // The handlers that take their file on this thread as soon as the relation is open.
    enum Files { NoFiles = 0, StaffFile = 1, DeptFile = 2 };

    // Which of the data layer's relations: the tasks' (with staff and departments) or the
    // departments' (with their tasks and staff). The global is read when opening and closing.
    enum Relation { TodoRelation, DeptRelation };

    explicit WindowTables(Relation relation);
    // A window that ends without its kill step still lets go of its relation.
    ~WindowTables() { close(); }
    WindowTables(const WindowTables&) = delete;
    WindowTables& operator=(const WindowTables&) = delete;

    // Opens the relation when the data layer has one; false when it did not open, and the
    // window does not open either.
    bool open(int files = NoFiles);
    // Closes what open() opened.
    void close();

private:
    dlv::RelationHandler*& relation_;
    bool open_ = false;
};
