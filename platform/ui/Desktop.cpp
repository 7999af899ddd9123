// Desktop services: HTML help stand-in, opening documents, session notices, drag setting, beep.
#include "platform/ui/Desktop.h"

#include "platform/threads/Scheduler.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

namespace dlv {

namespace {
// Gives the program replaceable services for help, opening documents and the drag setting, plus
// session notices and a beep. Each replaceable service sits in a function-local static that is
// built on first use; the accessors return a reference into that slot, and the setters swap its
// content. A reference should therefore not be kept across a setter call, which may destroy the
// old service. Help finds a page on disk and hands it to whichever shell is installed, so
// replacing the shell also redirects help.
std::shared_ptr<HelpService>& helpSlot() {
    static std::shared_ptr<HelpService> h = std::make_shared<HtmlHelp>();
    return h;
}
std::shared_ptr<ShellService>& shellSlot() {
    static std::shared_ptr<ShellService> s = std::make_shared<DesktopShell>();
    return s;
}
std::shared_ptr<DragSettingService>& dragSlot() {
    static std::shared_ptr<DragSettingService> s = std::make_shared<SystemDragSetting>();
    return s;
}
QString& helpFileName() {
    static QString n;
    return n;
}
} // namespace

HelpService& help() {
    return *helpSlot();
}
void setHelp(std::shared_ptr<HelpService> h) {
    // A null argument puts the built-in service back, so the slot is never empty and help() can
    // dereference it unchecked.
    helpSlot() = h ? std::move(h) : std::make_shared<HtmlHelp>();
}
void setHelpFile(const QString& name) {
    helpFileName() = name;
}
QString helpFile() {
    return helpFileName();
}

QString HtmlHelp::pageFor(const QString& file, const QString& id) {
    // applicationDirPath() needs a live application object, so without one there is no page.
    if (file.isEmpty() || !QCoreApplication::instance())
        return {};
    const QString base = QFileInfo(file).completeBaseName();
    const QDir appDir(QCoreApplication::applicationDirPath());
    // Candidates are tried in order: "Guide.chm" looks for Guide_html, then Guidehtml, then Guide.
    // A folder with neither the wanted page nor an index falls through to the next.
    for (const QString& folderName :
         {base + QStringLiteral("_html"), base + QStringLiteral("html"), base}) {
        // Folder names are matched ignoring case, as help files are named by the system.
        const auto entries = appDir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QFileInfo& fi : entries) {
            if (fi.fileName().compare(folderName, Qt::CaseInsensitive) != 0)
                continue;
            QDir d(fi.absoluteFilePath());
            const auto pages = d.entryInfoList(QDir::Files);
            QString index;
            for (const QFileInfo& p : pages) {
                const QString n = p.completeBaseName();
                if (!id.isEmpty() && n.compare(id, Qt::CaseInsensitive) == 0)
                    return p.absoluteFilePath();
                // Only remembered, because the page matching the id may still come later in the
                // listing and takes precedence.
                if (n.compare(QStringLiteral("index"), Qt::CaseInsensitive) == 0)
                    index = p.absoluteFilePath();
            }
            if (!index.isEmpty())
                return index;
        }
    }
    return {};
}

void HtmlHelp::showHelp(const QString& file, const QString& id, bool) {
    const QString page = pageFor(file, id);
    if (!page.isEmpty())
        shell().open(page);
}

QUrl DesktopShell::urlFor(const QString& target) {
    const QString t = target.trimmed();
    if (t.isEmpty())
        return {};
    // Tested before the scheme and host rules, so an existing "readme.txt" opens as a file and not
    // as a host name. A leading slash means a local path even if nothing exists there.
    if (QFileInfo::exists(t) || t.startsWith(u'/'))
        return QUrl::fromLocalFile(QFileInfo(t).absoluteFilePath());
    // A scheme of two letters or more; one letter would be a drive.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(t).hasMatch())
        return QUrl(t, QUrl::StrictMode);
    return QUrl(QStringLiteral("https://") + t, QUrl::StrictMode); // a bare host name
}

bool DesktopShell::open(const QString& target) {
    const QUrl url = urlFor(target);
    // An empty or blank target also ends here, since urlFor() gives an invalid URL for it.
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

int DesktopShell::run(const QString& program, const QStringList& arguments, bool wait) {
    // Without waiting, 0 means only that the program started; its exit code is not reported.
    if (!wait)
        return QProcess::startDetached(program, arguments) ? 0 : -1;
    auto* p = new QProcess;
    bool done = false;
    int code = -1;
    QObject::connect(p, &QProcess::finished, p, [&, p](int c, QProcess::ExitStatus s) {
        code = s == QProcess::NormalExit ? c : -1;
        done = true;
        p->deleteLater();
    });
    const ThreadId me = Scheduler::instance().current();
    QObject::connect(p, &QProcess::errorOccurred, p, [&, p](QProcess::ProcessError e) {
        // Only a failed start is handled here, because finished is not emitted for it. After a
        // crash finished does follow, and that handler yields -1.
        if (e == QProcess::FailedToStart) {
            done = true;
            code = -1;
            p->deleteLater();
        }
    });
    // Connected after the handlers that set done: slots run in connection order, so the woken
    // thread finds its condition already true.
    QObject::connect(p, &QProcess::finished, p, [me] { Scheduler::instance().wake(me); });
    QObject::connect(p, &QProcess::errorOccurred, p, [me] { Scheduler::instance().wake(me); });
    p->start(program, arguments);
    // Thread 0 blocks in the process object itself; other threads wait through the scheduler. The
    // lambdas write to this function's locals, so it must not return before the process has ended.
    if (me == 0) {
        p->waitForFinished(-1);
        return code;
    }
    Scheduler::instance().waitUntil([&] { return done; });
    return code;
}

ShellService& shell() {
    return *shellSlot();
}
void setShell(std::shared_ptr<ShellService> s) {
    shellSlot() = s ? std::move(s) : std::make_shared<DesktopShell>();
}

int SessionService::subscribe(Listener l) {
    const int h = next_++;
    listeners_.emplace_back(h, std::move(l));
    return h;
}

void SessionService::unsubscribe(int handle) {
    std::erase_if(listeners_, [handle](const auto& p) { return p.first == handle; });
}

void SessionService::notify(Notice n, int detail) {
    // Iterates over a copy, so a listener may subscribe or unsubscribe during the call. One
    // removed midway still receives this notice; one added waits for the next.
    auto copy = listeners_;
    for (auto& [h, l] : copy)
        l(n, detail);
}

SessionService& session() {
    static SessionService s;
    return s;
}

DragSettingService& dragSetting() {
    return *dragSlot();
}
void setDragSetting(std::shared_ptr<DragSettingService> s) {
    dragSlot() = s ? std::move(s) : std::make_shared<SystemDragSetting>();
}

void beep() {
    if (QGuiApplication::platformName() == QLatin1String("offscreen") ||
        QGuiApplication::platformName() == QLatin1String("minimal"))
        return;
    QApplication::beep();
}

} // namespace dlv
