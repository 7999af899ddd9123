// The working folder of a benchmark that drives the program's windows through the test driver
// (header only: the benchmarks without windows do not link the test kit).
#pragma once

#include "platform/testkit/TestDriver.h"

#include <QDir>
#include <QString>

namespace dlv::bench {

// The test driver's options for working in `dir`, made and entered with the settings beneath
// it; a blank `dir` leaves the driver its own folders.
inline TestDriver::Options windowFolders(const QString& dir) {
    TestDriver::Options o;
    o.ownFolders = dir.isEmpty();
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        QDir::setCurrent(dir);
        qputenv("XDG_CONFIG_HOME", (dir + QStringLiteral("/config")).toLocal8Bit());
    }
    return o;
}

} // namespace dlv::bench
