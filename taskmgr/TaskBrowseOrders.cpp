// The task browse's orders as data.
#include "taskmgr/TaskBrowseOrders.h"

using dlv::BrowseOrder;
using dlv::LocatorKind;
using dlv::RangeKind;
using dlv::ThumbSteps;

namespace {

// What the four status orders of one tab share; the status filter is left out because it varies
// within the tab.
struct TabOrder {
    const char* key;
    int range; // 0 none, 1 staff, 2 department
    LocatorKind locator;
    const char* locatorField;
    ThumbSteps thumb;
};

// A row's index is its tab number less one, and chooseTaskOrder computes order numbers from that,
// so moving a row gives tabs the wrong keys.
constexpr TabOrder kTabs[7] = {
    {"TOD:KEYTASK", 0, LocatorKind::Filter, "TOD:Task", ThumbSteps::Alphabet},
    {"TOD:KEYASSIGNED", 1, LocatorKind::Incremental, "TOD:TaskDept", ThumbSteps::Alphabet},
    {"TOD:KEYTASKDEPT", 2, LocatorKind::Incremental, "TOD:Assigned", ThumbSteps::Alphabet},
    {"TOD:KEYDATEENTERED", 0, LocatorKind::None, "", ThumbSteps::Numeric},
    {"TOD:KEYDUEDATEDEPT", 0, LocatorKind::None, "", ThumbSteps::Numeric},
    {"TOD:KEYSTATUS", 0, LocatorKind::Step, "TOD:Status", ThumbSteps::Alphabet},
    {"TOD:KEYPRIORITY", 0, LocatorKind::Step, "TOD:PRIORITY123", ThumbSteps::Numeric},
};

// The locator text controls of orders 1 to 4.
const char* const kTaskLocatorText[4] = {"?TOD:TASK:2", "?TOD:TASK:3", "?TOD:TASK:4",
                                         "?TOD:TASK:5"};

} // namespace

std::vector<BrowseOrder> taskBrowseOrders(const TaskBrowseSelections& selections) {
    std::vector<BrowseOrder> orders;
    for (int tab = 0; tab < 7; ++tab) {
        for (int k = 0; k < 4; ++k) {
            const TabOrder& t = kTabs[tab];
            BrowseOrder o;
            o.key = QString::fromLatin1(t.key);
            if (t.range != 0) {
                o.range = RangeKind::Equal;
                o.rangeValue = t.range == 1 ? selections.staff : selections.dept;
            }
            o.filter = TaskStatusFilters[k];
            o.locator = t.locator;
            o.locatorField = QString::fromLatin1(t.locatorField);
            // Only the first tab has a separate locator text for each status.
            if (tab == 0)
                o.locatorControl = QString::fromLatin1(kTaskLocatorText[k]);
            o.thumb = t.thumb;
            orders.push_back(o);
        }
    }
    // Order 29 repeats order 1, every status by TOD:KEYTASK without a range, and differs only in
    // its locator control.
    BrowseOrder fallback = orders.front();
    fallback.locatorControl = QStringLiteral("?TOD:TASK");
    orders.push_back(fallback);
    return orders;
}

// Gives the 1-based place in the vector built by taskBrowseOrders. Tab 3 with "On Hold" gives k =
// 3 and (3 - 1) * 4 + 3 = 11, the department range with the on hold filter.
int chooseTaskOrder(int tab, const QString& taskStatusFilter) {
    static const char* const words[4] = {"All", "Active", "On Hold", "Complete"};
    int k = 0;
    QString w = taskStatusFilter;
    // Trailing blanks, as padded text carries, would make the exact comparison below fail.
    while (w.endsWith(QLatin1Char(' ')))
        w.chop(1);
    for (int i = 0; i < 4; ++i)
        if (w == QLatin1String(words[i]))
            k = i + 1;
    // k is still 0 when the word matched nothing, as with an empty one.
    if (tab < 1 || tab > 7 || k == 0)
        return 29;
    return (tab - 1) * 4 + k;
}
