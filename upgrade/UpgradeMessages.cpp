// Message boxes of the upgraders over the runtime's non-blocking dialogs.
#include "upgrade/UpgradeMessages.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowMessages.h"

namespace dlv {

// Turns a request's button flags into texts for the dialog and maps the 1-based position it
// answers back to a flag; a stop text goes straight to WindowMessages.
int UpgradeMessages::message(const MessageRequest& request) {
    std::vector<int> flags;
    CustomMessage m;
    m.text = request.text;
    m.caption = request.caption;
    m.icon = iconName();
    m.buttons = standardButtonTexts(request.buttons, &flags);
    m.defaultButton = 1;
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i] == request.defaultButton)
            m.defaultButton = int(i) + 1;
    const int chosen = dialogs().message(m);
    if (chosen >= 1 && chosen <= int(flags.size()))
        return flags[chosen - 1];
    // An answer outside 1 to the number of buttons counts as the default button.
    return request.defaultButton;
}

void UpgradeMessages::stop(const QString& text) {
    WindowMessages().stop(text);
}

} // namespace dlv
