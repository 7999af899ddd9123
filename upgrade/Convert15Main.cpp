// `upgrade15`: the version-1.5 task file into the version-2.0 layout, then `upgrade22`.
#include "upgrade/Convert15Main.h"

#include "platform/base/Services.h"
#include "platform/records/RecordFile.h"
#include "upgrade/ConvertRecord.h"
#include "upgrade/OldTaskLayouts.h"
#include "upgrade/ProgramRunner.h"

namespace dlv {

// Supplies the version-1.5 half of a two-stage upgrade: a plan of files and layouts handed to the
// base class, the mapping of one record, and the handling of both outcomes. Whether the file was
// converted or is not in the 1.5 layout, control goes on to runSecondStage, because the step from
// 2.0 to the current layout may still be due. The result is 0 only when that second program ended
// with 0.
Convert15Main::Convert15Main(UpgradeProgress& progress, ProgramRunner& runner, QString secondStage)
    : TaskFileUpgrade(describe(), progress), runner_(runner), secondStage_(std::move(secondStage)) {
}

// Static because the constructor passes the result to the base class before this class's own
// members exist.
TaskFileUpgrade::Plan Convert15Main::describe() {
    Plan p;
    p.oldLayout = &taskRecord15Layout();
    p.newLayout = &taskRecord20Layout();
    p.oldFile = QStringLiteral("Todo.tps");
    p.backupSource = QStringLiteral("ToDo.tps");
    p.backupName = QStringLiteral("oldTod15.tps");
    p.workFile = QStringLiteral("CONV0001");
    p.finalTarget = QStringLiteral("Todo.tps");
    p.progressTitle = QStringLiteral("Converting v1.5 Task Data");
    p.deletedAfterConversion = {
        QStringLiteral("Guide15.TPS"),  QStringLiteral("Dolvan15.KLV"),
        QStringLiteral("Guide20.TPS"),  QStringLiteral("Dolvan20.KLV"),
        QStringLiteral("Dolvan16.EXE"), QStringLiteral("Dolvan16.ICO"),
        QStringLiteral("Xfer15.EXE"),   QStringLiteral("Xfer20.EXE"),
        QStringLiteral("Dolvan.DLL"),
    };
    // A subset of the list above: notThisLayout removes these and does not touch the 1.5 files,
    // such as Guide15.TPS.
    p.deletedWhenNotThisLayout = {
        QStringLiteral("Guide20.TPS"),
        QStringLiteral("Dolvan20.KLV"),
        QStringLiteral("Xfer20.EXE"),
    };
    return p;
}

QString Convert15Main::successText() {
    return QStringLiteral(" Data Conversion Successful! | | Your old task list will now work "
                          "properly| with Dolvan v2.2. ");
}

QString Convert15Main::notThisLayoutText() {
    return QStringLiteral(" Task List Data Tested... | | This is not a v1.5 data file. | Proceding "
                          "with v2.2 data test... | ");
}

QString Convert15Main::secondStageText(int exitCode) {
    QString what;
    // The two special results are tested first so that neither is printed as an exit code; an
    // ordinary 3 gives "with exit code 3".
    if (exitCode == ProgramRunner::CouldNotRun)
        what = QStringLiteral(" The v2.2 data conversion (upgrade22) could not be run. ");
    else if (exitCode == ProgramRunner::Crashed)
        what = QStringLiteral(" The v2.2 data conversion (upgrade22) failed| and ended "
                              "abnormally. ");
    else
        what = QStringLiteral(" The v2.2 data conversion (upgrade22) failed| with exit code %1. ")
                   .arg(exitCode);
    return what + QStringLiteral("| | Your task list will not work properly| with Dolvan v2.2 "
                                 "until upgrade22| has converted it. ");
}

void Convert15Main::convertRecord(RecordFile& in, RecordFile& out) {
    ConvertRecord15(in.record<TaskRecord15>(), out.record<TaskRecord20>(), today());
    // The notes are held apart from the record struct, so ConvertRecord15 does not carry them and
    // both are copied here.
    out.setNotes(In20::MEMO, in.notes(In15::MEMO));
    out.setNotes(In20::MEMO2, in.notes(In15::MEMO2));
}

bool Convert15Main::runSecondStage() {
    // Set before the call, so it is true even when the program could not be started;
    // secondStageExit_ then holds CouldNotRun.
    secondStageRan_ = true;
    secondStageExit_ = runner_.run(secondStage_, {});
    if (secondStageExit_ == 0)
        return true;
    showMessage(secondStageCaption(), secondStageText(secondStageExit_));
    return false;
}

int Convert15Main::converted() {
    // The success text stands only for both stages done.
    if (!runSecondStage())
        return SecondStageFailed;
    showMessage(successCaption(), successText());
    return 0;
}

int Convert15Main::notThisLayout() {
    showMessage(notThisLayoutCaption(), notThisLayoutText());
    deleteFiles(plan().deletedWhenNotThisLayout);
    return runSecondStage() ? 0 : SecondStageFailed;
}

} // namespace dlv
