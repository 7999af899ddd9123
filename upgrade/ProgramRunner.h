// How `upgrade15` runs `upgrade22` and waits for its end; tests replace it.
#pragma once

#include <QString>
#include <QStringList>

namespace dlv {

class ProgramRunner {
public:
    virtual ~ProgramRunner() = default;
    // Runs `program` (an absolute path) with `arguments` and waits for its end: its exit code,
    // CouldNotRun when it could not be started, Crashed when it did not end normally.
    virtual int run(const QString& program, const QStringList& arguments) = 0;
    static constexpr int CouldNotRun = -1;
    static constexpr int Crashed = -2;
};

} // namespace dlv
