// `upgrade22`: the version-2.0/2.1 task file into the current task layout.
#include "upgrade/Convert22Main.h"

#include "common/data/Tables.h"
#include "platform/records/RecordFile.h"
#include "upgrade/ConvertRecord.h"
#include "upgrade/OldTaskLayouts.h"

namespace dlv {

// Supplies the last upgrade step, from the 2.0 record to the current one, through a plan given to
// the base class, a record mapping and a handler for each outcome. No further program follows, so
// both handlers show their message and return 0.
Convert22Main::Convert22Main(UpgradeProgress& progress) : TaskFileUpgrade(describe(), progress) {}

TaskFileUpgrade::Plan Convert22Main::describe() {
    Plan p;
    p.oldLayout = &taskRecord20Layout();
    p.newLayout = &todoLayout();
    p.oldFile = QStringLiteral("TODO.TPS");
    p.backupSource = QStringLiteral("ToDo.tps");
    // Differs from the first stage's oldTod15.tps, so the two backups do not share a name when
    // both stages run.
    p.backupName = QStringLiteral("oldtodo2.TPS");
    p.workFile = QStringLiteral("CONV0001");
    p.finalTarget = QStringLiteral("todo.TPS");
    p.progressTitle = QStringLiteral("Converting v2.2 Task Data");
    p.deletedAfterConversion = {
        QStringLiteral("Guide15.TPS"),  QStringLiteral("Dolvan15.KLV"),
        QStringLiteral("Guide20.TPS"),  QStringLiteral("Dolvan20.KLV"),
        QStringLiteral("Dolvan16.EXE"), QStringLiteral("Dolvan16.ICO"),
        QStringLiteral("Xfer15.EXE"),   QStringLiteral("Xfer20.EXE"),
        QStringLiteral("Remap20.EXE"),  QStringLiteral("Remap21.EXE"),
        QStringLiteral("Dolvan21.KLV"), QStringLiteral("Guide21.TPS"),
        QStringLiteral("Dolvan.DLL"),
    };
    // Shorter than the list above: 1.5 files such as Guide15.TPS, and Dolvan.DLL, are deleted only
    // after a conversion.
    p.deletedWhenNotThisLayout = {
        QStringLiteral("Guide20.TPS"),  QStringLiteral("Dolvan20.KLV"),
        QStringLiteral("Xfer20.EXE"),   QStringLiteral("Remap20.EXE"),
        QStringLiteral("Remap21.EXE"),  QStringLiteral("Guide21.TPS"),
        QStringLiteral("Dolvan21.KLV"),
    };
    return p;
}

QString Convert22Main::successText() {
    return QStringLiteral(" Data Conversion Successful! | | Your old task list will now work "
                          "properly| with Dolvan v2.2. ");
}

QString Convert22Main::notRequiredText() {
    return QStringLiteral(" Task List Data Tested... | | Conversion Is Not Required. | Dolvan "
                          "v2.2 is Ready to Use | ");
}

void Convert22Main::convertRecord(RecordFile& in, RecordFile& out) {
    ConvertRecord22(in.record<TaskRecord20>(), out.record<TodoRecord>());
    // ConvertRecord22 fills only the struct; without these two calls the notes would not reach the
    // new file.
    out.setNotes(Tod::memo, in.notes(In20::MEMO));
    out.setNotes(Tod::memo2, in.notes(In20::MEMO2));
}

int Convert22Main::converted() {
    showMessage(successCaption(), successText());
    return 0;
}

int Convert22Main::notThisLayout() {
    showMessage(notRequiredCaption(), notRequiredText());
    deleteFiles(plan().deletedWhenNotThisLayout);
    // A file in another layout counts as success, and upgrade15 relies on a 0 from this program to
    // report its own success.
    return 0;
}

} // namespace dlv
