// The removal step of archiving.
#include "taskmgr/export/ArchiveRemoveProcess.h"

#include "common/data/DataLayer.h"
#include "platform/classlib/ProgressWindow.h"
#include "platform/classlib/data/RecordProcess.h"
#include "platform/ui/Window.h"
#include "taskmgr/export/ArchiveProcess.h"

using namespace dlv;

// Walks the tasks a second time and deletes those whose copy is recorded in the thread's
// ArchiveCopies. takeRecord() erases within an open batch and notes the position in pending_;
// commitRemovals() ends the batch after a timer event and moves the positions to removed_. kill()
// commits what is left, settles the copies of tasks that stay and clears the shared list. Settling
// reads removed_, so it has to come after the last commit.
ArchiveRemoveProcess::ArchiveRemoveProcess()
    : ProcessProcedure(QStringLiteral("ArchiveRemoveProcess")),
      copies_(ArchiveCopies::ofThisThread()), batch_(todoFile()) {
    progressCaption = QStringLiteral("Archiving Step 2 Progress...");
    setErrorReporter(&globalErrors());
    // Each slice is one transaction (see ArchiveSlices).
    recordsPerSlice = archiveSlices().records;
    sliceBudget = archiveSlices().budget;
}

ArchiveRemoveProcess::~ArchiveRemoveProcess() = default;

RecordFile& ArchiveRemoveProcess::processFile() {
    return todoFile();
}

bool ArchiveRemoveProcess::openFiles() {
    if (!todoRelation || !archiveRelation)
        return false;
    if (todoRelation->open() == ErrorLevel::Fatal)
        return false;
    todoOpen_ = true;
    if (todoHandler->useFile() == ErrorLevel::Fatal)
        return false;
    // ARCHIVE too, for the copies of tasks that stay.
    if (archiveRelation->open() != ErrorLevel::Fatal) {
        archiveOpen_ = true;
        archiveHandler->useFile();
    }
    return true;
}

void ArchiveRemoveProcess::closeFiles() {
    if (todoOpen_)
        todoRelation->close();
    if (archiveOpen_)
        archiveRelation->close();
    todoOpen_ = archiveOpen_ = false;
}

void ArchiveRemoveProcess::setUpProcess(RecordProcess& p) {
    setUpArchiveWalk(p);
}

bool ArchiveRemoveProcess::beforeWalk() {
    Window& w = window();
    w.setCaption(QStringLiteral("Processing Records"));
    w.control(ProgressWindow::userString()).setText(QStringLiteral("Removing Archived Tasks"));
    w.control(ProgressWindow::percentText()).setText(QStringLiteral("0% Completed"));
    todoFile().send(QStringLiteral("QUICKSCAN=on"));
    return true;
}

void ArchiveRemoveProcess::deleteFailed(int code, const QString& text) {
    globalErrors().setFile(QStringLiteral("Process:View"));
    globalErrors().setError(code, text);
    globalErrors().show(Msg::DeleteFailed);
    stopped_ = true;
}

bool ArchiveRemoveProcess::commitRemovals() {
    // The batch can be active with pending_ empty, when begin() worked and the slice's first
    // erase() failed; it still has to be ended.
    if (pending_.empty() && !batch_.active())
        return true;
    const int e = batch_.commit();
    if (e != 0) {
        pending_.clear(); // nothing of the slice was deleted
        deleteFailed(e, recordErrorText(e));
        return false;
    }
    // Positions count as removed only after the commit, because settleCopies() keeps the copy of a
    // task found in removed_.
    removed_.insert(pending_.begin(), pending_.end());
    pending_.clear();
    return true;
}

// With copies of tasks A and B, and B edited since, A is erased here while B is passed over and
// left to settleCopies().
bool ArchiveRemoveProcess::takeRecord() {
    const RecordPosition task = todoFile().position();
    const auto copy = copies_.copies.find(task);
    // Only a task copied by this run, and only as it was copied.
    if (copy == copies_.copies.end() || copy->second.digest != ArchiveCopies::digestOf(todoFile()))
        return true;
    int e = batch_.begin();
    if (e == 0)
        e = todoFile().erase();
    if (e != 0) {
        // The text is read before the commit, whose own file work could replace it. If the commit
        // fails as well, its error is the one shown.
        const QString text = todoFile().lastErrorText();
        if (commitRemovals())
            deleteFailed(e, text);
        return false;
    }
    pending_.push_back(task);
    return true;
}

Reply ArchiveRemoveProcess::takeWindowEvent() {
    const bool timer = event().code == EventTimer;
    const Reply r = ProcessProcedure::takeWindowEvent();
    // The commit follows the base class's work on the timer event, so it takes in what that slice
    // erased.
    if (timer && !commitRemovals())
        stopped_ = true;
    if (stopped_ && r == Reply::Cycle)
        return Reply::Break;
    return r;
}

void ArchiveRemoveProcess::settleCopies(bool walkEnded) {
    if (!archiveOpen_)
        return;
    for (const auto& [task, copy] : copies_.copies) {
        if (removed_.count(task))
            continue;
        // A successful getPosition() also brings the task into the buffer, which the filter and
        // the digest below read.
        if (todoFile().getPosition(task) != 0)
            continue; // the task is gone: its copy is all there is of it
        // A task left unchanged in the range stays in both only when the walk did not reach
        // it (cancelled or stopped); the next run removes it without a second copy.
        if (!walkEnded && passesArchiveFilter() &&
            ArchiveCopies::digestOf(todoFile()) == copy.digest)
            continue;
        if (archiveFile().getPosition(copy.archive) == 0 && archiveFile().erase() != 0)
            qWarning("archiving: the copy of a task that stays could not be taken out (%s)",
                     qPrintable(archiveFile().lastErrorText()));
    }
}

Reply ArchiveRemoveProcess::kill() {
    commitRemovals();
    const bool walkEnded = outcome() == Outcome::Done && !stopped_;
    // NoRecords counts as a walk that ended: no task matched the filter, so copies of tasks that
    // still exist are taken out.
    settleCopies(walkEnded || outcome() == Outcome::NoRecords);
    copies_.clear();
    const bool cancelled = outcome() == Outcome::Cancelled || outcome() == Outcome::NoRecords;
    setResponse(!cancelled && (!removed_.empty() || stopped_) ? RequestCompleted
                                                              : RequestCancelled);
    return ProcessProcedure::kill();
}

void ArchiveRemoveProcessProc() {
    ArchiveRemoveProcess p;
    p.run();
}
