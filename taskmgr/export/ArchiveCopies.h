// What the copy step of archiving hands to the removal step on the same thread: for each task
// it put into ARCHIVE, the task's position, a digest of the task as it was read (image and both
// notes) and the position of its copy. The removal step deletes exactly those tasks that are
// still as they were; the copy of a task that changed meanwhile is taken out of ARCHIVE again.
// Writes are grouped into one transaction per slice of the walk, and a copy counts only once
// its transaction has committed, so a run killed at any point leaves each task in TODO, in
// ARCHIVE, or in both (when the kill fell between the copy and the removal); the next run
// finds such a copy by its contents and removes the task without copying it again.
#pragma once

#include "platform/records/RecordFile.h"
#include "platform/records/RecordTransaction.h"

#include <QByteArray>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <vector>

struct ArchiveCopy {
    QByteArray digest;             // of the task as read when it was copied
    dlv::RecordPosition archive{}; // its copy in ARCHIVE
};

class ArchiveCopies {
public:
    // This thread's copies (the window runs both steps on its own thread).
    static ArchiveCopies& ofThisThread();

    // The digest of the record in `file`'s buffer: its image and notes.
    static QByteArray digestOf(dlv::RecordFile& file);

    std::map<dlv::RecordPosition, ArchiveCopy> copies; // by task position
    std::set<dlv::RecordPosition> claimed;             // archive records already accounted for
    void clear() {
        copies.clear();
        claimed.clear();
    }
};

// How much of its walk each step takes in one slice, and so in one transaction: every commit
// writes each page its slice touched, and a step's writes are spread over the whole file, so
// slices of a second write far less than short ones. No transaction stays open between slices,
// where other windows may write. Tests make slices smaller.
struct ArchiveSlices {
    int records = 50000;
    std::chrono::milliseconds budget{1000};
};
ArchiveSlices& archiveSlices();

// Writes to one file grouped in a transaction: begun at the first write, committed at the end
// of a slice or before a message is shown. What was done in it counts once it committed.
class ArchiveBatch {
public:
    explicit ArchiveBatch(dlv::RecordFile& file) : file_(file) {}
    ~ArchiveBatch();
    // 0, or the code of a transaction that could not begin.
    int begin();
    // Commits what is open: 0, or the error (everything since begin() is undone then).
    int commit();
    bool active() const { return t_ && t_->active(); }

private:
    dlv::RecordFile& file_;
    std::unique_ptr<dlv::RecordTransaction> t_;
};
