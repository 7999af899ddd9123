// `upgrade15`: converts a version-1.5 task file (`TaskRecord15`) into the version-2.0 layout,
// then runs `upgrade22` and waits for it.
#pragma once

#include "upgrade/TaskFileUpgrade.h"

namespace dlv {

class ProgramRunner;

class Convert15Main : public TaskFileUpgrade {
public:
    // `secondStage`: the absolute path of `upgrade22`, run through `runner`.
    Convert15Main(UpgradeProgress& progress, ProgramRunner& runner, QString secondStage);

    static Plan describe();
    static QString successCaption() { return QStringLiteral("Data Conversion for Dolvan v2.2"); }
    static QString successText();
    static QString notThisLayoutCaption() { return QStringLiteral("v1.5 Data Conversion"); }
    static QString notThisLayoutText();
    // When `upgrade22` could not run or ended with an exit code other than 0.
    static QString secondStageCaption() { return QStringLiteral("Data Conversion Not Completed"); }
    static QString secondStageText(int exitCode); // or ProgramRunner::CouldNotRun / Crashed

    // The exit code when the second stage failed or could not run.
    static constexpr int SecondStageFailed = 2;
    // What the second stage answered on the last run (ProgramRunner::CouldNotRun when it could
    // not run); only meaningful once it was run.
    int secondStageExit() const { return secondStageExit_; }
    bool secondStageRan() const { return secondStageRan_; }

protected:
    void convertRecord(RecordFile& in, RecordFile& out) override; // ConvertRecord15
    int converted() override;
    int notThisLayout() override;

private:
    // Runs `upgrade22`; true when it ended with 0, else its failure was shown.
    bool runSecondStage();

    ProgramRunner& runner_;
    QString secondStage_;
    int secondStageExit_ = 0;
    bool secondStageRan_ = false;
};

} // namespace dlv
