// One tree of the task tree window: loading, expanding, contracting and the three actions.
#include "taskmgr/RelTree.h"

#include "common/data/DataLayer.h"
#include "platform/classlib/WindowProcedure.h"
#include "platform/records/RecordErrors.h"
#include "platform/records/RecordImage.h"
#include "platform/ui/Window.h"

#include <cstdlib>

using namespace dlv;

namespace {

// Fills and changes one tree made of a heading at level 0, staff or department nodes at level 1
// and their active tasks at level 2. What differs between the two trees sits in a RelTreeKind, so
// the same methods serve both. LoadTopLevel builds the rows and calls LoadNodeTasks for each open
// node; a negative level marks a node shown closed. TreeLoadedQueue remembers the open nodes, so a
// rebuild opens them again. Adding, editing and removing run a form and rebuild the tree once it
// completes.
constexpr int kNodeColour = 0x8000;   // green
constexpr int kLateColour = 255;      // red: due before today, or no due date
constexpr int kTaskColour = 0x800000; // navy

RecordFile& staffNodes() {
    return staffFile();
}
RecordFile& deptNodes() {
    return deptFile();
}
// A kind is built once and stores this function, not the pointer, so the handler is looked up at
// each use and one set later is still found.
FileHandler* staffNodeHandler() {
    return staffHandler;
}
FileHandler* deptNodeHandler() {
    return deptHandler;
}

// Both the probe in LoadTopLevel and the loading in LoadNodeTasks use this test, so a node is
// marked closed for the same tasks that opening it will show.
bool isActive(const char* image) {
    const QString s = reinterpret_cast<const TodoRecord*>(image)->Status.str();
    return s == QLatin1String("Pending") || s == QLatin1String("Recurring");
}

bool recordGone(int error) {
    return error == RecordError::NoRecordAtPosition || error == RecordError::EntryNotFound;
}

} // namespace

// The last five numbers are places in the icon list counted from 1, since init gives icons[i] the
// number i + 1. The lists differ in order: ~FileTree-sm.ico is 2 here and 3 in the department
// tree. Reordering a list means changing its numbers too.
const RelTreeKind& staffTreeKind() {
    static const RelTreeKind k{
        "?RelTree",
        "?Insert",
        "?Change",
        "?Delete",
        "?Expand",
        "?Contract",
        &staffNodes,
        &staffNodeHandler,
        Sta::KeyStaffname,
        Sta::STAFFNAME,
        Tod::KeyStaff,
        Tod::Assigned,
        Tod::TaskDept,
        1,
        {"~AlrmNote.ico", "~FileTree-sm.ico", "~Folder-C.ico", "~alarm.ico", "~task-sm.ico"},
        2,
        3,
        1,
        4,
        5};
    return k;
}

const RelTreeKind& deptTreeKind() {
    static const RelTreeKind k{
        "?RelTree:2",
        "?Insert:2",
        "?Change:2",
        "?Delete:2",
        "?Expand:2",
        "?Contract:2",
        &deptNodes,
        &deptNodeHandler,
        Dep::KeyDept,
        Dep::DEPTNAME,
        Tod::KeyDept,
        Tod::TaskDept,
        Tod::Assigned,
        2,
        {"~Alarm.ico", "~AlrmNote.ico", "~FileTree-sm.ico", "~Folder-C.ico", "~Task-sm.ico"},
        3,
        4,
        2,
        1,
        5};
    return k;
}

RelTree::RelTree(WindowProcedure& proc, const RelTreeKind& kind) : proc_(proc), kind_(kind) {}

RelTree::~RelTree() = default;

void RelTree::init() {
    list_.init(proc_, QString::fromLatin1(kind_.list));
    // Icons need a list control in a window. Without one they are skipped, but the task view below
    // is still made, as loading depends on it.
    if (proc_.hasWindow() && list_.listControl()) {
        Control& c = proc_.window().control(list_.listControl());
        for (int i = 0; i < 5; ++i)
            c.setIconName(i + 1, QString::fromLatin1(kind_.icons[i]));
    }
    tasks_ = std::make_unique<RecordView>(todoFile());
    tasks_->setKeyOrder(kind_.taskKey);
}

const QString& RelTree::separator() {
    // A blank, an em dash, two right-pointing double angle quotation marks and two blanks.
    static const QString s = QStringLiteral(" \u2014\u00BB\u00BB  ");
    return s;
}

