// Command-line switches read by name: a switch is an argument "/name", matched ignoring case.
#pragma once

#include <QString>
#include <QStringList>

// True when the program's command line carries "/name" (name given with or without its slash).
bool CommandSwitch(const QString& name);

// The arguments searched: the application's own, unless a test or tool has set a list.
void setCommandSwitchArguments(const QStringList& arguments);
void clearCommandSwitchArguments();
