// Services of the desktop that tests replace: the help engine, the shell's open, session-end and
// power notices, and the system's full-window-drag setting.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

namespace dlv {

class HelpService {
public:
    virtual ~HelpService() = default;
    // Opens `helpFile` at the topic `helpId` (empty: its contents); `search` opens its keyword
    // search instead.
    virtual void showHelp(const QString& helpFile, const QString& helpId, bool search) = 0;
};

// Opens an HTML help folder next to the program (the help file's name without extension, with
// "_html" or "html" appended, holding <helpId>.html or index.html); nothing when there is none.
class HtmlHelp : public HelpService {
public:
    void showHelp(const QString& helpFile, const QString& helpId, bool search) override;
    // The page that would be opened, empty when none.
    static QString pageFor(const QString& helpFile, const QString& helpId);
};

class RecordingHelp : public HelpService {
public:
    struct Request {
        QString file;
        QString id;
        bool search;
    };
    void showHelp(const QString& helpFile, const QString& helpId, bool search) override {
        requests.push_back({helpFile, helpId, search});
    }
    std::vector<Request> requests;
};

HelpService& help();
void setHelp(std::shared_ptr<HelpService> h); // nullptr restores the HTML help
// The program's help file ("dlv23.HLP"); F1 opens it at the active window's help id.
void setHelpFile(const QString& name);
QString helpFile();

class ShellService {
public:
    virtual ~ShellService() = default;
    // Opens a web address or document with the desktop's default program; never a shell line.
    virtual bool open(const QString& target) = 0;
    // Runs a program by its arguments; `wait` waits (on the calling logical thread) for its end
    // and returns its exit code, else returns 0 once started (-1 when it could not start).
    virtual int run(const QString& program, const QStringList& arguments, bool wait) = 0;
};

class DesktopShell : public ShellService {
public:
    bool open(const QString& target) override;
    // What open() hands the desktop: a file as a file address, an address with its own scheme
    // ("mailto:", "https:") as it stands, a bare host name with "https://" before it.
    static QUrl urlFor(const QString& target);
    int run(const QString& program, const QStringList& arguments, bool wait) override;
};

class RecordingShell : public ShellService {
public:
    bool open(const QString& target) override {
        opened << target;
        return true;
    }
    int run(const QString& program, const QStringList& arguments, bool wait) override {
        runs.push_back({program, arguments, wait});
        return runResult;
    }
    struct Run {
        QString program;
        QStringList arguments;
        bool wait;
    };
    QStringList opened;
    std::vector<Run> runs;
    int runResult = 0;
};

ShellService& shell();
void setShell(std::shared_ptr<ShellService> s); // nullptr restores the desktop shell

// Session end and power notices: the frame's hooks subscribe; the desktop (or a test) fires.
class SessionService {
public:
    enum Notice {
        QueryEndSession,
        EndSession,
        PowerQuerySuspend,
        PowerQueryStandby,
        PowerSuspend,
        PowerStandby,
        PowerBatteryLow,
        PowerStatusChange,
        PowerOther,
    };
    using Listener = std::function<void(Notice, int detail)>;
    int subscribe(Listener l);
    void unsubscribe(int handle);
    void notify(Notice n, int detail = 0);

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int next_ = 1;
};

SessionService& session();

// The system's "drag windows with their full contents" setting.
class DragSettingService {
public:
    virtual ~DragSettingService() = default;
    virtual bool fullWindowDrag() const = 0;
    // Written to the user's profile and broadcast.
    virtual void setFullWindowDrag(bool on) = 0;
};

// Linux desktops have no such switch to turn: it reads off and setting it does nothing.
class SystemDragSetting : public DragSettingService {
public:
    bool fullWindowDrag() const override { return false; }
    void setFullWindowDrag(bool) override {}
};

class FakeDragSetting : public DragSettingService {
public:
    explicit FakeDragSetting(bool on) : on_(on) {}
    bool fullWindowDrag() const override { return on_; }
    void setFullWindowDrag(bool on) override {
        on_ = on;
        changes.push_back(on);
    }
    std::vector<bool> changes;

private:
    bool on_;
};

DragSettingService& dragSetting();
void setDragSetting(std::shared_ptr<DragSettingService> s); // nullptr restores the system's

// Beep (silent under the offscreen platform).
void beep();

} // namespace dlv
