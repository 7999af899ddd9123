// The class library's relation handler: one per table, shared by all threads. Opens and closes
// a table together with every table related to it, and changes or deletes its record inside a
// transaction, carrying a changed link value into the child records (cascade) so that parent and
// children commit or roll back together.
//
//   staffRel.init(&staffFh, true);
//   staffRel.addRelation(&taskRel, Tod::KeyStaff, {{Sta::STAFFNAME, Tod::Assigned}});
//   staffRel.open();                 // STAFF and, through the relations, TODO and DEPT
//   ... staff buffer changed ...
//   staffRel.update();               // field checks, then one transaction: staff + tasks
#pragma once

#include "platform/classlib/data/FileHandler.h"

#include <memory>
#include <utility>
#include <vector>

namespace dlv {

class RelationHandler {
public:
    RelationHandler() = default;
    ~RelationHandler();
    RelationHandler(const RelationHandler&) = delete;
    RelationHandler& operator=(const RelationHandler&) = delete;

    void init(FileHandler* me, bool useTransactions);
    void kill();
    FileHandler* me() const { return me_; }
    bool useTransactions() const { return useTransactions_; }
    // How long a change waits to begin its transaction (2 seconds unless set).
    void setTransactionTimeout(int ms) { timeoutMs_ = ms; }
    int transactionTimeout() const { return timeoutMs_; }

    // A related table without rules: opened and closed with this one.
    void addRelation(RelationHandler* related);
    // This table is the parent of `child` (1 : n). `links` pairs a field of this table with the
    // child's field that holds its value; `childKey` is the child's key whose first parts are
    // those child fields. A change of the linked values is written into every child that held
    // the former values (compared as the key compares them: ignoring case); deleting the parent
    // leaves the children as they are.
    void addRelation(RelationHandler* child, int childKey, std::vector<std::pair<int, int>> links);

    // Opens (counted, per thread) this table and every table related to it, directly or through
    // another; on a failure the ones already opened are closed again.
    ErrorLevel open();
    ErrorLevel close();
    // The tables open() opens, this one first.
    std::vector<RelationHandler*> relatedClosure();

    // A hint that the next reads walk the table from one end to the other.
    void setQuickScan(bool on) { quickScan_ = on; }
    bool quickScan() const { return quickScan_; }

    // Adds the buffer through the file handler (field checks, messages).
    ErrorLevel insert();
    // Field checks; then, in one transaction begun within the timeout, writes the buffer over
    // the record this thread read last and cascades changed link values to the children. Any
    // failure rolls everything back; the message is shown after the transaction has ended.
    ErrorLevel update();
    // Deletes the record this thread read last (inside a transaction when they are on).
    ErrorLevel remove();

private:
    struct Relation {
        RelationHandler* other = nullptr;
        bool parentOfOther = false;
        int childKey = -1;
        std::vector<std::pair<int, int>> links;
    };
    // A second declaration of a table for the cascade, so that the walk over the children never
    // touches the calling thread's buffer, position or as-read record of that table.
    RecordFile& shadow();
    int cascade(const Relation& r, const char* former, const char* current);
    ErrorLevel cancelled(int code, const QString& text);

    FileHandler* me_ = nullptr;
    bool useTransactions_ = false;
    int timeoutMs_ = 2000;
    bool quickScan_ = false;
    std::vector<Relation> relations_;
    std::unique_ptr<RecordFile> shadow_;
};

} // namespace dlv