QString RelTree::taskText(const char* image, int otherField) {
    const LayoutDef& l = todoLayout();
    return RecordImage::text(l, image, Tod::Task).trimmed() + separator() +
           RecordImage::text(l, image, otherField).trimmed();
}

void RelTree::formatNodeRow(TreeList::Row& row, const char* image) const {
    row.text = RecordImage::text(kind_.nodeFile().layout(), image, kind_.nodeName).trimmed();
    row.normalFg = kNodeColour;
    row.normalBg = row.selectedFg = row.selectedBg = -1;
    row.icon = kind_.nodeIcon;
}

void RelTree::formatTaskRow(TreeList::Row& row, const char* image) const {
    const auto* t = reinterpret_cast<const TodoRecord*>(image);
    row.text = taskText(image, kind_.otherField);
    // A task due today is still navy. A missing date counts as day 0 and so falls before today.
    row.normalFg = t->DueDate.get() < today() ? kLateColour : kTaskColour;
    row.normalBg = row.selectedFg = row.selectedBg = -1;
    const bool alarm = t->ActiveAlarm.str() == QLatin1String("Yes");
    const bool note = t->ISNOTE.str() == QLatin1String("*");
    row.icon = alarm && note ? kind_.alarmNoteIcon
                             : (alarm ? kind_.alarmIcon : (note ? kind_.noteIcon : 0));
}

// Callers must return straight after this: a rebuild clears the rows, so a reference to a row is
// no longer valid.
void RelTree::readFailed(int error) {
    if (recordGone(error) && !rebuilding_) {
        // Deleted or renamed by another program meanwhile: show what is there now.
        RebuildTree();
        return;
    }
    reportReadError(error);
    proc_.post(EventCloseWindow);
}

void RelTree::reportReadError(int error) {
    // Told once, naming the table whose read failed; the tree then closes.
    FileHandler* h = kind_.nodeFile().lastError() == error ? kind_.nodeHandler() : todoHandler;
    if (h)
        h->reportReadError(error, h->lastErrorText());
}

// Appends to the queue, so callers empty it first. All nodes are read before any task is looked
// up. False means that a read failed, the error was reported and the window was told to close.
bool RelTree::LoadTopLevel() {
    auto& q = list_.queue();
    TreeList::Row heading;
    heading.text = QStringLiteral("Active Task Tree");
    heading.icon = kind_.headingIcon;
    q.push_back(heading);
    if (FileHandler* h = kind_.nodeHandler())
        h->useFile();
    if (todoHandler)
        todoHandler->useFile();
    RecordFile& nodes = kind_.nodeFile();
    RecordView v(nodes);
    v.setKeyOrder(kind_.nodeKey);
    struct Node {
        QByteArray image;
        RecordPosition position;
    };
    std::vector<Node> found;
    const std::size_t size = nodes.layout().recordSize;
    if (v.walk([&](const char* image, RecordPosition pos) {
            found.push_back({QByteArray(image, qsizetype(size)), pos});
            return true;
        }) != 0) {
        list_.refresh();
        reportReadError(nodes.lastError());
        proc_.post(EventCloseWindow);
        return false;
    }
    // The probes of every node read the task file as one state, under its lock taken once.
    RecordFile::ReadBatch batch(todoFile());
    for (const Node& n : found) {
        TreeList::Row r;
        r.level = 1;
        r.position = n.position;
        const QString name = RecordImage::text(nodes.layout(), n.image.constData(), kind_.nodeName);
        const std::pair<int, RecordPosition> key{1, n.position};
        if (TreeLoadAll)
            TreeLoadedQueue.insert(key);
        // A remembered node gets its tasks at once. The others are only probed up to their first
        // active task, and go to level -1 when there is one or stay at level 1 when there is none.
        if (TreeLoadedQueue.count(key)) {
            r.loaded = true;
            formatNodeRow(r, n.image.constData());
            q.push_back(r);
            if (!LoadNodeTasks(int(q.size()) - 1, name))
                return false;
            continue;
        }
        // The probe: does the node have an active task before its tasks end?
        tasks_->setRangeEqual(QVariantList{name});
        RecordView::Row first;
        int e = tasks_->findFirst(isActive, first);
        const bool active = e == 0;
        // Running out of tasks without finding an active one is an ordinary answer, not a failure;
        // `active` is already false by then.
        if (e == RecordError::NotAvailable)
            e = 0;
        if (e != 0) {
            list_.refresh();
            if (FileHandler* h = todoHandler)
                h->reportReadError(e, h->lastErrorText());
            proc_.post(EventCloseWindow);
            return false;
        }
        if (active)
            r.level = -1;
        formatNodeRow(r, n.image.constData());
        q.push_back(r);
    }
    list_.refresh();
    return true;
}

