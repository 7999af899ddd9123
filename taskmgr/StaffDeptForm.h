// The form of one staff name or one department: insert, change (renaming cascades into the
// tasks), delete after the question, or view; the task tree calls it on its own thread.
#pragma once

#include "platform/classlib/UpdateForm.h"
#include "common/StaffDeptPair.h"

class StaffDeptForm : public dlv::UpdateForm {
public:
    // `window` is the form's description with its entry bound to this thread's buffer;
    // `entryUse` the name entry.
    StaffDeptForm(const StaffDeptPair& pair, dlv::WindowDesc (*window)(), QString entryUse);
    ~StaffDeptForm() override;

    dlv::Reply init() override;
    dlv::Reply kill() override;

private:
    const StaffDeptPair& pair_;
    dlv::WindowDesc (*window_)();
    QString entryUse_;
    bool tablesOpen_ = false;
};
