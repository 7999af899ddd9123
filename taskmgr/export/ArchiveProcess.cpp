// The copy step of archiving.
#include "taskmgr/export/ArchiveProcess.h"

#include "common/data/DataLayer.h"
#include "platform/base/Services.h"
#include "platform/classlib/ProgressWindow.h"
#include "platform/classlib/data/RecordProcess.h"
#include "platform/ui/Window.h"

#include <cstring>

using namespace dlv;

// The chosen range as day numbers, both ends included. The window writes these two and the filter
// reads them, so they must be set before the walk starts.
std::int32_t ArchiveStartDate = 0;
std::int32_t ArchiveEndDate = 0;

namespace {

// The task in the buffer as an archive record, in the archive buffer.
void copyTaskToArchive() {
    const TodoRecord& t = todoRecord();
    archiveFile().clearBuffer();
    ArchiveRecord& a = archiveRecord();
    a.TASK = t.Task.str();
    a.Assigned = t.Assigned.str();
    a.TaskDept = t.TaskDept.str();
    a.DATEENTERED = t.DateEntered.get();
    a.DUEDATE = t.DueDate.get();
    a.PRIORITY = t.Priority.str();
    a.STATUS = t.Status.str();
    a.SHOWOVERDUE = t.ShowOverDue.str();
    a.ALARMTIME = t.AlarmTime.get();
    a.ACTIVEALARM = t.ActiveAlarm.str();
    a.ALARMDATE = t.AlarmDate.get();
    a.DATECOMPLETE = t.DateComplete.get();
    // Copied as raw bytes, without conversion, so the field must have the same size and format in
    // both records.
    std::memcpy(&a.ESTIMATEDCOST, &t.ESTIMATEDCOST, sizeof a.ESTIMATEDCOST);
    std::memcpy(&a.PERCENTCOMPLETE, &t.PERCENTCOMPLETE, sizeof a.PERCENTCOMPLETE);
    a.ISNOTE = t.ISNOTE.str();
    a.OTHER = t.OTHER.str();
    a.PRIORITY123 = t.PRIORITY123.get();
    a.OTHER2 = t.OTHER2.str();
    // The notes are not part of the record image and have to be carried over separately.
    archiveFile().setNotes(Arc::memo, todoFile().notes(Tod::memo));
    archiveFile().setNotes(Arc::memo2, todoFile().notes(Tod::memo2));
}

} // namespace

void setUpArchiveWalk(RecordProcess& p) {
    // The filter text below refers to the dates by these names, so the spelling must agree. The
    // addresses are bound, which is why the dates are globals that outlive the walk.
    p.symbols().bindInteger(QStringLiteral("ArchiveEndDate"), &ArchiveEndDate);
    p.symbols().bindInteger(QStringLiteral("ArchiveStartDate"), &ArchiveStartDate);
    p.setKeyOrder(Tod::KEYSTATUS);
    // The filter wants the status "Complete": only those tasks of the key are read.
    p.setRangeEqual({QStringLiteral("Complete")});
    p.setFilter(QStringLiteral("TOD:Status = 'Complete' and (TOD:DateComplete >= "
                               "ArchiveStartDate and TOD:DateComplete <= ArchiveEndDate)"));
    p.setStepByCount();
}

// The filter's conditions again, applied to the task now in the buffer. A change to the filter
// text in setUpArchiveWalk() has to be made here too. For a range of 65382 to 79635, a task
// completed on day 79635 passes and one completed on 79636 does not.
bool passesArchiveFilter() {
    const TodoRecord& t = todoRecord();
    const DayNumber done = t.DateComplete.get();
    return t.Status.str() == QLatin1String("Complete") && done >= ArchiveStartDate &&
           done <= ArchiveEndDate;
}

ArchiveProcess::ArchiveProcess()
    : ProcessProcedure(QStringLiteral("ArchiveProcess")), copies_(ArchiveCopies::ofThisThread()),
      batch_(archiveFile()) {
    progressCaption = QStringLiteral("Archiving Progress...");
    setErrorReporter(&globalErrors());
    // Each slice is one transaction (see ArchiveSlices).
    recordsPerSlice = archiveSlices().records;
    sliceBudget = archiveSlices().budget;
}

ArchiveProcess::~ArchiveProcess() = default;

RecordFile& ArchiveProcess::processFile() {
    return todoFile();
}

bool ArchiveProcess::openFiles() {
    if (!archiveRelation || !todoRelation)
        return false;
    if (archiveRelation->open() == ErrorLevel::Fatal)
        return false;
    archiveOpen_ = true;
    if (archiveHandler->useFile() == ErrorLevel::Fatal)
        return false;
    if (todoRelation->open() == ErrorLevel::Fatal)
        return false;
    todoOpen_ = true;
    return todoHandler->useFile() != ErrorLevel::Fatal;
}

void ArchiveProcess::closeFiles() {
    if (todoOpen_)
        todoRelation->close();
    if (archiveOpen_)
        archiveRelation->close();
    todoOpen_ = archiveOpen_ = false;
}

void ArchiveProcess::setUpProcess(RecordProcess& p) {
    // Drops what an earlier run on this thread left behind; its record positions must not reach
    // the removal step of this run.
    copies_.clear();
    setUpArchiveWalk(p);
}

bool ArchiveProcess::beforeWalk() {
    Window& w = window();
    w.setCaption(QStringLiteral("Processing Records"));
    w.control(ProgressWindow::userString()).setText(QStringLiteral("Archiving Task Data"));
    w.control(ProgressWindow::percentText()).setText(QStringLiteral("0% Completed"));
    todoFile().send(QStringLiteral("QUICKSCAN=on"));
    // Starts out as cancelled; kill() sets the final answer.
    setResponse(RequestCancelled);
    return true;
}

