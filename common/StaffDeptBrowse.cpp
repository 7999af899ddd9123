// The staff and department browse list: its order and the locator's selection.
#include "common/StaffDeptBrowse.h"

using namespace dlv;

void StaffDeptBrowse::addNameOrder(const StaffDeptPair& pair) {
    BrowseOrder order;
    order.key = QString::fromLatin1(pair.keyName);
    order.locator = LocatorKind::Incremental;
    order.locatorField = QString::fromLatin1(pair.fieldName);
    order.thumb = ThumbSteps::Alphabet;
    addSortOrder(order);
    addField(QString::fromLatin1(pair.fieldName));
}

Reply StaffDeptBrowse::takeEvent(WindowProcedure& proc, const Event& e) {
    const Reply r = BrowseList::takeEvent(proc, e);
    if (e.code == EventLocate && e.control == listControl())
        selectLocated();
    return r;
}

void StaffDeptBrowse::selectLocated() {
    if (locatorText().isEmpty() || queue().empty())
        return;
    std::vector<BrowseView::Row> found;
    if (view().locate(locatorText(), 1, found) != 0 || found.empty())
        return;
    for (std::size_t i = 0; i < queue().size(); ++i)
        if (queue()[i].row.position == found.front().position) {
            if (selectedRow() != int(i) + 1)
                select(int(i) + 1);
            return;
        }
}
