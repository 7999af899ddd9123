// What both upgrader executables do around their body: the application, the services, the
// program's one logical thread and its exit code.
#pragma once

#include <functional>

class QString;

namespace dlv {

class UpgradeProgress;

// Runs `body` on the program's main logical thread under the Qt event loop and returns the
// exit code it gave. Message boxes carry the program's icon; without a screen (the offscreen
// platform, as in automated runs) nobody could answer one, so the texts go to standard error
// as "[caption] text" and answer OK.
int runUpgradeProgram(int argc, char** argv, const std::function<int(UpgradeProgress&)>& body);

// The absolute path of a program beside this one.
QString besideThisProgram(const QString& name);

} // namespace dlv
