// The upgraders' message boxes: one OK button and the program's own icon "Dolvan.ICO", shown
// by the runtime without a nested event loop while the calling thread waits.
#pragma once

#include "platform/base/Services.h"

namespace dlv {

class UpgradeMessages : public MessageService {
public:
    int message(const MessageRequest& request) override;
    void stop(const QString& text) override;
    static QString iconName() { return QStringLiteral("Dolvan.ICO"); }
};

} // namespace dlv
