// The task browse's 29 sort orders, the choice among them and its four status buttons.
#pragma once

#include "platform/classlib/BrowseOrder.h"

#include <QString>
#include <array>
#include <vector>

// Status filter of the four orders of each tab, in order: all, active, on hold, complete.
inline const std::array<QString, 4> TaskStatusFilters = {
    QString(), QStringLiteral("(Tod:Status = 'Pending' or Tod:Status = 'Recurring')"),
    QStringLiteral("(Tod:Status = 'On Hold')"), QStringLiteral("(Tod:Status = 'Complete')")};

// The range values are the browse's own selections, read at every reset.
struct TaskBrowseSelections {
    std::function<QVariant()> staff; // MEMSelectStaff
    std::function<QVariant()> dept;  // MEMSelectDept
};

// Orders 1-28 are seven tabs of four, order 29 the fallback.
std::vector<dlv::BrowseOrder> taskBrowseOrders(const TaskBrowseSelections& selections);

// Order number 1..29 for the selected tab (1..7) and the status filter word.
int chooseTaskOrder(int tab, const QString& taskStatusFilter);

struct TaskStatusButton {
    QString use;     // "?Button7"
    QString word;    // TaskStatusFilter: "Active"
    QString title;   // window title: "Active ToDo Tasks"
    bool showExtras; // past-due counter, tree and last-change buttons
};
inline const std::array<TaskStatusButton, 4> TaskStatusButtons = {{
    {QStringLiteral("?Button7"), QStringLiteral("Active"), QStringLiteral("Active ToDo Tasks"),
     true},
    {QStringLiteral("?Button8"), QStringLiteral("On Hold"), QStringLiteral("On Hold ToDo Tasks"),
     false},
    {QStringLiteral("?Button9"), QStringLiteral("Complete"), QStringLiteral("Complete ToDo Tasks"),
     false},
    {QStringLiteral("?Button10"), QStringLiteral("All"), QStringLiteral("All ToDo Tasks"), false},
}};

// Locator texts blanked by the status buttons and at open, in this order.
inline const std::array<QString, 5> TaskLocatorControls = {
    QStringLiteral("?TOD:TASK"), QStringLiteral("?TOD:TASK:2"), QStringLiteral("?TOD:TASK:3"),
    QStringLiteral("?TOD:TASK:4"), QStringLiteral("?TOD:TASK:5")};
