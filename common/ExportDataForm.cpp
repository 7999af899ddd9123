// The plain-text report's instruction window.
#include "common/ExportDataForm.h"

#include "platform/ui/Ctl.h"
#include "platform/ui/Window.h"

using namespace dlv;

// Shows a fixed text on printing to a file, with Continue to start the report and Cancel to leave.
// init() opens the window described by instructionWindow() and, when help tips are wanted,
// attaches a helper that kill() lets go again. takeAccepted() runs the stored callback on Continue
// and then posts the close, so the window goes away once the callback has returned.
ExportDataForm::ExportDataForm(std::function<void()> startReport, bool helpTips)
    : WindowProcedure(QStringLiteral("ExportDataForm")), startReport_(std::move(startReport)),
      helpTips_(helpTips) {}

ExportDataForm::~ExportDataForm() = default;

// The names ?OkButton and ?CancelButton are looked up again in init() and takeAccepted(), so a
// rename here has to be made there too.
WindowDesc ExportDataForm::instructionWindow() {
    WindowDesc w;
    w.caption = QStringLiteral("Simple Text Report (Export)");
    w.at = {0, 0, 179, 124};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.icon = QStringLiteral("Printer2.ico");
    w.msg = QStringLiteral("Export Data to a Text File");
    w.kind = WindowKind::MdiChild;
    w.add(Ctl::string("?String1", {6, 6, 170, 9},
                      "This report is designed to be used to print all "));
    w.add(Ctl::string("?String2", {6, 15, 170, 9},
                      "records to a text file on disk.  It works best with "));
    w.add(Ctl::string("?String3", {6, 24, 170, 9},
                      "the Windows Generic Printer driver.  Set up this "));
    w.add(Ctl::string("?String4", {6, 33, 170, 9},
                      "driver using the Control Panel or Printer Manager.  "));
    w.add(Ctl::string("?String5", {6, 42, 170, 9},
                      "Choose FILE as the output port (rather than LPT1, "));
    w.add(Ctl::string("?String6", {6, 51, 170, 9},
                      "etc).  Prior to printing, make certain to change your"));
    w.add(Ctl::string("?String7", {6, 60, 170, 9}, "SELECTED printer in Dolvan to the \"Generic"));
    w.add(Ctl::string("?String8", {6, 69, 170, 9},
                      "Printer\" -- this can be done from File menu by "));
    w.add(Ctl::string("?String9", {6, 78, 170, 9}, "selecting Print Setup."));
    w.add(Ctl::string("?String10", {16, 90, 160, 9}, "See Help for more info on this process.")
              .italic());
    w.add(Ctl::button("?OkButton", {70, 104, 50, 14}, "Continue").defaultButton()); // 11
    w.add(Ctl::button("?CancelButton", {124, 104, 50, 14}, "Cancel"));              // 12
    return w;
}

Reply ExportDataForm::init() {
    // When the base class does not say GoOn, its reply is handed back before any window is opened,
    // and help_ stays null.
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
    // help_ is null when tips are off or init() ended early, so it is tested before use.
    if (help_)
        help_->release();
    return WindowProcedure::kill();
}

Reply ExportDataForm::takeAccepted() {
    if (field() == window().number("?OkButton")) {
        // Calling an empty std::function throws, so it is tested first; the window closes on
        // Continue either way.
        if (startReport_)
            startReport_();
        post(EventCloseWindow);
    }
    // The base class still gets the event, for Continue too, after the close has been posted.
    return WindowProcedure::takeAccepted();
}
