// The picture dialog of the export columns.
#include "common/ExportPictureDialog.h"

#include "platform/base/Services.h"
#include "platform/ui/Ctl.h"

namespace dlv {

ExportPictureDialog::ExportPictureDialog(const QString& picture)
    : WindowProcedure(QStringLiteral("AskExportPicture")) {
    L_PICTURE = picture;
}

WindowDesc ExportPictureDialog::pictureWindow() {
    WindowDesc w;
    w.caption = QStringLiteral("Enter Picture...");
    w.at = {-1, -1, 176, 44};
    w.font = {QStringLiteral("Arial"), 8};
    w.kind = WindowKind::Dialog;
    w.add(Ctl::prompt("?L_PICTURE:PROMPT", {8, 8, 30, 10}, "Picture:"));      // 1
    w.add(Ctl::entry("?L_PICTURE", {40, 8, 128, 10}, "@s30"));                // 2
    w.add(Ctl::button("?OkButton", {74, 24, 45, 14}, "&OK").defaultButton()); // 3
    w.add(Ctl::button("?CancelButton", {123, 24, 45, 14}, "&Cancel"));        // 4
    return w;
}

Reply ExportPictureDialog::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    WindowDesc desc = pictureWindow();
    desc.bindControl(QStringLiteral("?L_PICTURE"), bind(L_PICTURE));
    open(desc);
    setCloseControl(QStringLiteral("?CancelButton"));
    return Reply::GoOn;
}

// True when the picture is refused: the user is told (once per attempt) and the cursor goes
// back into the entry, which keeps its text.
bool ExportPictureDialog::refuse(bool alreadyTold) {
    if (L_PICTURE.str().startsWith(u'@'))
        return false;
    if (!alreadyTold)
        message(QStringLiteral("Pictures must begin with \"@\""),
                QStringLiteral("Invalid Picture!"), MessageIcon::Information);
    window().select(window().number(QStringLiteral("?L_PICTURE")));
    return true;
}

Reply ExportPictureDialog::takeAccepted() {
    const int f = field();
    if (f == window().number(QStringLiteral("?L_PICTURE"))) {
        refused_ = refuse(false);
        return Reply::Cycle;
    }
    if (f == window().number(QStringLiteral("?OkButton"))) {
        // OK takes the entry as it stands, checked again: a refused text is never the answer.
        window().update();
        const bool told = refused_;
        refused_ = false;
        if (refuse(told))
            return Reply::Cycle;
        result_ = L_PICTURE.str().leftJustified(30, u' ', true);
        post(EventCloseWindow);
        return Reply::Cycle;
    }
    refused_ = false;
    return WindowProcedure::takeAccepted();
}

QString ExportPictureDialog::ask(const QString& picture) {
    ExportPictureDialog d(picture);
    d.run();
    return d.result();
}

} // namespace dlv
