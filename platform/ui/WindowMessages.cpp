// Standard message boxes and the stop box over the non-blocking dialogs.
#include "platform/ui/WindowMessages.h"

#include "platform/threads/Scheduler.h"
#include "platform/ui/Dialogs.h"

namespace dlv {

// Translates between button flags and the numbered buttons of the dialog service. This function
// lists the texts in table order, whatever the order of the bits, and fills flags in parallel;
// without a known flag it supplies OK, so no box lacks a button. message() sends the texts to
// dialogs() and uses flags to turn the number that comes back into a flag, while stop() uses two
// fixed buttons of its own.
QStringList standardButtonTexts(int buttons, std::vector<int>* flags) {
    static const std::pair<int, const char*> kOrder[] = {
        {ButtonOk, "&OK"},         {ButtonYes, "&Yes"},     {ButtonNo, "&No"},
        {ButtonAbort, "&Abort"},   {ButtonRetry, "&Retry"}, {ButtonIgnore, "&Ignore"},
        {ButtonCancel, "&Cancel"}, {ButtonHelp, "&Help"},
    };
    QStringList out;
    for (const auto& [flag, text] : kOrder)
        if (buttons & flag) {
            out << QString::fromUtf8(text);
            if (flags)
                flags->push_back(flag);
        }
    if (out.isEmpty()) {
        out << QStringLiteral("&OK");
        if (flags)
            flags->push_back(ButtonOk);
    }
    return out;
}

// WindowDialogs matches these names in standardIcon(). None gives an empty name, which shows no
// icon.
static QString iconName(MessageIcon i) {
    switch (i) {
    case MessageIcon::Exclamation:
        return QStringLiteral("Exclamation");
    case MessageIcon::Question:
        return QStringLiteral("Question");
    case MessageIcon::Hand:
        return QStringLiteral("Hand");
    case MessageIcon::Asterisk:
        return QStringLiteral("Asterisk");
    case MessageIcon::Information:
        return QStringLiteral("Information");
    case MessageIcon::None:
        break;
    }
    return {};
}

int WindowMessages::message(const MessageRequest& r) {
    std::vector<int> flags;
    CustomMessage m;
    m.text = r.text;
    m.caption = r.caption;
    m.icon = iconName(r.icon);
    m.buttons = standardButtonTexts(r.buttons, &flags);
    m.defaultButton = 1;
    // Finds the button number of the default flag. With Yes, No and Cancel shown and No as
    // default, the result is 2; a default that is not among the buttons leaves 1.
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i] == r.defaultButton)
            m.defaultButton = int(i) + 1;
    const int chosen = dialogs().message(m);
    if (chosen >= 1 && chosen <= int(flags.size()))
        return flags[chosen - 1];
    // Closed without a button: the cancel button when there is one, else the default.
    if (r.buttons & ButtonCancel)
        return ButtonCancel;
    return r.defaultButton;
}

void WindowMessages::stop(const QString& text) {
    CustomMessage m;
    m.text = text;
    m.caption = QStringLiteral("Stop");
    m.icon = QStringLiteral("Hand");
    m.buttons = {QStringLiteral("&Abort"), QStringLiteral("&Ignore")};
    m.defaultButton = 2;
    // Only Abort ends the program. Closing the box gives 0, and outside a logical thread
    // WindowDialogs returns the default 2, so both go on.
    if (dialogs().message(m) == 1)
        Scheduler::instance().halt(1);
}

} // namespace dlv
