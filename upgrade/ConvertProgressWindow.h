// The upgraders' progress window `PROGRESS`: "Converting Task #:" and the number of records
// written so far (`COUNT`, picture "n8"), built by the window runtime from its description.
#pragma once

#include "platform/ui/WindowDesc.h"
#include "upgrade/UpgradeProgress.h"

#include <QElapsedTimer>
#include <cstdint>
#include <memory>

namespace dlv {

class Window;

class ConvertProgressWindow : public UpgradeProgress {
public:
    ConvertProgressWindow();
    ~ConvertProgressWindow() override;

    // 107 by 33 dialog units, "MS Sans Serif" 8; `count` is shown by the "?COUNT" string.
    static WindowDesc describe(const QString& title, std::uint32_t& count);
    static QString countUse() { return QStringLiteral("?COUNT"); }

    void open(const QString& title) override;
    // Redisplays `COUNT`; now and then lets the event loop paint (the body has no loop).
    void show(std::uint32_t count) override;
    void close() override;

    Window* window() const { return window_.get(); }
    std::uint32_t count() const { return count_; }

private:
    void letThePaintRun();

    std::unique_ptr<Window> window_;
    std::uint32_t count_ = 0;
    QElapsedTimer sinceYield_;
};

} // namespace dlv
