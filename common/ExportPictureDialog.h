// The picture dialog "Enter Picture...": edits the display picture of one export column. It
// never hands back a picture that does not begin with "@".
#pragma once

#include "platform/base/Fields.h"
#include "platform/classlib/WindowProcedure.h"

namespace dlv {

class ExportPictureDialog : public WindowProcedure {
public:
    explicit ExportPictureDialog(const QString& picture);

    // Shows the dialog on the caller's thread and waits: the confirmed picture, blank-padded to
    // 30 characters, or an empty text when the user cancelled or closed it.
    static QString ask(const QString& picture);
    static WindowDesc pictureWindow();

    Reply init() override;
    Reply takeAccepted() override;

    FixedText<30> L_PICTURE{};
    QString result() const { return result_; }

private:
    bool refuse(bool alreadyTold);

    QString result_;
    bool refused_ = false; // the entry's own check has just told the user
};

} // namespace dlv
