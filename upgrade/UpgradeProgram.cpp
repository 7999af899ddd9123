// The frame of the upgrader executables.
#include "upgrade/UpgradeProgram.h"

#include "platform/base/Services.h"
#include "platform/threads/Scheduler.h"
#include "platform/ui/Images.h"
#include "upgrade/ConvertProgressWindow.h"
#include "upgrade/UpgradeMessages.h"

#include <QApplication>
#include <QDir>

namespace dlv {

// Sets up the Qt application and a message service, runs the body under the scheduler with a
// progress window, then picks the exit code. The path helper needs that application to exist
// already.
QString besideThisProgram(const QString& name) {
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(name);
}

int runUpgradeProgram(int argc, char** argv, const std::function<int(UpgradeProgress&)>& body) {
    QApplication app(argc, argv);
    app.setWindowIcon(imageIcon(UpgradeMessages::iconName()));
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        setMessages(std::make_shared<ConsoleMessages>());
    else
        setMessages(std::make_shared<UpgradeMessages>());
    int result = 0;
    const int code = scheduler().runProgram([&] {
        ConvertProgressWindow progress;
        result = body(progress);
    });
    setMessages(nullptr);
    // A non-zero scheduler code wins; the body's result counts only when that code is 0, so 0 and
    // 1 give 1.
    return code ? code : result;
}

} // namespace dlv
