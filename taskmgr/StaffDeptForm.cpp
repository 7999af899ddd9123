// The staff or department form on the class library's update form.
#include "taskmgr/StaffDeptForm.h"

#include "platform/ui/Window.h"

using namespace dlv;

StaffDeptForm::StaffDeptForm(const StaffDeptPair& pair, WindowDesc (*window)(), QString entryUse)
    : UpdateForm(QString::fromLatin1(pair.formProcedure)), pair_(pair), window_(window),
      entryUse_(std::move(entryUse)) {
    keepPosition = true;
    insertCaption = QString::fromUtf8(pair.insertCaption);
    changeCaption = QString::fromUtf8(pair.changeCaption);
    viewCaption = QString::fromUtf8(pair.viewCaption);
}

StaffDeptForm::~StaffDeptForm() = default;

Reply StaffDeptForm::init() {
    RelationHandler* relation = pair_.relation();
    if (!relation)
        return Reply::Break;
    setPrimary(relation);
    // Opens the tasks too, which a rename rewrites.
    if (relation->open() != ErrorLevel::Benign)
        return Reply::Break;
    tablesOpen_ = true;
    // A delete is carried out here, after its question, and the window never opens.
    if (Reply r = UpdateForm::init(); r != Reply::GoOn)
        return r;
    open(window_());
    setFirstField(entryUse_);
    setCancelControl(QStringLiteral("?CANCEL"));
    // Viewing, OK only closes: the update form saves nothing then.
    setOkControl(QStringLiteral("?OK"));
    return Reply::GoOn;
}

Reply StaffDeptForm::kill() {
    UpdateForm::kill();
    if (tablesOpen_ && pair_.relation())
        pair_.relation()->close();
    tablesOpen_ = false;
    return Reply::GoOn;
}
