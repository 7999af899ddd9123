// One tree of the task tree window: the nodes of one table (staff members or departments)
// with the active tasks linked to each beneath it. Nodes are loaded at once, tasks when a node
// is expanded; the loaded queue keeps the expanded nodes across a rebuild.
#pragma once

#include "platform/classlib/TreeList.h"
#include "platform/records/RecordView.h"

#include <QString>
#include <array>
#include <memory>
#include <set>
#include <utility>

namespace dlv {
class FileHandler;
class RecordFile;
class WindowProcedure;
} // namespace dlv

// What tells the staff tree from the department tree.
struct RelTreeKind {
    const char* list; // "?RelTree"
    const char* insert;
    const char* change;
    const char* remove;
    const char* expand;
    const char* contract;
    dlv::RecordFile& (*nodeFile)();
    dlv::FileHandler* (*nodeHandler)();
    int nodeKey;    // STA:KeyStaffname / DEP:KeyDept
    int nodeName;   // field of the node's name in its layout
    int taskKey;    // TOD:KeyStaff / TOD:KeyDept
    int linkField;  // TOD:Assigned / TOD:TaskDept
    int otherField; // shown after the separator: TOD:TaskDept / TOD:Assigned
    int nodeForm;   // number of the node form among the window's update procedures
    std::array<const char*, 5> icons;
    int headingIcon, nodeIcon, alarmNoteIcon, alarmIcon, noteIcon;
};

const RelTreeKind& staffTreeKind();
const RelTreeKind& deptTreeKind();

// The number of Updatetodo among the window's update procedures.
constexpr int TaskFormNumber = 3;

class RelTree {
public:
    RelTree(dlv::WindowProcedure& proc, const RelTreeKind& kind);
    ~RelTree();

    // Binds the list, fills its icon list, sets its alert keys.
    void init();
    const RelTreeKind& kind() const { return kind_; }
    dlv::TreeList& list() { return list_; }

    // The routines of the tree, named as the window's behaviour names them.
    void ExpandRow();
    void ContractRow();
    void ExpandAll();
    void ContractAll();
    void RebuildTree();
    void AddEntry();
    void EditEntry();
    void RemoveEntry();

    // The list's current row as the row to select after the next rebuild.
    void keepCurrentRow();

    // Per tree, as the behaviour names it.
    int TreeNewItemLevel = 0;
    dlv::RecordPosition TreeNewItemPosition = 0;
    bool TreeLoadAll = false;
    // (level, position) of every expanded row.
    std::set<std::pair<int, dlv::RecordPosition>> TreeLoadedQueue;

    // The text of a task row from a task image: description, separator, the other field.
    static QString taskText(const char* image, int otherField);
    static const QString& separator();

private:
    bool LoadTopLevel();
    bool LoadNodeTasks(int nodeRow, const QString& nodeName);
    // Reads the row's record again by its position into this thread's buffer.
    int reread(const dlv::TreeList::Row& row);
    void formatNodeRow(dlv::TreeList::Row& row, const char* image) const;
    void formatTaskRow(dlv::TreeList::Row& row, const char* image) const;
    // A read error: a record gone meanwhile rebuilds the tree, anything else closes the window.
    void readFailed(int error);
    void reportReadError(int error);
    bool isNode(const dlv::TreeList::Row& row) const { return std::abs(row.level) == 1; }
    int nodeOf(int row) const; // the node row (1-based) a row belongs to, 0 none

    dlv::WindowProcedure& proc_;
    const RelTreeKind& kind_;
    dlv::TreeList list_;
    std::unique_ptr<dlv::RecordView> tasks_;
    bool rebuilding_ = false;
};
