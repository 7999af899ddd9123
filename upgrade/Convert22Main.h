// `upgrade22`: converts a task file of versions 2.0 and 2.1 (`TaskRecord20`) into the current
// task layout.
#pragma once

#include "upgrade/TaskFileUpgrade.h"

namespace dlv {

class Convert22Main : public TaskFileUpgrade {
public:
    explicit Convert22Main(UpgradeProgress& progress);

    static Plan describe();
    static QString successCaption() { return QStringLiteral("Data Conversion for Dolvan v2.2"); }
    static QString successText();
    static QString notRequiredCaption() { return QStringLiteral("v2.2 Data Conversion"); }
    static QString notRequiredText();

protected:
    void convertRecord(RecordFile& in, RecordFile& out) override; // ConvertRecord22
    int converted() override;
    int notThisLayout() override;
};

} // namespace dlv
