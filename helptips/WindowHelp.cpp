// Registered windows and the per-event help check the class library runs for them.
#include "helptips/WindowHelp.h"

#include "helptips/Kelvor.h"

#include <algorithm>
#include <map>

using namespace dlv;

namespace {

// Keeps a table from window procedures to their help objects, through which one shared hook finds
// the help object for the procedure being run. prepare() enters a window and release() removes it;
// between the two, check() asks whether help was requested, matches the control against the
// window's own table and shows its tip. prepare() belongs after the window opens, and release()
// before it closes.
std::map<WindowProcedure*, WindowHelp*>& registrations() {
    static std::map<WindowProcedure*, WindowHelp*> r;
    return r;
}

void installHook() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The hook answers GoOn whether or not a tip was shown, so the event's normal handling
    // continues.
    WindowProcedure::setHelpHook([](WindowProcedure& p) {
        if (WindowHelp* h = WindowHelp::of(&p))
            h->check();
        return Reply::GoOn;
    });
}

} // namespace

WindowHelp::WindowHelp(WindowProcedure& procedure, std::vector<HelpControl> controls,
                       QString exclusions, int flags)
    : procedure_(procedure), controls_(std::move(controls)), exclusions_(std::move(exclusions)),
      flags_(flags) {}

WindowHelp::~WindowHelp() {
    // Erasing is harmless if release() has already removed the entry.
    registrations().erase(&procedure_);
}

WindowHelp* WindowHelp::of(WindowProcedure* procedure) {
    const auto it = registrations().find(procedure);
    return it == registrations().end() ? nullptr : it->second;
}

QString WindowHelp::whatsThisMenuItems() {
    return QStringLiteral("-|&What's This?");
}

void WindowHelp::prepare() {
    installHook();
    PrepareWindowHelp(exclusions_, false, flags_, false);
    registrations()[&procedure_] = this;
    registered_ = true;
}

void WindowHelp::release() {
    if (!registered_)
        return;
    registered_ = false;
    registrations().erase(&procedure_);
    // ReleaseWindowHelp() runs only while the window is open, and a second release() does nothing.
    if (procedure_.opened())
        ReleaseWindowHelp();
}

int WindowHelp::check() {
    if (!registered_ || !procedure_.opened())
        return 0;
    const int control = CheckHelpEvent(true, QString());
    int shown = 0;
    if (control > 0) {
        Window& w = procedure_.window();
        const auto it = std::find_if(controls_.begin(), controls_.end(), [&](const HelpControl& c) {
            // Numbers are compared without their sign, so control 5 also matches a field numbered
            // -5; check() then returns -5.
            return std::abs(w.number(c.use)) == control && w.number(c.use) != 0;
        });
        if (it != controls_.end()) {
            ShowControlTip(w.number(it->use), it->type, it->use, procedure_.procedureName(),
                           QString::fromLatin1(tipFile()));
            shown = w.number(it->use);
        }
    }
    return shown;
}

void WindowHelp::showListTip(const QString& use) {
    if (!procedure_.opened())
        return;
    ShowControlTip(procedure_.window().number(use), QStringLiteral("LIST"), use,
                   procedure_.procedureName(), QString::fromLatin1(tipFile()));
}
