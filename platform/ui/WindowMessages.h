// The message-box service of the real program: non-blocking boxes the calling thread waits on.
#pragma once

#include "platform/base/Services.h"

namespace dlv {

class WindowMessages : public MessageService {
public:
    int message(const MessageRequest& request) override;
    // Shows the text with "&Abort" (ends the program with exit code 1) and "&Ignore" (goes on).
    void stop(const QString& text) override;
};

// The texts of the standard buttons, in the order they appear.
QStringList standardButtonTexts(int buttons, std::vector<int>* flags);

} // namespace dlv
