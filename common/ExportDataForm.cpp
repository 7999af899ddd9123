// The plain-text report's instruction window.
#include "common/ExportDataForm.h"

#include "platform/ui/Window.h"

using namespace dlv;

ExportDataForm::ExportDataForm(std::function<void()> startReport, bool helpTips)
    : WindowProcedure(QStringLiteral("ExportDataForm")), startReport_(std::move(startReport)),
      helpTips_(helpTips) {}

ExportDataForm::~ExportDataForm() = default;

WindowDesc ExportDataForm::instructionWindow() {
    WindowDesc w;
    w.caption = QStringLiteral("Simple Text Report (Export)");
    w.at = {0, 0, 179, 124};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.icon = QStringLiteral("Printer2.ico");
    w.msg = QStringLiteral("Export Data to a Text File");
    w.kind = WindowKind::MdiChild;
    static const char* const lines[] = {
        "This report is designed to be used to print all ",
        "records to a text file on disk.  It works best with ",
        "the Windows Generic Printer driver.  Set up this ",
        "driver using the Control Panel or Printer Manager.  ",
        "Choose FILE as the output port (rather than LPT1, ",
        "etc).  Prior to printing, make certain to change your",
        "SELECTED printer in Dolvan to the \"Generic",
        "Printer\" -- this can be done from File menu by ",
        "selecting Print Setup.",
        "See Help for more info on this process.",
    };
    int y = 6;
    for (int i = 0; i < 10; ++i, y += 9) {
        ControlDesc c{.use = QStringLiteral("?String%1").arg(i + 1),
                      .kind = ControlKind::String,
                      .text = QString::fromLatin1(lines[i]),
                      .at = {6, y, 170, 9}};
        if (i == 9) {
            c.at = {16, y + 3, 160, 9};
            c.font.italic = true;
        }
        w.add(c); // 1-10
    }
    w.add({.use = "?OkButton",
           .kind = ControlKind::Button,
           .text = "Continue",
           .at = {70, 104, 50, 14},
           .attrs = AttrDefault}); // 11
    w.add({.use = "?CancelButton",
           .kind = ControlKind::Button,
           .text = "Cancel",
           .at = {124, 104, 50, 14}}); // 12
    return w;
}

Reply ExportDataForm::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    globalRequest() = 0;
    globalResponse() = 0;
    open(instructionWindow());
    setCloseControl(QStringLiteral("?CancelButton"));
    if (helpTips_) {
        help_ = std::make_unique<WindowHelp>(
            *this, std::vector<HelpControl>{{"?OkButton", "BUTTON"}, {"?CancelButton", "BUTTON"}},
            QStringLiteral("|"), 1);
        help_->prepare();
    }
    return Reply::GoOn;
}

Reply ExportDataForm::kill() {
    if (help_)
        help_->release();
    return WindowProcedure::kill();
}

Reply ExportDataForm::takeAccepted() {
    if (field() == window().number("?OkButton")) {
        if (startReport_)
            startReport_();
        post(EventCloseWindow);
    }
    return WindowProcedure::takeAccepted();
}
