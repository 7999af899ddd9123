// Window positions in the profile file, in dialog units.
#include "platform/classlib/WindowStateStore.h"

#include "platform/profile/ProfileFile.h"
#include "platform/ui/Window.h"

namespace dlv {

namespace {
// Writes a window's position and maximized state to a profile file under a section the caller
// names, and applies them again later. Each call builds its own ProfileFile from the stored name,
// so the store itself holds nothing but that name. One shared slot carries the program's store;
// until it is set, callers get null and have to check for it.
std::shared_ptr<WindowStateStore>& slot() {
    static std::shared_ptr<WindowStateStore> s;
    return s;
}
} // namespace

WindowStateStore* windowStateStore() {
    return slot().get();
}

void setWindowStateStore(std::shared_ptr<WindowStateStore> s) {
    slot() = std::move(s);
}

WindowStateStore::WindowStateStore(QString iniFile) : file_(std::move(iniFile)) {}

bool WindowStateStore::restore(Window& w, const QString& section) const {
    ProfileFile f(file_);
    // A window saved only while maximized has Maximize but no XPos, so either key counts as a
    // saved state; missing values then come from the current geometry.
    if (!f.contains(section, QStringLiteral("XPos")) &&
        !f.contains(section, QStringLiteral("Maximize")))
        return false;
    const QRect now = w.geometry();
    const int x = int(f.intValue(section, QStringLiteral("XPos"), now.x()));
    const int y = int(f.intValue(section, QStringLiteral("YPos"), now.y()));
    int width = int(f.intValue(section, QStringLiteral("Width"), now.width()));
    int height = int(f.intValue(section, QStringLiteral("Height"), now.height()));
    if (width <= 0)
        width = now.width();
    if (height <= 0)
        height = now.height();
    // Negative positions are clamped, so a stored XPos of -8 becomes 0. The normal geometry is set
    // before maximizing, so the maximize comes last and stays in effect.
    w.setGeometry(QRect(std::max(0, x), std::max(0, y), width, height));
    if (f.intValue(section, QStringLiteral("Maximize"), 0) != 0)
        w.maximize();
    return true;
}

void WindowStateStore::save(const Window& w, const QString& section) const {
    ProfileFile f(file_);
    const bool max = w.maximized();
    f.setIntValue(section, QStringLiteral("Maximize"), max ? 1 : 0);
    if (max)
        return; // the last normal position stays as it was
    const QRect g = w.geometry();
    f.setIntValue(section, QStringLiteral("XPos"), g.x());
    f.setIntValue(section, QStringLiteral("YPos"), g.y());
    f.setIntValue(section, QStringLiteral("Width"), g.width());
    f.setIntValue(section, QStringLiteral("Height"), g.height());
}

} // namespace dlv
