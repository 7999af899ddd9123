// The help-request interface: registration of a window's controls for help, the
// capture of help requests, and the hand-over of a tip request to the tip window.
#include "helptips/Kelvor.h"

#include "helptips/CommandSwitch.h"
#include "helptips/ThreadWindow.h"
#include "helptips/TipWindow.h"
#include "helptips/wmhook.h"
#include "platform/base/Services.h"
#include "platform/threads/Scheduler.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Window.h"

#include <QWidget>
#include <cstdlib>

QString WhatsThisText;
int EditMode = 0;
int LastHelpControl = 0;
QString TipFileName;
QString TipProcedureName;
QString TipControlName;
QString TipControlType;
int TipControlX = 0;
int TipControlY = 0;
int TipControlWidth = 0;
int TipControlHeight = 0;
dlv::ThreadId TipCallerThread = 0;
dlv::ThreadId TipWindowThread = 0;
TipWindowProc TipWindowStart = &RunTipWindow;

namespace {

constexpr int TipWindowStack = 20000;
constexpr int AlertKey = dlv::MouseRight;

// Focus bookkeeping of the timer diagnostic: per thread, as each window has its own.
struct FocusWatch {
    int control = 0;
};
dlv::ThreadLocal<FocusWatch> focusWatch;

void diagnostic(const char* name, const QString& text) {
    if (CommandSwitch(QString::fromLatin1(name)))
        dlv::messages().stop(text);
}

void alertControl(dlv::Window& w, int number, const QString& wrapped, bool report) {
    dlv::Control* c = w.find(number);
    if (!c || c->kind() == dlv::ControlKind::Tab)
        return; // tab pages never take the alert, listed or not
    if (isExcludedControl(wrapped, number)) {
        if (report)
            diagnostic("kvdebug", QStringLiteral("ignoring = %1 nt = %2").arg(number).arg(wrapped));
        return;
    }
    if (report)
        diagnostic("kvdebug", QStringLiteral("a = %1 nt = %2").arg(number).arg(wrapped));
    w.alertOn(number, AlertKey);
    // The right button now asks for help: the control's own context menu must not show too.
    if (QWidget* widget = c->widget()) {
        widget->setContextMenuPolicy(Qt::PreventContextMenu);
        for (QWidget* inner : widget->findChildren<QWidget*>())
            inner->setContextMenuPolicy(Qt::PreventContextMenu);
    }
}

// The control a widget belongs to: the widget itself or the nearest parent that is a control.
dlv::Control* controlOfWidget(dlv::Window& w, QWidget* item) {
    for (QWidget* x = item; x && x != w.widget(); x = x->parentWidget()) {
        for (int n : w.numbers()) {
            dlv::Control* c = w.find(n);
            if (c && c->widget() == x)
                return c;
        }
    }
    return nullptr;
}

bool inToolbar(const dlv::Window& w, int number) {
    for (const auto& t : w.desc().toolbar)
        if (t.number == number)
            return true;
    return false;
}

// Where the control lies, in pixels: screen position for window controls; for a
// toolbar item its position above the window's controls.
void measure(dlv::Window& w, int number) {
    dlv::Control* c = w.find(number);
    if (!c)
        return;
    // Where the control stands now (a resized window has moved it from its designed place).
    const QRect du = c->position();
    QRect px(w.pixelsX(du.x()), w.pixelsY(du.y()), w.pixelsX(du.width()), w.pixelsY(du.height()));
    if (QWidget* widget = c->widget(); widget && w.client() && widget->isVisible())
        px = QRect(widget->mapTo(w.client(), QPoint(0, 0)), widget->size());
    if (inToolbar(w, number)) {
        int bottom = 0;
        for (int n : w.numbers()) {
            if (inToolbar(w, n))
                continue;
            if (dlv::Control* o = w.find(n)) {
                const QRect r = o->position();
                bottom = std::max(bottom, w.pixelsY(r.y() + r.height()));
            }
        }
        TipControlX = px.x();
        TipControlY = px.y() - bottom;
    } else {
        QPoint origin = w.pixelGeometry().topLeft();
        if (w.client())
            origin = w.client()->mapToGlobal(QPoint(0, 0));
        TipControlX = px.x() + origin.x();
        TipControlY = px.y() + origin.y();
    }
    TipControlWidth = px.width();
    TipControlHeight = px.height();
}

} // namespace

QString wrapExclusions(const QString& exclusions) {
    return (QStringLiteral("|") + exclusions + QStringLiteral("|")).left(255);
}

bool isExcludedControl(const QString& wrappedList, int control) {
    return wrappedList.contains(QStringLiteral("|%1|").arg(control));
}

