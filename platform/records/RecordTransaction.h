// A write transaction over one or more record files that commits or rolls back as one, even
// when the program is killed mid-way (one SQLite connection with the other files attached,
// rollback journals and a super-journal).
//
//   RecordTransaction t;
//   if (int e = t.begin({&staff, &todo}, 2000)) ... // FileLocked when not begun within 2 s
//   ... staff.put(); todo.put() ...                   // routed into the transaction
//   if (t.commit() != 0) ...                          // rolled back on failure
// Destroying an uncommitted transaction rolls it back. While one is active, every operation
// of its files (reads included, so they see the transaction's own changes) goes through it.
// Declarations of one file share its place; at most ten different files take part.
#pragma once

#include "platform/records/RecordFile.h"

#include <QByteArray>
#include <vector>

namespace dlv {

class RecordTransaction {
public:
    RecordTransaction() = default;
    ~RecordTransaction();
    RecordTransaction(const RecordTransaction&) = delete;
    RecordTransaction& operator=(const RecordTransaction&) = delete;

    // Every file must be open. Waits at most `timeoutMs` for the write locks of all files.
    int begin(const std::vector<RecordFile*>& files, int timeoutMs = 2000);
    // Before begin(): a transaction that changes thousands of records keeps the pages it
    // changes in memory until the commit (up to 256 MiB) instead of spilling them into the
    // file, with a journal sync each time, once the usual cache is full.
    void setLarge(bool large) { large_ = large; }
    int commit();
    int rollback();
    bool active() const { return active_; }

private:
    void finish();

    std::vector<RecordFile*> files_;
    std::vector<QByteArray> attached_;
    bool active_ = false;
    bool large_ = false;
};

} // namespace dlv
