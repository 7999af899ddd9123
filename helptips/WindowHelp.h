// How a window of the system registers with the help-tip facility: its table of controls that
// have tips, its exclusion list and its flag; the facility then serves its help requests.
//
//   WindowHelp help(*this, {{"?Browse:1", "LIST"}, {"?Insert", "BUTTON"}}, "1||", 0);
//   // init(), right after open():   help.prepare();
//   // kill(), before anything else: help.release();
//   // a list with its own right-click menu adds whatsThisMenuItems() to it and, when that
//   // item was chosen, calls help.showListTip("?Browse:1").
#pragma once

#include "platform/classlib/WindowProcedure.h"

#include <QString>
#include <vector>

struct HelpControl {
    QString use;  // the control's label, "?Browse:1"
    QString type; // "LIST", "BUTTON", "ENTRY", "PANEL" ...
};

class WindowHelp {
public:
    // The exclusion list is written "6|2|3|" with one more "|" at its end ("|" for none).
    WindowHelp(dlv::WindowProcedure& procedure, std::vector<HelpControl> controls,
               QString exclusions, int flags);
    ~WindowHelp();
    WindowHelp(const WindowHelp&) = delete;
    WindowHelp& operator=(const WindowHelp&) = delete;

    void prepare();
    void release();
    bool registered() const { return registered_; }

    // The check after every event: a help request for a control of the table shows its tip.
    // Runs by itself for a registered window; returns the control whose tip was asked for.
    int check();
    // The tip of a list, chosen from the list's own right-click menu.
    void showListTip(const QString& use);

    static const char* tipFile() { return "Dolvan22.klv"; }
    // What a list's own right-click menu ends with: a separator and "&What's This?".
    static QString whatsThisMenuItems();
    // The registration of the procedure running innermost on this thread, if any.
    static WindowHelp* of(dlv::WindowProcedure* procedure);

private:
    dlv::WindowProcedure& procedure_;
    std::vector<HelpControl> controls_;
    QString exclusions_;
    int flags_;
    bool registered_ = false;
};
