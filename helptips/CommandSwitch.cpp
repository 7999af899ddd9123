// Looks up "/name" switches among the program's arguments.
#include "helptips/CommandSwitch.h"

#include <QCoreApplication>
#include <optional>

namespace {

// No value means the application's own arguments are searched; a list that was set but is empty
// means no switches at all.
std::optional<QStringList>& presetArguments() {
    static std::optional<QStringList> args;
    return args;
}

} // namespace

bool CommandSwitch(const QString& name) {
    QString wanted = name.trimmed();
    if (wanted.startsWith(QLatin1Char('/')))
        wanted.remove(0, 1);
    // A blank name or a lone "/" is never found, even if "/" was passed.
    if (wanted.isEmpty())
        return false;
    QStringList args;
    if (presetArguments())
        args = *presetArguments();
    else if (QCoreApplication::instance())
        args = QCoreApplication::arguments().mid(1); // the program's own path is no switch
    for (const QString& a : args) {
        // The length test demands a whole match: "EditTips" finds "/edittips" but not
        // "/EditTips=1".
        if (a.size() == wanted.size() + 1 && a.startsWith(QLatin1Char('/')) &&
            QStringView(a).mid(1).compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void setCommandSwitchArguments(const QStringList& arguments) {
    presetArguments() = arguments;
}

void clearCommandSwitchArguments() {
    presetArguments().reset();
}
