// upgrade15: a version-1.5 task file into the current layout, by way of upgrade22.
#include "upgrade/Convert15Main.h"
#include "upgrade/ProcessRunner.h"
#include "upgrade/UpgradeProgram.h"

#include <QString>

int main(int argc, char** argv) {
    return dlv::runUpgradeProgram(argc, argv, [](dlv::UpgradeProgress& progress) {
        dlv::ProcessRunner runner;
        dlv::Convert15Main body(progress, runner,
                                dlv::besideThisProgram(QStringLiteral("upgrade22")));
        return body.run();
    });
}
