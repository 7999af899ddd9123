// The staff and department browse list: its order.
#include "common/StaffDeptBrowse.h"

using namespace dlv;

// Key and locator field come from the same pair, so typing searches the very column by which the
// list is sorted.
void StaffDeptBrowse::addNameOrder(const StaffDeptPair& pair) {
    BrowseOrder order;
    order.key = QString::fromLatin1(pair.keyName);
    order.locator = LocatorKind::Incremental;
    order.locatorField = QString::fromLatin1(pair.fieldName);
    order.thumb = ThumbSteps::Alphabet;
    addSortOrder(order);
    addField(QString::fromLatin1(pair.fieldName));
}
