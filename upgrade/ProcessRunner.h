// Runs a program by its path and argument list (never a shell line) and waits for its end.
#pragma once

#include "upgrade/ProgramRunner.h"

namespace dlv {

// On a logical thread the wait yields to the scheduler, so the Qt event loop keeps running and
// the progress window stays painted: no nested event loop. Outside one (a tool without windows)
// it blocks until the program ends. The program's standard output and error go to ours, so what
// the second stage reports on a console reaches the caller's.
class ProcessRunner : public ProgramRunner {
public:
    int run(const QString& program, const QStringList& arguments) override;
};

} // namespace dlv
