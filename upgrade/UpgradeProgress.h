// Where an upgrader shows how far it has come: the real progress window, or a test's recorder.
#pragma once

#include <QString>
#include <cstdint>

namespace dlv {

class UpgradeProgress {
public:
    virtual ~UpgradeProgress() = default;
    // Opens the window with `COUNT` at 0.
    virtual void open(const QString& title) = 0;
    // `COUNT` redisplayed: the number of records written so far.
    virtual void show(std::uint32_t count) = 0;
    virtual void close() = 0;
};

// Shows nothing (programs and tests that do not look).
class SilentProgress : public UpgradeProgress {
public:
    void open(const QString&) override {}
    void show(std::uint32_t) override {}
    void close() override {}
};

} // namespace dlv