// nodeRow counts from 0, unlike the list's selected row: with the heading at 0 and a node at 1,
// its tasks go in from index 2. The rows are gathered apart first, so a failed walk leaves the
// queue as it was.
bool RelTree::LoadNodeTasks(int nodeRow, const QString& nodeName) {
    auto& q = list_.queue();
    std::vector<TreeList::Row> rows;
    tasks_->setRangeEqual(QVariantList{nodeName});
    const int e = tasks_->walk([&](const char* image, RecordPosition pos) {
        if (!isActive(image))
            return true;
        TreeList::Row r;
        r.level = 2;
        r.position = pos;
        formatTaskRow(r, image);
        rows.push_back(std::move(r));
        return true;
    });
    if (e != 0) {
        if (FileHandler* h = todoHandler)
            h->reportReadError(e, h->lastErrorText());
        proc_.post(EventCloseWindow);
        return false;
    }
    q.insert(q.begin() + nodeRow + 1, rows.begin(), rows.end());
    return true;
}

// Leaves the record in its file's buffer, where the callers take the name from. 0 means it was
// read; anything else goes to readFailed.
int RelTree::reread(const TreeList::Row& row) {
    if (isNode(row)) {
        if (FileHandler* h = kind_.nodeHandler())
            h->useFile();
        return kind_.nodeFile().getPosition(row.position);
    }
    if (todoHandler)
        todoHandler->useFile();
    return todoFile().getPosition(row.position);
}

// Rows count from 1, and 0 means no node. With the heading in row 1, a node in row 2 and tasks in
// rows 3 and 4, row 4 gives 2 and row 1 gives 0.
int RelTree::nodeOf(int row) const {
    const auto& q = list_.queue();
    while (row >= 1 && std::abs(q[row - 1].level) == 2)
        --row;
    return row >= 1 && isNode(q[row - 1]) ? row : 0;
}

void RelTree::ExpandRow() {
    const int s = list_.selectedRow();
    if (!s)
        return;
    auto& q = list_.queue();
    // Only a node opens: the heading and the tasks have nothing of their own beneath them.
    if (!isNode(q[s - 1]) || q[s - 1].loaded)
        return;
    TreeList::Row& r = q[s - 1];
    r.level = 1;
    r.loaded = true;
    TreeLoadedQueue.insert({1, r.position});
    if (int e = reread(r)) {
        readFailed(e);
        return;
    }
    const char* image = kind_.nodeFile().buffer();
    formatNodeRow(r, image);
    // The name is copied out before the tasks go in, because inserting can move the rows and leave
    // r invalid.
    const QString name = RecordImage::text(kind_.nodeFile().layout(), image, kind_.nodeName);
    if (LoadNodeTasks(s - 1, name))
        list_.refresh();
}

void RelTree::ContractRow() {
    const int s = list_.selectedRow();
    if (!s)
        return;
    auto& q = list_.queue();
    if (!isNode(q[s - 1]) || !q[s - 1].loaded)
        return;
    TreeList::Row& r = q[s - 1];
    r.level = -1;
    r.loaded = false;
    TreeLoadedQueue.erase({1, r.position});
    if (int e = reread(r)) {
        readFailed(e);
        return;
    }
    formatNodeRow(r, kind_.nodeFile().buffer());
    // As an index, s already points to the row after the node. With the node in row 2 and tasks in
    // rows 3 and 4, indexes 2 and 3 are erased, and the next node ends the run.
    auto end = q.begin() + s;
    while (end != q.end() && std::abs(end->level) > 1)
        ++end;
    q.erase(q.begin() + s, end);
    list_.refresh();
}

