// The copy step of archiving: a record process over the tasks that adds a copy of every
// complete task of the chosen range to ARCHIVE. Its response: completed when it copied at least
// one task or stopped on a failed write-back; cancelled when no task matched or on Cancel.
#pragma once

#include "platform/classlib/ProcessProcedure.h"
#include "taskmgr/export/ArchiveCopies.h"

#include <cstdint>
#include <optional>

// The range of completion dates to archive, both included (day numbers); one copy for all
// threads.
extern std::int32_t ArchiveStartDate;
extern std::int32_t ArchiveEndDate;

// What both steps walk: the tasks in the order of TOD:KEYSTATUS through the archiving filter.
void setUpArchiveWalk(dlv::RecordProcess& p);
// The filter of both steps, evaluated on the task in the buffer.
bool passesArchiveFilter();

class ArchiveProcess : public dlv::ProcessProcedure {
public:
    ArchiveProcess();
    ~ArchiveProcess() override;

    dlv::Reply takeWindowEvent() override;
    dlv::Reply kill() override;

protected:
    dlv::RecordFile& processFile() override;
    bool openFiles() override;
    void closeFiles() override;
    void setUpProcess(dlv::RecordProcess& p) override;
    bool beforeWalk() override;
    bool takeRecord() override;
    Outcome processDone() override;

private:
    // The copy of the task in the buffer that an earlier, interrupted run left in ARCHIVE.
    std::optional<dlv::RecordPosition> earlierCopy();
    // Commits the slice's copies; a failure there is reported like a failed add.
    bool commitCopies();
    void showAddError(int code, const QString& text);

    ArchiveCopies& copies_;
    ArchiveBatch batch_;
    std::vector<std::pair<dlv::RecordPosition, ArchiveCopy>> pending_;
    bool todoOpen_ = false;
    bool archiveOpen_ = false;
    bool stopped_ = false;
    int copied_ = 0;
};

void ArchiveProcessProc();
