// The dialogs a logical thread is waiting on (message boxes, file and printer dialogs, font
// choice, popup menus): what was asked, and how to answer it. The window runtime's dialogs
// register here; the test driver reads and answers them.
#pragma once

#include "platform/base/LogicalThread.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class QWidget;

namespace dlv {

struct PendingDialog {
    enum Kind { Message, FileSave, PrinterSetup, Font, Popup };
    int id = 0;
    Kind kind = Message;
    ThreadId thread = 0;
    QString caption;
    QString text;        // message text ("|" kept), popup items text, file dialog filter
    QStringList choices; // message buttons, popup items (as shown, separators left out)
    int defaultChoice = 0;
    QString icon;
    QString fileName; // file dialogs: the proposed name
    QWidget* widget = nullptr;
    // Answers: a message or popup's 1-based choice (0 closed/dismissed), a file dialog's path
    // ("" cancelled), true/false for printer set-up, a font description for fonts.
    std::function<void(const QVariant&)> answer;
};

class PendingDialogs {
public:
    static PendingDialogs& instance();
    int add(PendingDialog d);
    void remove(int id);
    std::vector<PendingDialog> all() const { return dialogs_; }
    PendingDialog* find(int id);
    bool answer(int id, const QVariant& v);
    // Called whenever one is added (the test driver answers from its script here).
    std::function<void(const PendingDialog&)> onAdded;
    // Everything shown so far, for tests to read back.
    std::vector<PendingDialog> history;

private:
    std::vector<PendingDialog> dialogs_;
    int next_ = 1;
};

} // namespace dlv
