// The removal step of archiving: a record process over the tasks with the copy step's filter
// that deletes the tasks the copy step put into ARCHIVE on this thread, as long as they are
// unchanged since; the copy of a task that changed or left the range is taken out of ARCHIVE.
#pragma once

#include "platform/classlib/ProcessProcedure.h"
#include "taskmgr/export/ArchiveCopies.h"

class ArchiveRemoveProcess : public dlv::ProcessProcedure {
public:
    ArchiveRemoveProcess();
    ~ArchiveRemoveProcess() override;

    dlv::Reply takeWindowEvent() override;
    dlv::Reply kill() override;

protected:
    dlv::RecordFile& processFile() override;
    bool openFiles() override;
    void closeFiles() override;
    void setUpProcess(dlv::RecordProcess& p) override;
    bool beforeWalk() override;
    bool takeRecord() override;

private:
    bool commitRemovals();
    void deleteFailed(int code, const QString& text);
    // The copies of tasks that stay in TODO are taken out of ARCHIVE again.
    void settleCopies(bool walkEnded);

    ArchiveCopies& copies_;
    ArchiveBatch batch_;
    std::vector<dlv::RecordPosition> pending_;
    std::set<dlv::RecordPosition> removed_;
    bool todoOpen_ = false;
    bool archiveOpen_ = false;
    bool stopped_ = false;
};

void ArchiveRemoveProcessProc();