void RelTree::ExpandAll() {
    list_.queue().clear();
    TreeLoadedQueue.clear();
    // While set, the flag makes LoadTopLevel enter each node in TreeLoadedQueue. Later rebuilds
    // therefore keep these nodes open, but not ones added afterwards.
    TreeLoadAll = true;
    LoadTopLevel();
    TreeLoadAll = false;
}

void RelTree::ContractAll() {
    list_.queue().clear();
    TreeLoadedQueue.clear();
    LoadTopLevel();
}

void RelTree::RebuildTree() {
    rebuilding_ = true;
    list_.queue().clear();
    const bool loaded = LoadTopLevel();
    rebuilding_ = false;
    if (!loaded || TreeNewItemLevel == 0)
        return;
    const auto& q = list_.queue();
    // Level and position are compared together, because nodes and tasks lie in different files
    // whose positions may coincide. The sign is dropped, since a node remembered at level 1 may
    // come back closed at -1.
    for (std::size_t i = 0; i < q.size(); ++i)
        if (std::abs(q[i].level) == std::abs(TreeNewItemLevel) &&
            q[i].position == TreeNewItemPosition) {
            list_.select(int(i) + 1);
            return;
        }
    // None: the selection stays on its row number (refresh kept it within the rows).
}

// No selection and the heading both give level 0, for which RebuildTree looks for no row.
void RelTree::keepCurrentRow() {
    const TreeList::Row* r = list_.selectedEntry();
    TreeNewItemLevel = r ? r->level : 0;
    TreeNewItemPosition = r ? r->position : 0;
}

void RelTree::AddEntry() {
    const int s = list_.selectedRow();
    if (!s)
        return;
    // A copy, because a rebuild replaces the rows. On the heading a new node is added; on any
    // other row, a task for the node at or above it.
    const TreeList::Row row = list_.queue()[s - 1];
    if (row.level == 0) {
        FileHandler* h = kind_.nodeHandler();
        if (!h || h->useFile() != ErrorLevel::Benign)
            return;
        h->primeRecord();
        if (proc_.run(kind_.nodeForm, InsertRecord) == RequestCompleted) {
            TreeNewItemLevel = 1;
            TreeNewItemPosition = kind_.nodeFile().position();
            RebuildTree();
        }
        return;
    }
    const int n = nodeOf(s);
    if (!n)
        return;
    // The node is read afresh so that the new task gets its present name, the value that ties a
    // task to its node.
    if (int e = reread(list_.queue()[n - 1])) {
        readFailed(e);
        return;
    }
    const QString name =
        RecordImage::text(kind_.nodeFile().layout(), kind_.nodeFile().buffer(), kind_.nodeName);
    // Cleared before the name is set, so that nothing of the task read last carries over into the
    // new one.
    todoFile().clearBuffer();
    RecordImage::setText(todoLayout(), todoFile().buffer(), kind_.linkField, name);
    // The new-record values without clearing: the task keeps its node's name.
    if (todoHandler && todoHandler->primeFields)
        todoHandler->primeFields(*todoHandler);
    if (proc_.run(TaskFormNumber, InsertRecord) == RequestCompleted) {
        TreeNewItemLevel = 2;
        TreeNewItemPosition = todoFile().position();
        RebuildTree();
    }
}

void RelTree::EditEntry() {
    const int s = list_.selectedRow();
    if (!s)
        return;
    const TreeList::Row row = list_.queue()[s - 1];
    if (row.level == 0)
        return;
    // Read as it is now, so that a change made meanwhile elsewhere is reported by the save.
    if (int e = reread(row)) {
        readFailed(e);
        return;
    }
    const bool node = isNode(row);
    if (proc_.run(node ? kind_.nodeForm : TaskFormNumber, ChangeRecord) != RequestCompleted)
        return;
    TreeNewItemLevel = node ? 1 : 2;
    TreeNewItemPosition = row.position;
    RebuildTree();
}

void RelTree::RemoveEntry() {
    const int s = list_.selectedRow();
    if (!s)
        return;
    const TreeList::Row row = list_.queue()[s - 1];
    if (row.level == 0)
        return;
    // The form runs only on a record that could be read just now; if it is gone, the tree is
    // rebuilt instead.
    if (int e = reread(row)) {
        readFailed(e);
        return;
    }
    if (proc_.run(isNode(row) ? kind_.nodeForm : TaskFormNumber, DeleteRecord) == RequestCompleted)
        RebuildTree();
}