// Looks for a record in ARCHIVE equal to the one in the archive buffer, which copyTaskToArchive()
// must have filled. Reading through the key overwrites that buffer, so image and notes are saved
// first and put back at the end, found or not.
std::optional<RecordPosition> ArchiveProcess::earlierCopy() {
    RecordFile& arc = archiveFile();
    const QByteArray image(arc.buffer(), qsizetype(arc.layout().recordSize));
    const QString memo = arc.notes(Arc::memo);
    const QString memo2 = arc.notes(Arc::memo2);
    std::optional<RecordPosition> found;
    if (arc.setKey(Arc::KEYTASK) == 0) {
        while (!found && arc.next() == 0) {
            // The key brings records with the same task text together, so the first different text
            // ends the search. Case is ignored here, but the comparison of the images below is
            // exact.
            if (archiveRecord().TASK.str().compare(todoRecord().Task.str(), Qt::CaseInsensitive))
                break;
            if (copies_.claimed.count(arc.position()) == 0 &&
                std::memcmp(arc.buffer(), image.constData(), std::size_t(image.size())) == 0 &&
                arc.notes(Arc::memo) == memo && arc.notes(Arc::memo2) == memo2)
                found = arc.position();
        }
    }
    // The copy to add stands in the buffer again.
    std::memcpy(arc.buffer(), image.constData(), std::size_t(image.size()));
    arc.setNotes(Arc::memo, memo);
    arc.setNotes(Arc::memo2, memo2);
    return found;
}

void ArchiveProcess::showAddError(int code, const QString& text) {
    message(QStringLiteral("Cannot add record!||(#%1 - %2)").arg(code).arg(text.trimmed()),
            QStringLiteral("Error!"), MessageIcon::Exclamation);
}

// Moves the pending copies to the list for the removal step, and only after their transaction has
// committed. If a slice of 300 copies fails to commit, all 300 are dropped from the list, while
// copies of earlier slices remain valid.
bool ArchiveProcess::commitCopies() {
    // Pending copies can exist without a transaction, when each was found in ARCHIVE rather than
    // added. The commit then returns 0 and they are still taken over.
    if (pending_.empty() && !batch_.active())
        return true;
    const int e = batch_.commit();
    if (e != 0) {
        // Nothing of the slice reached ARCHIVE: those tasks stay where they are.
        pending_.clear();
        showAddError(e, recordErrorText(e));
        return false;
    }
    for (auto& [pos, copy] : pending_) {
        copies_.claimed.insert(copy.archive);
        copies_.copies[pos] = copy;
        ++copied_;
    }
    pending_.clear();
    return true;
}

bool ArchiveProcess::takeRecord() {
    const RecordPosition task = todoFile().position();
    copyTaskToArchive();
    // The digest is taken from the task as read, before it is written back below, so that the
    // removal step can tell whether it has changed since.
    ArchiveCopy copy{ArchiveCopies::digestOf(todoFile()), 0};
    if (const auto earlier = earlierCopy()) {
        // An interrupted run copied this very task: it is not copied twice.
        copy.archive = *earlier;
        copies_.claimed.insert(*earlier);
        pending_.emplace_back(task, copy);
    } else {
        int e = batch_.begin();
        if (e == 0)
            e = archiveFile().add();
        if (e == 0) {
            copy.archive = archiveFile().position();
            pending_.emplace_back(task, copy);
        } else {
            // The text is fetched before the commit, which may replace the last error. The commit
            // comes before the message so that no transaction stays open while the user reads it.
            const QString text = archiveFile().lastErrorText();
            if (!commitCopies())
                return stopped_ = true, false;
            // The failed task was not added to pending_, so it is not handed to the removal step,
            // and the walk goes on.
            showAddError(e, text);
        }
    }
    // The task written back as it was read: it fails when another station changed it.
    if (int e = todoFile().put()) {
        const QString text = todoFile().lastErrorText();
        // Copies made so far in this slice are kept although the walk stops here.
        commitCopies();
        globalErrors().setFile(QStringLiteral("Process:View"));
        globalErrors().setError(e, text);
        globalErrors().show(Msg::PutFailed);
        stopped_ = true;
        return false;
    }
    return true;
}

Reply ArchiveProcess::takeWindowEvent() {
    const bool timer = event().code == EventTimer;
    const Reply r = ProcessProcedure::takeWindowEvent();
    // The base class works through a slice on each timer event; committing right after it makes
    // the slice one transaction.
    if (timer && !commitCopies())
        stopped_ = true;
    // Cycle would keep the window running, so it is turned into Break once the walk has stopped on
    // an error.
    if (stopped_ && r == Reply::Cycle)
        return Reply::Break;
    return r;
}

ProcessProcedure::Outcome ArchiveProcess::processDone() {
    // Commits the last slice before the walk is reported as done.
    commitCopies();
    return Outcome::Done;
}

Reply ArchiveProcess::kill() {
    commitCopies();
    // Completed once anything was copied or the walk stopped on a failed write; cancelled when
    // nothing matched or the user cancelled.
    const bool cancelled = outcome() == Outcome::Cancelled || outcome() == Outcome::NoRecords;
    setResponse(!cancelled && (copied_ > 0 || stopped_) ? RequestCompleted : RequestCancelled);
    return ProcessProcedure::kill();
}

void ArchiveProcessProc() {
    ArchiveProcess p;
    p.run();
}
