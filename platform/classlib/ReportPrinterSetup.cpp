// The printer choice of the reports.
#include "platform/classlib/ReportPrinterSetup.h"

#include "platform/report/ReportPrinter.h"
#include "platform/report/ReportTextPrinter.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Window.h"

#include <QPrinter>

namespace dlv {

// Lets the user choose the printer that the whole program prints to. The name is edited in
// choice_, which is bound to the drop list: init() fills it from the program's printer, and
// takeAccepted() hands it back on OK. The response set there is what reportPrinterSetup() turns
// into true.
ReportPrinterSetup::ReportPrinterSetup() : WindowProcedure(QStringLiteral("PrinterSetup")) {}

WindowDesc ReportPrinterSetup::describe() {
    WindowDesc w;
    w.caption = QStringLiteral("Print Setup");
    w.at = {-1, -1, 220, 62};
    w.kind = WindowKind::Dialog;
    w.add({.use = QStringLiteral("?PrinterName:Prompt"),
           .kind = ControlKind::Prompt,
           .text = QStringLiteral("&Printer:"),
           .at = {8, 10, 30, 10}});
    w.add({.use = QStringLiteral("?PrinterName"),
           .kind = ControlKind::Combo,
           .at = {40, 8, 172, 12},
           .attrs = AttrDropList});
    w.add({.use = QStringLiteral("?Properties"),
           .kind = ControlKind::Button,
           .text = QStringLiteral("P&roperties..."),
           .at = {8, 40, 60, 14}});
    w.add({.use = QStringLiteral("?OK"),
           .kind = ControlKind::Button,
           .text = QStringLiteral("OK"),
           .at = {112, 40, 48, 14},
           .attrs = AttrDefault});
    w.add({.use = QStringLiteral("?Cancel"),
           .kind = ControlKind::Button,
           .text = QStringLiteral("Cancel"),
           .at = {164, 40, 48, 14}});
    return w;
}

Reply ReportPrinterSetup::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    open(describe());
    Control& names = window().control(QStringLiteral("?PrinterName"));
    names.setItems(ReportPrinter::printerNames().join(QLatin1Char('|')));
    // Read before the binding and the first display, so the list opens on the printer now in use.
    choice_ = ReportPrinter::program().printerName();
    names.setBinding(bind(choice_));
    window().display();
    setCloseControl(QStringLiteral("?Cancel"));
    setEscapeControl(QStringLiteral("?Cancel"));
    return Reply::GoOn;
}

Reply ReportPrinterSetup::takeAccepted() {
    Window& w = window();
    if (field() == w.number(QStringLiteral("?Properties"))) {
        // Fetches the name selected in the list; choice_ could otherwise still hold the earlier
        // one.
        w.update();
        ReportPrinter& p = ReportPrinter::program();
        // The text-only printer has no system settings, so the button does nothing for it.
        if (choice_ != ReportTextPrinter::printerName()) {
            // The selected printer is made current before the system dialog opens. That dialog can
            // switch to another printer, so after a confirmation the name is read back and the
            // list redrawn.
            p.setPrinterName(choice_);
            if (dialogs().printerSetup())
                choice_ = p.printer().printerName();
            w.display();
        }
        return Reply::Cycle;
    }
    if (field() == w.number(QStringLiteral("?OK"))) {
        w.update();
        ReportPrinter::program().setPrinterName(choice_);
        // Set only on OK, so leaving in another way does not count as a confirmed choice here.
        setResponse(RequestCompleted);
        return Reply::Break;
    }
    return WindowProcedure::takeAccepted();
}

bool reportPrinterSetup() {
    ReportPrinterSetup s;
    return s.run() == RequestCompleted;
}

} // namespace dlv
