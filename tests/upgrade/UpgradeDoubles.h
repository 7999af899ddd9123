// Test doubles of the upgraders' services: a progress recorder and a second stage that runs
// `upgrade22`'s body in this process (or pretends it is missing or failing).
#pragma once

#include "upgrade/Convert22Main.h"
#include "upgrade/ProgramRunner.h"
#include "upgrade/UpgradeProgress.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace upgradetest {

class RecordingProgress : public dlv::UpgradeProgress {
public:
    void open(const QString& title) override { titles << title; }
    void show(std::uint32_t count) override {
        counts.push_back(count);
        if (onShow)
            onShow(count);
    }
    void close() override { ++closes; }
    QStringList titles;
    std::vector<std::uint32_t> counts;
    int closes = 0;
    std::function<void(std::uint32_t)> onShow;
};

class SecondStage : public dlv::ProgramRunner {
public:
    enum Mode { InProcess, Missing, ExitsWith };
    int run(const QString& program, const QStringList& arguments) override {
        programs << program;
        args = arguments;
        if (mode == Missing)
            return CouldNotRun;
        if (mode == ExitsWith)
            return exitCode;
        if (beforeRun)
            beforeRun();
        dlv::Convert22Main body(progress);
        exit22 = body.run();
        road22 = body.road();
        return exit22;
    }
    Mode mode = InProcess;
    int exitCode = 0;
    std::function<void()> beforeRun;
    RecordingProgress progress;
    QStringList programs;
    QStringList args;
    int exit22 = -1;
    dlv::TaskFileUpgrade::Road road22 = dlv::TaskFileUpgrade::Road::NotRun;
};

} // namespace upgradetest
