// The small progress window of record processes: a thermometer, a user string, the percentage
// text and Cancel, ticking on a timer of one hundredth of a second.
#pragma once

#include "platform/ui/WindowDesc.h"

#include <QString>

namespace dlv {

class Window;

class ProgressWindow {
public:
    // 142 by 59 dialog units; `icon` empty: none.
    static WindowDesc describe(const QString& caption, const QString& icon = {});
    // Shows the share done on the thermometer and as "n%".
    static void show(Window& w, int percent);
    static QString thermometer() { return QStringLiteral("?Progress:Thermometer"); }
    static QString userString() { return QStringLiteral("?PROGRESS:USERSTRING"); }
    static QString percentText() { return QStringLiteral("?PROGRESS:PCTTEXT"); }
    static QString cancelButton() { return QStringLiteral("?Progress:Cancel"); }
};

} // namespace dlv
