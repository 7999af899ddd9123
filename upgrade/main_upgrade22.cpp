// upgrade22: a version-2.0 or 2.1 task file into the current layout.
#include "upgrade/Convert22Main.h"
#include "upgrade/UpgradeProgram.h"

int main(int argc, char** argv) {
    return dlv::runUpgradeProgram(argc, argv, [](dlv::UpgradeProgress& progress) {
        dlv::Convert22Main body(progress);
        return body.run();
    });
}