void PrepareWindowHelp(const QString& exclusions, bool ignoreList, int flags, bool clearFlags) {
    if (clearFlags)
        flags = 0;
    const QString wrapped = ignoreList ? QStringLiteral("|") : wrapExclusions(exclusions);
    dlv::Window* w = threadWindow();
    if (!w)
        return;
    diagnostic("kvdebug", QStringLiteral("Firstfield = %1 Lastfield = %2 nt = %3")
                              .arg(w->firstField())
                              .arg(w->lastField())
                              .arg(wrapped));
    for (int n : w->numbers())
        alertControl(*w, n, wrapped, true);
    // The numbered walk reaches controls the field order does not (created at run
    // time).
    for (int n = w->firstField(); n <= w->lastField() && n != 0; ++n)
        alertControl(*w, n, wrapped, false);
    if (flags & HelpAlertFrameItems)
        for (int n = -1; n >= -20; --n)
            alertControl(*w, n, wrapped, false);
    if (WhatsThisText.trimmed().isEmpty())
        WhatsThisText = QStringLiteral("What's This");
    if (!(flags & HelpNoTitleButton)) {
        if (QWidget* top = w->widget()) {
            const bool shown = top->isVisible();
            top->setWindowFlag(Qt::WindowContextHelpButtonHint, true);
            if (shown && !top->isVisible())
                top->show(); // changing the flags of a shown window hides it
        }
        SetHelpOnlyHook();
        HookWindowMessages(WM_HELP, false, WM_HELP, false, false, HookAnswerOne | HookPostEvent);
    }
}

int CheckHelpEvent(bool whatsThis, const QString& menuText) {
    dlv::Window* w = threadWindow();
    if (!w)
        return 0;
    const dlv::Event e = w->event();
    if (e.code == HookEventBase) {
        const auto* info = reinterpret_cast<const HelpInfo*>(LastHookLParam());
        dlv::Control* c = info ? controlOfWidget(*w, info->hItemHandle) : nullptr;
        if (!c) {
            diagnostic("klvdbg", QStringLiteral(" lastfield = %1").arg(w->lastField()));
            return 0;
        }
        LastHelpControl = c->number();
        return std::abs(c->number());
    }
    if (e.code == dlv::EventAlertKey && e.keyCode == AlertKey) {
        diagnostic("kvdebug", QStringLiteral("field= %1").arg(e.control));
        // The key code belongs to this event alone, so nothing is left pending to clear.
        const int chosen = dlv::popupMenu(whatsThis ? WhatsThisText : menuText);
        if (chosen == 1) {
            LastHelpControl = e.control;
            return e.control;
        }
        return -chosen;
    }
    if (e.code == dlv::EventTimer) {
        const int now = w->focused();
        FocusWatch& f = focusWatch.get();
        if (now != 0 && now == f.control) {
            const dlv::Control* c = w->find(now);
            const int bits = c ? 1 << int(c->kind()) : 0;
            diagnostic("kvq", QStringLiteral("options = 0 ok = %1 delay = 0").arg(bits));
        }
        f.control = now;
    }
    return 0;
}

int ShowControlTip(int control, const QString& controlType, const QString& controlName,
                   const QString& procedureName, const QString& tipFile) {
    TipFileName = tipFile.trimmed().isEmpty() ? QStringLiteral("Kelvor.Tps") : tipFile.left(255);
    TipProcedureName = procedureName.left(50);
    TipControlName = controlName.left(50);
    TipControlType = controlType.left(20);
    // Measures are taken in pixels whatever unit the window works in.
    if (dlv::Window* w = threadWindow()) {
        if (control == 0) {
            if (LastHelpControl != 0) {
                measure(*w, LastHelpControl);
                LastHelpControl = 0;
            }
        } else {
            measure(*w, control);
            if (!inToolbar(*w, control))
                LastHelpControl = 0;
        }
    }
    if (TipControlType.compare(QLatin1String("IDE"), Qt::CaseInsensitive) == 0) {
        TipCallerThread = 0;
        TipWindowThread = 0;
        if (TipWindowStart)
            TipWindowStart(currentTipRequest());
        return TipWindowThread;
    }
    TipCallerThread = dlv::currentThreadId();
    TipRequest forWindow = currentTipRequest();
    TipWindowThread = 0;
    if (TipWindowStart) {
        const TipWindowProc body = TipWindowStart;
        TipWindowThread = dlv::startThread([body, forWindow] { body(forWindow); }, TipWindowStack);
        if (TipWindowThread == 0)
            body(forWindow); // no thread free: the caller waits for the tip window
    }
    diagnostic("klv", QStringLiteral("Start returned : %1").arg(TipWindowThread));
    return TipWindowThread;
}

void ReleaseWindowHelp() {
    HookWindowMessages(0, true, 0, true, true, 0);
}

void SetWhatsThisText(const QString& text) {
    WhatsThisText = text.left(100);
}

void SetTipEditMode(int mode) {
    EditMode = mode;
    diagnostic("kvtrace", QStringLiteral(" Set Edit : %1").arg(mode));
}

TipRequest currentTipRequest() {
    TipRequest r;
    r.TipFileName = TipFileName;
    r.TipProcedureName = TipProcedureName;
    r.TipControlName = TipControlName;
    r.TipControlType = TipControlType;
    r.TipControlX = TipControlX;
    r.TipControlY = TipControlY;
    r.TipControlWidth = TipControlWidth;
    r.TipControlHeight = TipControlHeight;
    r.TipCallerThread = TipCallerThread;
    r.EditMode = EditMode;
    return r;
}
