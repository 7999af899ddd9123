// The export run behind the progress window.
#include "common/ExportRun.h"

#include "common/ExportChooser.h"
#include "common/ExportLineWriter.h"
#include "platform/classlib/ProgressWindow.h"
#include "platform/records/RecordFile.h"
#include "platform/ui/Window.h"

namespace dlv {

// Runs the export as a walk over the chooser's records, with the chooser building each line and
// WriteExportLine() sending it out. beforeWalk() sets the window's texts and writes the optional
// header line; takeRecord() then handles one record per call. A false from either ends the run,
// and abandoned_ records that the user's Abort was the cause. The export file is neither opened
// nor closed here.
ExportRun::ExportRun(ExportChooser& chooser)
    : ProcessProcedure(chooser.procedureName()), chooser_(chooser) {
    keepPosition = false; // the chooser's section keeps the chooser's place
    recordsPerSlice = 2000;
    sliceBudget = std::chrono::milliseconds(100);
}

RecordFile& ExportRun::processFile() {
    return chooser_.exportFile();
}

void ExportRun::setUpProcess(RecordProcess& p) {
    chooser_.setUpExport(p);
}

bool ExportRun::beforeWalk() {
    Window& w = window();
    w.setCaption(QStringLiteral("Exporting Records"));
    w.control(ProgressWindow::userString()).setText(QStringLiteral("Exporting ToDo Tasks"));
    w.control(ProgressWindow::percentText()).setText(QStringLiteral("0% Completed"));
    processFile().send(QStringLiteral("QUICKSCAN=on"));
    if (chooser_.IncludeHeaderRecord == 1) {
        chooser_.BuildExportHeader();
        if (!WriteExportLine()) {
            abandoned_ = true;
            return false;
        }
    }
    return true;
}

bool ExportRun::takeRecord() {
    // Building comes first, because WriteExportLine() takes no argument and writes whatever line
    // the thread's state holds.
    chooser_.BuildExportLine();
    if (WriteExportLine())
        return true;
    abandoned_ = true;
    return false;
}

} // namespace dlv
